#pragma once
// The user's home folder.
#include <filesystem>
#include <optional>
#include <string>

namespace zw {

// HOME when set, else the home folder of the user's account entry (the
// profile folder on Windows).
std::optional<std::filesystem::path> home_dir();

// `text` with a leading "~" or "~/" replaced by the home folder; other texts unchanged.
std::string expand_home(const std::string& text);

}  // namespace zw

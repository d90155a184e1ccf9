#pragma once
// File system paths as text, and the program's own folders.
#include <filesystem>
#include <string>

#include "common/result.hpp"

namespace zw {

namespace fs = std::filesystem;

// The path as UTF-8 text, invalid parts replaced by U+FFFD.
std::string path_to_text(const fs::path& path);

// A native path from UTF-8 text.
fs::path text_to_path(const std::string& text);

// The user's roaming application data folder: APPDATA when set, else
// XDG_CONFIG_HOME, else ~/.config (on Windows: the known folder RoamingAppData).
// Fails with "APPDATA is not set" when none of these can be found.
Result<fs::path> app_data_dir();

// The folder of the program's own files: <app data>/ZestwickCompanion.
Result<fs::path> companion_dir();

// The value of an environment variable as UTF-8, or empty when unset.
std::string env_text(const char* name);

// Writes `bytes` to `target` whole: a temporary file beside it, flushed to disk,
// then renamed over the target, so a crash leaves the old file or the new one.
// The failure is the system's error text.
Status write_file_atomically(const fs::path& target, std::string_view bytes, const fs::path& temp);

// The system's text for an errno value.
std::string errno_text(int err);

}  // namespace zw

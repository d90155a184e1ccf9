#pragma once
// The installing half of the update component, by system: whether the
// system's package manager looks after the program, this build's entry in the
// release manifest, putting a new build in place of the running program and
// starting it again.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace zw::platform {

// Whether the system's package manager looks after `executable` (the user may
// not replace it, or a package owns it).
bool package_managed(const std::filesystem::path& executable, const std::filesystem::path& package_db);

// Why such a copy is not updated here, naming the release the user should install.
std::string managed_install_refusal(const std::string& version);

// This build's entry in the release manifest.
std::string_view update_target();

// Writes `bytes` beside `executable` and renames it over it in one step,
// keeping its permissions. On failure the old file is untouched.
Status replace_executable(const std::filesystem::path& executable, std::string_view bytes);

// Replaces this process with a fresh start of `executable`.
Status restart_program(const std::filesystem::path& executable);

}  // namespace zw::platform

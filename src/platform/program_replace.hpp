#pragma once
// The installing half of the update component, by system: whether the
// system's package manager looks after the program, this build's entry in the
// release manifest, putting a verified release to work and starting the
// program again. On Linux the release file is the new program itself; on
// Windows it is the installer, run in passive mode over the installed copy.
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

// Installs the verified release file `bytes` for the program `executable`.
// Linux: writes it beside `executable` and renames it over it in one step,
// keeping its permissions; on failure the old file is untouched.
// Windows: runs it as the installer, passively (progress, no questions), into
// the folder of `executable`, and waits for it; fails when it does not end
// with success. The installer moves the files of a running copy aside.
Status install_release(const std::filesystem::path& executable, std::string_view bytes);

// Replaces this process with a fresh start of `executable`. On Windows the new
// process finds this one's id in ZESTWICK_RESTARTED_FROM, so it can wait for
// its end before it counts as the only copy of the program.
Status restart_program(const std::filesystem::path& executable);

}  // namespace zw::platform

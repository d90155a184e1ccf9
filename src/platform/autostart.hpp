#pragma once
// Start at login: the desktop's per-user entry that starts a program when the
// user signs in. The truth is the entry itself; the program keeps no copy.
#include <filesystem>
#include <string_view>

#include "common/result.hpp"

namespace zw::platform {

// Writes the entry that starts `executable` (no arguments) at login, replacing
// an older one. The failure is the system's description.
Status write_autostart_entry(const std::filesystem::path& executable);

// Removes the entry; a missing entry or a failure is ignored.
void remove_autostart_entry();

// True when the entry exists; what it starts is not compared.
bool autostart_entry_exists();

// What the system's users call this switch: "Start with Windows" on Windows.
std::string_view autostart_name();

}  // namespace zw::platform

// Placeholder until the start-with-Windows backend lands.
#include "platform/autostart.hpp"
#include "platform/windows/pending/not_available.hpp"

namespace zw::platform {

Status write_autostart_entry(const std::filesystem::path&) { return fail(kNotAvailableOnWindows); }

void remove_autostart_entry() {}

bool autostart_entry_exists() { return false; }

}  // namespace zw::platform

// Placeholder until the executable backend lands.
#include "platform/executable.hpp"
#include "platform/windows/pending/not_available.hpp"

namespace zw::platform {

Result<std::filesystem::path> running_executable() { return fail(kNotAvailableOnWindows); }

std::filesystem::path desktop_program_name() { return "zestwick-companion.exe"; }

}  // namespace zw::platform

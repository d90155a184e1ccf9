/*
 * Answers questions about the running process: its executable, through the kernel's /proc/self/exe
 * link, its desktop name and its process id.
 */
#include "platform/executable.hpp"

#include <system_error>

#include <unistd.h>

namespace zw::platform {

Result<std::filesystem::path> running_executable() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return fail(ec.message());
  return path;
}

std::filesystem::path desktop_program_name() { return "zestwick-companion"; }

std::uint32_t current_process_id() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace zw::platform

/*
 * Walks the numeric entries of a procfs folder and pairs each process id with a program name. The
 * name comes from the first command line argument, or from comm when that yields nothing. Both
 * files are opened relative to the open folder's descriptor, so that folder must stay open until
 * the walk ends. An unreadable process is skipped, while a failure of the listing itself discards
 * everything collected.
 */
#include "platform/linux/proc_processes.hpp"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "common/paths.hpp"
#include "common/text.hpp"

namespace zw {
namespace {

constexpr std::size_t kMaxArgv0 = 65536;

// Reads `name` below the open folder `dir` up to the first NUL (or `limit`
// bytes); none when the file cannot be read (the process is gone).
std::optional<std::string> read_until_nul(int dir, const std::string& name, std::size_t limit) {
  int fd = ::openat(dir, name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // Arguments in cmdline are separated by NUL bytes, so the text before the first one is
    // argv[0]. The limit is tested after a whole chunk is added, so the text can run past it by
    // less than one buffer.
    const char* nul = static_cast<const char*>(std::memchr(buf, '\0', static_cast<std::size_t>(n)));
    text.append(buf, nul ? static_cast<std::size_t>(nul - buf) : static_cast<std::size_t>(n));
    if (nul || text.size() >= limit) break;
  }
  ::close(fd);
  return text;
}

std::string_view file_name_of(std::string_view path) {
  auto sep = path.find_last_of("/\\");
  return sep == std::string_view::npos ? path : path.substr(sep + 1);
}

}  // namespace

Result<std::vector<ProcessEntry>> list_processes_in(const std::filesystem::path& proc_root) {
  DIR* dir = ::opendir(proc_root.c_str());
  if (!dir) return fail("process list failed: " + errno_text(errno));
  // This descriptor belongs to dir: closedir closes it too, so it must not be closed separately.
  int dir_fd = ::dirfd(dir);
  std::vector<ProcessEntry> processes;
  for (;;) {
    // readdir returns null both at the end and on an error. Only errno tells them apart, so it
    // must be cleared before each call.
    errno = 0;
    dirent* entry = ::readdir(dir);
    if (!entry) {
      int err = errno;
      if (err == 0) break;
      ::closedir(dir);
      return fail("process list failed: " + errno_text(err));
    }
    std::string_view name = entry->d_name;
    std::uint32_t pid = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), pid);
    // The whole name must be a number that fits 32 bits: self, 12ab and 4294967296 are all passed
    // over.
    if (name.empty() || ec != std::errc() || end != name.data() + name.size()) continue;
    std::string folder(name);
    auto argv0 = read_until_nul(dir_fd, folder + "/cmdline", kMaxArgv0);
    if (!argv0) continue;
    std::string exe(file_name_of(*argv0));
    // Kernel threads have an empty cmdline, and an argv[0] ending in a separator leaves no file
    // name either.
    if (exe.empty()) {
      auto comm = read_until_nul(dir_fd, folder + "/comm", 64);
      if (!comm) continue;
      while (!comm->empty() && comm->back() == '\n') comm->pop_back();
      exe = std::move(*comm);
    }
    processes.push_back({lossy_utf8(exe), pid});
  }
  ::closedir(dir);
  return processes;
}

}  // namespace zw

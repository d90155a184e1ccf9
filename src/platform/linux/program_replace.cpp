// Putting a new build in place of the running program, and starting it again.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/program_replace.hpp"

namespace zw::platform {
namespace {

std::string system_error_text(int code) { return std::generic_category().message(code); }

// True when a package's list of files names `path` exactly (dpkg keeps one
// "<package>.list" per package, a path per line).
bool listed_by_a_package(const std::filesystem::path& path, const std::filesystem::path& package_db) {
  std::error_code ec;
  // The comparison is plain text against whole lines, so a path spelled another way, for example
  // through a link, does not match.
  const std::string wanted = path.string();
  // If the folder cannot be opened, ec is set and the answer is false, as on a system without this
  // package database.
  for (std::filesystem::directory_iterator it(package_db, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".list") continue;
    std::ifstream list(it->path());
    for (std::string line; std::getline(list, line);) {
      if (line == wanted) return true;
    }
  }
  return false;
}

}  // namespace

bool package_managed(const std::filesystem::path& executable, const std::filesystem::path& package_db) {
  const auto folder = executable.parent_path();
  // Replacing the program needs write and search permission on its folder, because the rename
  // changes the folder's entries. Without these rights the copy counts as managed, and the package
  // lists are not read.
  if (::access(executable.c_str(), W_OK) != 0 || ::access(folder.c_str(), W_OK | X_OK) != 0) return true;
  return listed_by_a_package(executable, package_db);
}

std::string managed_install_refusal(const std::string& version) {
  return "this copy of Zestwick Companion is managed by the system's package manager; install " + version +
         " through it";
}

std::string_view update_target() { return "linux-x86_64"; }

Status install_release(const std::filesystem::path& executable, std::string_view bytes) {
  struct stat old_file{};
  if (::stat(executable.c_str(), &old_file) != 0) return fail(executable.string() + ": " + system_error_text(errno));
  // The temporary file is in the program's own folder because rename cannot cross file systems.
  // For /opt/zw/app the template is /opt/zw/.app.update-XXXXXX.
  std::string temp = (executable.parent_path() / ("." + executable.filename().string() + ".update-XXXXXX")).string();
  // mkstemp overwrites the X characters in temp, so from here on temp holds the real name used for
  // cleanup and the rename.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail("cannot write beside " + executable.string() + ": " + system_error_text(errno));
  auto give_up = [&](const std::string& what) {
    // Saved first, since close and unlink may change errno before the message is built.
    int code = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(what + ": " + system_error_text(code));
  };
  for (std::size_t written = 0; written < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return give_up("write failed");
    // write may accept fewer bytes than asked, so the loop continues from the first unwritten
    // byte.
    written += static_cast<std::size_t>(n);
  }
  // mkstemp gives access to the owner alone and no execute permission. The mask keeps the
  // permission bits and drops the file type: 0100755 becomes 0755.
  if (::fchmod(fd, old_file.st_mode & 07777) != 0) return give_up("cannot set the permissions");
  // The contents must reach the disk before the rename, or a crash could leave the program's name
  // on an incomplete file.
  if (::fsync(fd) != 0) return give_up("write failed");
  if (::close(fd) != 0) {
    int code = errno;
    ::unlink(temp.c_str());
    return fail("write failed: " + system_error_text(code));
  }
  // The swap is atomic: the path names either the old file or the complete new one. A running
  // process keeps using the old file.
  if (::rename(temp.c_str(), executable.c_str()) != 0) {
    int code = errno;
    ::unlink(temp.c_str());
    return fail("cannot replace " + executable.string() + ": " + system_error_text(code));
  }
  // The rename reaches the disk with its folder.
  if (int dir = ::open(executable.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

// Returns only on failure, since a successful execv replaces this process. Descriptors are marked
// for closing rather than closed, so they still work here if execv fails. The new program gets its
// path as its sole argument.
Status restart_program(const std::filesystem::path& executable) {
  // The new program starts without this one's open files (display, buses, sockets).
  ::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC);
  const std::string path = executable.string();
  char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
  ::execv(path.c_str(), argv);
  return fail("cannot start " + path + ": " + system_error_text(errno));
}

}  // namespace zw::platform

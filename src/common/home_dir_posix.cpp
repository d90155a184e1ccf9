/*
 * Looks up the home folder in the environment first, then in the account database.
 */
#include "common/home_dir.hpp"

#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "common/paths.hpp"

namespace zw {

std::optional<std::filesystem::path> home_dir() {
  if (auto home = env_text("HOME"); !home.empty()) return std::filesystem::path(home);
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buf(16384);
  // The call returns 0 with `found` null when the user has no entry.
  if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir) {
    return std::filesystem::path(found->pw_dir);
  }
  return std::nullopt;
}

}  // namespace zw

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
  if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir) {
    return std::filesystem::path(found->pw_dir);
  }
  return std::nullopt;
}

std::string expand_home(const std::string& text) {
  if (text != "~" && !text.starts_with("~/")) return text;
  auto home = home_dir();
  if (!home) return text;
  std::string out = home->native();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out + text.substr(1);
}

}  // namespace zw

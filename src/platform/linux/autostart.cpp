// Start at login on Linux: the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/zestwick-companion.desktop (else ~/.config/autostart/).
#include "platform/autostart.hpp"

#include <system_error>

#include "common/home_dir.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"

namespace zw::platform {
namespace {

constexpr const char* kEntryName = "zestwick-companion.desktop";

// XDG_CONFIG_HOME counts only when it is an absolute path, as the base
// directory rules say; otherwise ~/.config.
Result<fs::path> autostart_dir() {
  fs::path config = env_text("XDG_CONFIG_HOME");
  if (config.empty() || !config.is_absolute()) {
    auto home = home_dir();
    if (!home) return fail("HOME is not set");
    config = *home / ".config";
  }
  return config / "autostart";
}

Result<fs::path> entry_path() {
  return autostart_dir().map([](fs::path dir) { return dir / kEntryName; });
}

// The Exec value that starts `path` with no arguments: the path in double
// quotes with the quoting escapes (" ` $ \), then the escapes of a desktop
// entry string value (\ and control characters), and % doubled so no field
// code is expanded. Any path, however odd, runs as exactly that one program.
std::string exec_value(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (char c : quoted) {
    switch (c) {
      case '\\': value += "\\\\"; break;
      case '\n': value += "\\n"; break;
      case '\r': value += "\\r"; break;
      case '\t': value += "\\t"; break;
      case '%': value += "%%"; break;
      default: value += c;
    }
  }
  return value;
}

}  // namespace

Status write_autostart_entry(const fs::path& executable) {
  const std::string& path = executable.native();
  // A desktop entry is UTF-8 text; a path that is not cannot be written into one.
  if (!is_valid_utf8(path)) return fail("the program's path is not valid UTF-8");
  auto target = entry_path();
  if (!target) return fail(target.error());
  std::error_code ec;
  fs::create_directories(target->parent_path(), ec);
  if (ec) return fail(ec.message());
  std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Zestwick Companion\n"
      "Comment=Syncs the guild addon with the guild web service\n"
      "Exec=" + exec_value(path) + "\n"
      "Terminal=false\n"
      "X-GNOME-Autostart-enabled=true\n";
  fs::path temp = *target;
  temp += ".tmp";
  return write_file_atomically(*target, entry, temp);
}

std::string_view autostart_name() { return "Start at login"; }

void remove_autostart_entry() {
  auto target = entry_path();
  if (!target) return;
  std::error_code ec;
  fs::remove(*target, ec);
}

bool autostart_entry_exists() {
  auto target = entry_path();
  if (!target) return false;
  std::error_code ec;
  return fs::exists(*target, ec);
}

}  // namespace zw::platform

/*
 * Turns the desktop's login entry on or off and reports whether it exists. The entry is the only
 * state, so nothing is remembered here between calls. The command form checks its argument, then
 * wraps the resulting boolean as JSON.
 */
#include "app/autostart.hpp"

#include "common/text.hpp"
#include "platform/autostart.hpp"
#include "platform/executable.hpp"

namespace zw {

Result<bool> set_autostart(bool enabled) {
  if (!enabled) {
    platform::remove_autostart_entry();
    return false;
  }
  auto exe = platform::running_executable();
  if (!exe) return fail("exe path failed: " + exe.error());
  // Always the desktop program, also when the command-line program asks.
  const auto desktop = exe->parent_path() / platform::desktop_program_name();
  if (auto written = platform::write_autostart_entry(desktop); !written) {
    // Inside a sentence: "start with Windows", "start at login".
    const std::string_view name = platform::autostart_name();
    // Only the first letter is lowered, so "Start at login" gives "could not enable start at
    // login: ..." and a later capital, as in "Windows", stays.
    return fail("could not enable " + ascii_lower(name.substr(0, 1)) + std::string(name.substr(1)) + ": " +
                written.error());
  }
  return true;
}

bool autostart_enabled() { return platform::autostart_entry_exists(); }

Result<Json> set_autostart_command(const CommandArgs& args) {
  auto enabled = args.boolean("enabled");
  if (!enabled) return fail(enabled.error());
  return set_autostart(*enabled).map([](bool on) { return Json(on); });
}

}  // namespace zw

#pragma once
// The Windows program's own lines on standard error: what the shell did (page
// opened, window hidden, tray item chosen). Never a secret: the page's
// address is logged without its key.
#include <string_view>

namespace zw::win32 {

// Writes "zestwick-companion: " + line and a line break, whole, from any thread.
void shell_log(std::string_view line);

// The fatal start failure: "error while running Zestwick Companion: " and the
// error, logged (and shown in a message box when no one reads the log); the
// process ends with 1.
[[noreturn]] void fail_start(std::string_view error);

}  // namespace zw::win32

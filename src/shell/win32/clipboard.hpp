#pragma once
// Puts text on the Windows clipboard, for the page's "write_clipboard".
#include <string>

#include <windows.h>

#include "common/result.hpp"

namespace zw::win32 {

Status set_clipboard_text(HWND owner, const std::string& text);

}  // namespace zw::win32

#pragma once
// Text at the Windows API boundary: the program's texts are UTF-8, the system's
// wide functions take and give UTF-16. Every conversion goes through here.
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace zw::platform {

// The UTF-16 form of `utf8`; fails when `utf8` is not valid UTF-8 (so nothing
// the system is handed differs silently from what the program meant).
Result<std::wstring> to_utf16(std::string_view utf8);

// The UTF-8 form of what the system gave; unpaired surrogates become U+FFFD.
std::string to_utf8(std::wstring_view utf16);

// The system's description of an error code (GetLastError's), in UTF-8,
// without the trailing line break; "error N" when the system has none.
std::string system_error_text(unsigned long code);

}  // namespace zw::platform

#pragma once
// The system's text for a Windows error code (GetLastError, WSAGetLastError),
// as UTF-8 without the trailing line break. Windows builds only.
#include <string>

namespace zw {

std::string windows_error_text(unsigned long code);

}  // namespace zw

/*
 * Asks Windows for an error's message, first in US English and then in a language Windows picks,
 * and converts it from UTF-16 to UTF-8. When no text can be had, the code number stands in, so the
 * result is not empty.
 */
#include "common/windows_error.hpp"

#include <windows.h>

namespace zw {

std::string windows_error_text(unsigned long code) {
  wchar_t* message = nullptr;
  // The system allocates the buffer and stores its address in `message`, hence the cast; LocalFree
  // releases it below. Placeholders such as %1 stay as text, because no arguments are passed.
  DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                  reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (length == 0 || !message) {
    length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                  FORMAT_MESSAGE_IGNORE_INSERTS,
                              nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  }
  if (length == 0 || !message) return "Windows error " + std::to_string(code);
  while (length > 0 && (message[length - 1] == L'\n' || message[length - 1] == L'\r' ||
                        message[length - 1] == L' ' || message[length - 1] == L'.')) {
    --length;
  }
  std::string text;
  // This call only measures; the next one fills the sized string.
  int size = ::WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    ::WideCharToMultiByte(CP_UTF8, 0, message, static_cast<int>(length), text.data(), size, nullptr, nullptr);
  }
  ::LocalFree(message);
  return text.empty() ? "Windows error " + std::to_string(code) : text;
}

}  // namespace zw

/*
 * Converts the text to UTF-16, copies it into a movable global block and offers that to the
 * clipboard. Until SetClipboardData succeeds, the block belongs to this function, so the failure
 * paths after allocation free it.
 */
#include "shell/win32/clipboard.hpp"

#include <cstring>

#include "common/windows_error.hpp"
#include "platform/windows/utf16.hpp"

namespace zw::win32 {

Status set_clipboard_text(HWND owner, const std::string& text) {
  auto wide = platform::to_utf16(text);
  if (!wide) return fail(wide.error());
  // Includes the terminating zero that CF_UNICODETEXT needs: "abc" takes 4 * 2 = 8 bytes.
  const std::size_t bytes = (wide->size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return fail("copy failed: " + windows_error_text(GetLastError()));
  std::memcpy(GlobalLock(memory), wide->c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(owner)) {
    GlobalFree(memory);
    return fail("copy failed: " + windows_error_text(GetLastError()));
  }
  EmptyClipboard();
  const bool placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
  // Read before CloseClipboard, which may overwrite it.
  const DWORD error = GetLastError();
  CloseClipboard();
  if (!placed) {
    GlobalFree(memory);
    return fail("copy failed: " + windows_error_text(error));
  }
  return {};  // the clipboard owns the memory now
}

}  // namespace zw::win32

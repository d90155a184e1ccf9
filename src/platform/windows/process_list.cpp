// The process list on Windows: one tool-help snapshot of all processes.
#include "platform/process_list.hpp"

#include <cwchar>

#include <windows.h>
#include <tlhelp32.h>

#include "platform/windows/utf16.hpp"

namespace zw {

Result<std::vector<ProcessEntry>> list_processes() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return fail("CreateToolhelp32Snapshot failed");
  std::vector<ProcessEntry> processes;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless dwSize holds the size of the structure, so this must be set
  // before the loop.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    // The scan stops at MAX_PATH, the size of szExeFile, so it cannot run past the array even
    // without a terminator.
    const std::size_t length = wcsnlen(entry.szExeFile, MAX_PATH);
    processes.push_back({platform::to_utf8(std::wstring_view(entry.szExeFile, length)),
                         static_cast<std::uint32_t>(entry.th32ProcessID)});
  }
  CloseHandle(snapshot);
  return processes;
}

}  // namespace zw

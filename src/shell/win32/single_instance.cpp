#include "shell/win32/single_instance.hpp"

#include <sodium.h>

#include "common/windows_error.hpp"
#include "platform/windows/utf16.hpp"
#include "shell/win32/host_window.hpp"

namespace zw::win32 {
namespace {

// How long each look for the running program's window waits on its mutex
// first: while that program starts, its window may not exist yet.
constexpr DWORD kLookInterval = 100;

std::wstring hex(const unsigned char* bytes, std::size_t size) {
  static constexpr wchar_t digits[] = L"0123456789abcdef";
  std::wstring out;
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

}  // namespace

UINT SingleInstance::present_message() {
  static const UINT message = RegisterWindowMessageW(L"ZestwickCompanion.Present");
  return message;
}

std::wstring SingleInstance::name_for(const std::filesystem::path& config_dir) {
  // Case does not matter in Windows paths: the same folder spelled
  // differently is the same program.
  std::wstring folder = std::filesystem::absolute(config_dir).lexically_normal().wstring();
  CharLowerBuffW(folder.data(), static_cast<DWORD>(folder.size()));
  const std::string utf8 = platform::to_utf8(folder);
  unsigned char digest[16];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(),
                     nullptr, 0);
  return L"ZestwickCompanion-" + hex(digest, sizeof digest);
}

Result<std::unique_ptr<SingleInstance>> SingleInstance::claim(const std::optional<std::filesystem::path>& config_dir,
                                                              std::chrono::milliseconds limit) {
  std::unique_ptr<SingleInstance> instance(new SingleInstance());
  if (!config_dir) return instance;
  const std::wstring name = name_for(*config_dir);
  instance->window_title_ = L"Zestwick Companion host " + name;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str());
  if (!mutex) return fail("the program's mutex could not be created: " + windows_error_text(GetLastError()));
  instance->mutex_ = mutex;

  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(limit.count());
  for (;;) {
    // Free (or left behind by a program that ended): this launch is the program.
    const DWORD waited = WaitForSingleObject(mutex, kLookInterval);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED) return instance;
    if (waited == WAIT_FAILED) return fail("the program's mutex could not be waited for: " + windows_error_text(GetLastError()));
    if (HWND first = FindWindowW(kHostWindowClass, instance->window_title_.c_str())) {
      // This launch came from the user, so it may hand the foreground on.
      AllowSetForegroundWindow(ASFW_ANY);
      DWORD_PTR answer = 0;
      if (SendMessageTimeoutW(first, present_message(), 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) && answer == 1) {
        instance->handed_over_ = true;
        return instance;
      }
    }
    if (GetTickCount64() > deadline) {
      return fail("another Zestwick Companion is running but does not answer");
    }
  }
}

SingleInstance::~SingleInstance() {
  if (!mutex_) return;
  if (!handed_over_) ReleaseMutex(mutex_);
  CloseHandle(mutex_);
}

}  // namespace zw::win32

// The helpers of the tests that run under Windows: temporary folders and
// environment overrides. Running processes is left to the POSIX tests.
#include "support/helpers.hpp"

#include <cstdlib>
#include <random>
#include <stdexcept>

#include <windows.h>

namespace zwtest {
namespace {

std::wstring wide(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())).wstring(); }

}  // namespace

TempDir::TempDir() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("zwtest-" + std::to_string(random()));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("no temporary folder could be made");
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

EnvScope::EnvScope(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  if (const wchar_t* old = ::_wgetenv(wide(name_).c_str())) {
    std::u8string text = fs::path(old).u8string();
    old_ = std::string(text.begin(), text.end());
  }
  ::_wputenv_s(wide(name_).c_str(), value ? wide(*value).c_str() : L"");
}

EnvScope::~EnvScope() { ::_wputenv_s(wide(name_).c_str(), old_ ? wide(*old_).c_str() : L""); }

}  // namespace zwtest

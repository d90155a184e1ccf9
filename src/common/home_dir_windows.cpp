/*
 * Takes the home folder from HOME, read as wide text, else asks the shell for it.
 */
#include "common/home_dir.hpp"

#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "common/paths.hpp"

namespace zw {

std::optional<std::filesystem::path> home_dir() {
  if (const wchar_t* home = ::_wgetenv(L"HOME"); home && *home) return std::filesystem::path(home);
  PWSTR folder = nullptr;
  HRESULT result = ::SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DEFAULT, nullptr, &folder);
  std::optional<std::filesystem::path> path;
  // The path copies the text, so `folder` can be freed right after.
  if (SUCCEEDED(result) && folder && *folder) path = std::filesystem::path(folder);
  ::CoTaskMemFree(folder);
  return path;
}

}  // namespace zw

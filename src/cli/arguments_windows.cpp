/*
 * Splits the process's wide command line again and converts each argument to text by way of a
 * path.
 */
#include "cli/arguments.hpp"

#include <filesystem>

#include <windows.h>
#include <shellapi.h>

#include "common/paths.hpp"

namespace zwcli {

std::vector<std::string> utf8_arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // The caller checks argc and then indexes the result, so a different count falls back to argv.
  if (!wide || count != argc) {
    if (wide) ::LocalFree(wide);
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(zw::path_to_text(std::filesystem::path(wide[i])));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace zwcli

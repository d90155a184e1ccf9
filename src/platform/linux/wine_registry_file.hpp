#pragma once
// Reading values out of Wine's registry files (user.reg, system.reg).
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// For each of `keys`, the plain string value `name` of that key in the text of
// a Wine registry file, with Wine's escapes undone (UTF-16 units that do not
// pair up become U+FFFD); none when the key or the value is absent or the value
// is not a plain string. Keys are written below the file's hive with single
// backslashes, such as "Software\\Vendor\\Product". Key and value names compare
// without regard to ASCII letter case. The file is read in one pass.
std::vector<std::optional<std::string>> wine_registry_strings(std::string_view reg_text,
                                                              std::span<const std::string_view> keys,
                                                              std::string_view name);

// The same for the registry file at `file`, read block by block (a registry
// file runs to megabytes, and reading stops once every key is found); none
// when it is missing, not a regular file or cannot be read.
std::optional<std::vector<std::optional<std::string>>> wine_registry_file_strings(
    const std::filesystem::path& file, std::span<const std::string_view> keys, std::string_view name);

// The search behind both: fed a registry file's text in pieces that each end
// with a whole line (or at the end of the file).
class WineRegistryScan {
 public:
  WineRegistryScan(std::span<const std::string_view> keys, std::string_view name);
  void feed(std::string_view lines);
  bool done() const { return left_ == 0; }
  std::vector<std::optional<std::string>> take() { return std::move(values_); }

 private:
  std::span<const std::string_view> keys_;
  std::string_view name_;
  std::vector<std::optional<std::string>> values_;
  std::size_t left_;
  std::optional<std::size_t> section_;  // the index of the wanted key whose section this is
};

}  // namespace zw

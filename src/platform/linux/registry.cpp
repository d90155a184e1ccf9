// The registry on Linux: the registry files of every known Wine prefix.
#include "platform/registry.hpp"

#include <optional>

#include "common/text.hpp"
#include "platform/linux/wine_prefixes.hpp"
#include "platform/linux/wine_registry_file.hpp"

namespace zw {
namespace {

namespace fs = std::filesystem;

struct HiveKey {
  std::string_view file;  // the prefix's registry file holding the hive
  std::string_view path;  // the key below the hive
};

std::optional<HiveKey> split_hive(std::string_view key) {
  static constexpr std::pair<std::string_view, std::string_view> kHives[] = {
      {"HKCU\\", "user.reg"},
      {"HKEY_CURRENT_USER\\", "user.reg"},
      {"HKLM\\", "system.reg"},
      {"HKEY_LOCAL_MACHINE\\", "system.reg"},
  };
  for (const auto& [hive, file] : kHives) {
    if (key.size() > hive.size() && iequals_ascii(key.substr(0, hive.size()), hive)) {
      return HiveKey{file, key.substr(hive.size())};
    }
  }
  return std::nullopt;
}

}  // namespace

std::vector<fs::path> registry_folder_values(std::span<const std::string> keys, std::string_view name) {
  std::vector<std::optional<HiveKey>> hive_keys;
  for (const std::string& key : keys) hive_keys.push_back(split_hive(key));

  // found[k][p]: the value of key k in prefix p. Each registry file is read
  // and searched once, block by block, for all the keys it holds.
  std::vector<fs::path> prefixes = wine_prefixes();
  std::vector<std::vector<std::optional<std::string>>> found(keys.size(),
                                                             std::vector<std::optional<std::string>>(prefixes.size()));
  for (std::string_view file : {std::string_view("user.reg"), std::string_view("system.reg")}) {
    std::vector<std::size_t> wanted;
    std::vector<std::string_view> paths;
    for (std::size_t k = 0; k < keys.size(); ++k) {
      if (hive_keys[k] && hive_keys[k]->file == file) {
        wanted.push_back(k);
        paths.push_back(hive_keys[k]->path);
      }
    }
    if (wanted.empty()) continue;
    for (std::size_t p = 0; p < prefixes.size(); ++p) {
      auto values = wine_registry_file_strings(prefixes[p] / file, paths, name);
      if (!values) continue;
      for (std::size_t i = 0; i < wanted.size(); ++i) found[wanted[i]][p] = std::move((*values)[i]);
    }
  }

  std::vector<fs::path> folders;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    for (std::size_t p = 0; p < prefixes.size(); ++p) {
      if (!found[k][p]) continue;
      std::string_view value = trim(*found[k][p]);
      if (value.empty()) continue;
      if (auto folder = wine_native_path(prefixes[p], value)) folders.push_back(std::move(*folder));
    }
  }
  return folders;
}

}  // namespace zw

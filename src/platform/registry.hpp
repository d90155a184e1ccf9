#pragma once
// String values of the system registry that name folders.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// The string value `name` under each of `keys` (written with their hive, such as
// "HKCU\\Software\\Vendor\\Product"), in key order, trimmed, as native folder
// paths. On Linux every key is looked up in the registry files of every known
// Wine prefix and the value's drive letter is mapped into that prefix. Keys,
// values and registries that cannot be read contribute nothing.
std::vector<std::filesystem::path> registry_folder_values(std::span<const std::string> keys,
                                                          std::string_view name);

}  // namespace zw

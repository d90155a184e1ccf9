#pragma once
// Reading values out of Wine's registry files (user.reg, system.reg).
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

}  // namespace zw

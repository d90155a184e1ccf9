// Placeholder until the registry backend lands: no values are found.
#include "platform/registry.hpp"

namespace zw {

std::vector<std::filesystem::path> registry_folder_values(std::span<const std::string>, std::string_view) {
  return {};
}

}  // namespace zw

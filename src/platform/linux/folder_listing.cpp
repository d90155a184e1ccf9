/*
 * Lists a folder's entries that pass a filter, sorted by path, without throwing on file system
 * errors.
 */
#include "platform/linux/folder_listing.hpp"

#include <algorithm>
#include <system_error>

namespace zw {
namespace {

namespace fs = std::filesystem;

template <class Keep>
std::vector<fs::path> entries(const fs::path& folder, Keep keep) {
  std::vector<fs::path> found;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // An error partway ends the loop and keeps the entries found so far.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (keep(*it)) found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::vector<fs::path> sub_folders(const fs::path& folder) {
  return entries(folder, [](const fs::directory_entry& entry) {
    std::error_code ec;
    // Follows links; an entry that cannot be examined counts as no folder.
    return entry.is_directory(ec);
  });
}

std::vector<fs::path> files_ending_with(const fs::path& folder, std::string_view suffix) {
  return entries(folder, [suffix](const fs::directory_entry& entry) {
    std::error_code ec;
    // The name is tested first, which spares other entries a file check.
    return entry.path().filename().native().ends_with(suffix) && entry.is_regular_file(ec);
  });
}

}  // namespace zw

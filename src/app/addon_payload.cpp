/*
 * Puts the embedded addon files into installation order and reads the version they carry. The
 * ordered list is built on the first addon_payload call and kept for the rest of the run, so the
 * spans handed out share it. shipped_version reads the embedded files directly and needs no
 * ordering.
 */
#include "app/addon_payload.hpp"

#include <algorithm>
#include <set>
#include <string_view>

#include "common/text.hpp"
#include "wow/toc.hpp"

namespace zw {
namespace {

constexpr std::string_view kToc = "Zestwick.toc";

// Folder by folder: a folder's own files come before its sub-folders; names
// compare byte-wise.
bool files_before_folders(std::string_view a, std::string_view b) {
  for (;;) {
    auto sa = a.find('/'), sb = b.find('/');
    std::string_view head_a = a.substr(0, sa), head_b = b.substr(0, sb);
    bool file_a = sa == std::string_view::npos, file_b = sb == std::string_view::npos;
    if (file_a != file_b) return file_a;
    if (head_a != head_b || file_a) return head_a < head_b;
    a.remove_prefix(sa + 1);
    b.remove_prefix(sb + 1);
  }
}

}  // namespace

std::vector<EmbeddedFile> order_addon_payload(std::span<const EmbeddedFile> files) {
  std::vector<EmbeddedFile> ordered;
  std::set<std::string_view> taken;
  auto take = [&](std::string_view path) {
    const EmbeddedFile* file = find_embedded(files, path);
    // Paths with no embedded file are passed over, and one listed twice keeps its first place. The
    // set views file->path, not the argument, because the strings from toc_files end with the
    // loop.
    if (file && taken.insert(file->path).second) ordered.push_back(*file);
  };
  take(kToc);
  if (const EmbeddedFile* toc = find_embedded(files, kToc)) {
    for (const std::string& path : toc_files(toc->bytes)) take(path);
  }
  std::vector<EmbeddedFile> rest;
  for (const EmbeddedFile& file : files) {
    if (!taken.contains(file.path)) rest.push_back(file);
  }
  std::sort(rest.begin(), rest.end(),
            [](const EmbeddedFile& a, const EmbeddedFile& b) { return files_before_folders(a.path, b.path); });
  ordered.insert(ordered.end(), rest.begin(), rest.end());
  return ordered;
}

std::span<const EmbeddedFile> addon_payload() {
  static const std::vector<EmbeddedFile> payload = order_addon_payload(addon_files());
  return payload;
}

std::string shipped_version() {
  const EmbeddedFile* toc = find_embedded(addon_files(), kToc);
  if (!toc) return "0.0.0";
  return toc_version(toc->bytes).value_or("0.0.0");
}

}  // namespace zw

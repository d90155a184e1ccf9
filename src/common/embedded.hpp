#pragma once
// A file embedded into the program at build time.
#include <span>
#include <string_view>

namespace zw {

struct EmbeddedFile {
  std::string_view path;   // relative to the embedded folder, '/' separated
  std::string_view bytes;  // the file's exact content
};

// The page assets (ui/) and the shipped addon's files (addon/Zestwick/), sorted by path.
std::span<const EmbeddedFile> ui_assets();
std::span<const EmbeddedFile> addon_files();

// The file at `path` in `files`, or nullptr.
const EmbeddedFile* find_embedded(std::span<const EmbeddedFile> files, std::string_view path);

}  // namespace zw

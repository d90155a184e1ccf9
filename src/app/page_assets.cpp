#include "app/page_assets.hpp"

#include <string>

#include <nlohmann/json.hpp>

#include "common/build_config.hpp"
#include "common/percent_encoding.hpp"
#include "common/text.hpp"
#include "platform/autostart.hpp"
#include "platform/game_roots.hpp"

namespace zw {

std::string_view page_content_type(std::string_view file_name) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html"},      {".js", "text/javascript"}, {".mjs", "text/javascript"},
      {".css", "text/css"},        {".json", "application/json"}, {".svg", "image/svg+xml"},
      {".png", "image/png"},       {".jpg", "image/jpeg"},     {".webp", "image/webp"},
      {".ico", "image/x-icon"},    {".woff2", "font/woff2"},   {".woff", "font/woff"},
      {".ttf", "font/ttf"},        {".txt", "text/plain"},
  };
  std::string lower = ascii_lower(file_name);
  for (const auto& [ext, type] : kTypes) {
    if (lower.size() >= ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0) return type;
  }
  return "application/octet-stream";
}

namespace {

// site.js as the program serves it: the site host of this build, so the
// page's texts name the site the program talks to, the system's name for
// starting with the session ("Start with Windows" on Windows) and a game
// folder written the system's way.
std::string_view site_module() {
  static const std::string text =
      "export const siteHost = " + nlohmann::json(build::kSiteHost).dump() + ";\n" +
      "export const autostartName = " + nlohmann::json(platform::autostart_name()).dump() + ";\n" +
      "export const gameFolderExample = " + nlohmann::json(game_folder_example()).dump() + ";\n";
  return text;
}

}  // namespace

std::optional<PageAsset> find_page_asset(std::span<const EmbeddedFile> files, std::string_view url_path) {
  std::string path = percent_decode(url_path);
  std::string_view name = path;
  while (!name.empty() && name.front() == '/') name.remove_prefix(1);
  if (name.empty()) name = "index.html";
  // Embedded paths are exact names, so ".." or "./" parts never match a file.
  const EmbeddedFile* file = find_embedded(files, name);
  if (!file) return std::nullopt;
  if (file->path == "site.js") return PageAsset{site_module(), page_content_type(file->path)};
  return PageAsset{file->bytes, page_content_type(file->path)};
}

}  // namespace zw

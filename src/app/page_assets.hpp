#pragma once
// The page's files as the window loads them: which embedded file a request
// names, its content type, and the content security policy sent with it.
#include <optional>
#include <span>
#include <string_view>

#include "common/embedded.hpp"

namespace zw {

// The scheme and origin the page is served from; nothing else may load in the window.
inline constexpr std::string_view kPageScheme = "zestwick";
inline constexpr std::string_view kPageOrigin = "zestwick://app";
inline constexpr std::string_view kPageStartUrl = "zestwick://app/index.html";

// Scripts only from the program's own files; styles from them and inline;
// images and fonts from them and data: URLs; connections only to the program
// itself (the command channel is a message handler, not a connection); no
// plug-ins; the base URI is the page's own origin; no framing by other pages.
inline constexpr std::string_view kPageContentSecurityPolicy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data:; font-src 'self' data:; connect-src 'self'; object-src 'none'; "
    "base-uri 'self'; frame-ancestors 'none'";

struct PageAsset {
  std::string_view bytes;
  std::string_view content_type;
};

// The file a request path names ("/" is index.html; percent escapes are
// decoded), or none when no such file is embedded. site.js is served with the
// build's site host in place of the default it holds.
std::optional<PageAsset> find_page_asset(std::span<const EmbeddedFile> files, std::string_view url_path);

// The content type for a file name, by its extension.
std::string_view page_content_type(std::string_view file_name);

}  // namespace zw

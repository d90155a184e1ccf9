#pragma once
// Makes a map's SVG self-contained: every href value that is not a fragment
// or a data: URL is downloaded (once per sync) and written back as a data:
// URL, or emptied when it may not or cannot be downloaded.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "sync/maps/picture_source.hpp"

namespace zw {

inline constexpr int kMaxPictureDownloads = 40;  // per map

// URL -> the picture's bytes, or none when it failed. Shared by all maps of a
// sync, so a picture is downloaded once and a failed URL stays failed.
using PictureCache = std::map<std::string, std::optional<std::string>>;

// "&amp;", "&quot;", "&#39;", "&lt;" and "&gt;" decoded in one pass: the text
// a reference becomes is not looked at again.
std::string decode_character_references(std::string_view value);

// "image/png", "image/jpeg", "image/gif", "image/webp" from the first bytes,
// "image/svg+xml" for anything else.
std::string picture_media_type(std::string_view bytes);

// "data:" + the media type + ";base64," + the bytes in standard Base64.
std::string picture_data_url(std::string_view bytes);

// The SVG text with the value of every `href="` and `href='` inlined. A map
// makes at most 40 downloads; URLs past that are recorded as failed.
std::string inline_pictures(std::string_view svg, const PictureRules& rules, PictureCache& cache);

}  // namespace zw

/*
 * Copies an SVG text while swapping the value of each quoted href for a self-contained one. For
 * each value found, the scanner asks an Inliner, which keeps fragments and data: URLs, and
 * otherwise decodes the value, makes it absolute and looks it up in the cache. A miss leads to a
 * download, and its outcome, good or failed, goes into the cache that the caller shares between
 * maps. The bytes then come back as a Base64 data: URL whose media type is read from their first
 * bytes.
 */
#include "sync/maps/inline_pictures.hpp"

#include <array>

#include <sodium.h>

namespace zw {
namespace {

std::string base64(std::string_view bytes) {
  // The macro's length includes the terminating NUL that libsodium writes: 3 bytes give 4
  // characters and a size of 5, hence the pop_back below.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating NUL
  return out;
}

// The URL a decoded href names: the base URL in front of a path with one
// leading "/", anything else as it is.
std::string absolute_url(const std::string& href, const std::string& base_url) {
  // "//host/x" names a host of its own, so the base URL is not put in front of it.
  if (href.starts_with('/') && !href.starts_with("//")) return base_url + href;
  return href;
}

// Handles the href values of one SVG. The download count lives here and so starts at zero for each
// map, while the cache outlives the object and must not be destroyed before it.
class Inliner {
 public:
  Inliner(const PictureRules& rules, PictureCache& cache) : rules_(rules), cache_(cache) {}

  // What an href value becomes: unchanged, a data: URL, or empty.
  std::string replace(std::string_view value) {
    if (!value.empty() && (value.starts_with('#') || value.starts_with("data:"))) return std::string(value);
    // Decoding comes before the lookup, so "/a?x=1&amp;y=2" is cached and fetched as the base URL
    // plus "/a?x=1&y=2".
    const std::string url = absolute_url(decode_character_references(value), rules_.base_url);
    const std::optional<std::string>& picture = lookup(url);
    if (!picture) return "";
    return picture_data_url(*picture);
  }

 private:
  // The returned reference points into the cache; std::map keeps it valid when more entries are
  // added.
  const std::optional<std::string>& lookup(const std::string& url) {
    if (auto it = cache_.find(url); it != cache_.end()) return it->second;
    std::optional<std::string> picture;
    if (downloads_ < kMaxPictureDownloads) {
      // Counted before the attempt, so a failed download uses up one of the map's 40 as well.
      // Cache hits cost nothing.
      ++downloads_;
      picture = download_picture(rules_, url);
    }
    return cache_.emplace(url, std::move(picture)).first->second;
  }

  const PictureRules& rules_;
  PictureCache& cache_;
  int downloads_ = 0;
};

}  // namespace

std::string decode_character_references(std::string_view value) {
  static constexpr std::array<std::pair<std::string_view, char>, 5> kReferences{
      {{"&amp;", '&'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}}};
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    bool replaced = false;
    if (value[i] == '&') {
      for (const auto& [reference, c] : kReferences) {
        if (value.substr(i).starts_with(reference)) {
          out += c;
          i += reference.size();
          replaced = true;
          break;
        }
      }
    }
    // An '&' that starts none of the five references is copied as it is, so "&nbsp;" stays
    // unchanged.
    if (!replaced) out += value[i++];
  }
  return out;
}

std::string picture_media_type(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG")) return "image/png";
  if (bytes.starts_with("\xFF\xD8")) return "image/jpeg";
  if (bytes.starts_with("GIF8")) return "image/gif";
  if (bytes.size() >= 13 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") return "image/webp";
  return "image/svg+xml";
}

std::string picture_data_url(std::string_view bytes) {
  return "data:" + picture_media_type(bytes) + ";base64," + base64(bytes);
}

std::string inline_pictures(std::string_view svg, const PictureRules& rules, PictureCache& cache) {
  Inliner inliner(rules, cache);
  std::string out;
  out.reserve(svg.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t double_quoted = svg.find("href=\"", pos);
    const std::size_t single_quoted = svg.find("href='", pos);
    // npos is the largest size_t, so the minimum is the nearer match, and it is npos only when
    // neither form is left. The search also finds the end of xlink:href.
    const std::size_t found = std::min(double_quoted, single_quoted);
    if (found == std::string_view::npos) break;
    const std::size_t open = found + 5;  // the opening quote
    const std::size_t close = svg.find(svg[open], open + 1);
    out.append(svg.substr(pos, open + 1 - pos));
    pos = open + 1;
    // With no closing quote the value has no end; the rest of the text is copied unchanged after
    // the loop.
    if (close == std::string_view::npos) break;
    out += inliner.replace(svg.substr(pos, close - pos));
    // Leaves `pos` on the closing quote, which is copied with the next stretch of text.
    pos = close;
  }
  out.append(svg.substr(pos));
  return out;
}

}  // namespace zw

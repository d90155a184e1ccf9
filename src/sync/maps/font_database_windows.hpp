#pragma once
// The Windows build's font database: the font files of the system's font
// folder and the user's two, indexed by family once per process; a file's
// bytes are read on its first use and kept.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// The families the generic names stand for.
inline constexpr std::string_view kSansSerifFamily = "Segoe UI";
inline constexpr std::string_view kSerifFamily = "Times New Roman";
inline constexpr std::string_view kCursiveFamily = "Comic Sans MS";
inline constexpr std::string_view kFantasyFamily = "Impact";
inline constexpr std::string_view kMonospaceFamily = "Courier New";

// The font files a document's text may use: those of every family its
// font-family values name (generic names through the table above) and of the
// default family; none for a document without text.
std::vector<std::shared_ptr<const std::string>> fonts_for_document(std::string_view svg);

// The family names a document's font-family values and font shorthands ask
// for, lower-cased, generic names replaced by their families.
std::vector<std::string> requested_families(std::string_view svg);

}  // namespace zw

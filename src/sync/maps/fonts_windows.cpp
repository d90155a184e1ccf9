// The map renderer's fonts on Windows: the files of %SYSTEMROOT%\Fonts (or
// C:\Windows\Fonts) and of the user's per-user font folders under
// %USERPROFILE%, indexed by family on first use.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "common/paths.hpp"
#include "sync/maps/font_database_windows.hpp"
#include "sync/maps/font_names.hpp"
#include "sync/maps/fonts.hpp"

namespace zw {
namespace {

namespace fs = std::filesystem;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which the
// bytes of a UTF-8 name would be where char is signed. Index keys and requested names both pass
// through here, so their comparison ignores ASCII case.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// One indexed font. Indexing fills in the path and leaves `bytes` null; bytes_of sets it the first
// time a document needs the file, and later requests share that one string.
struct FontFile {
  fs::path path;
  std::shared_ptr<const std::string> bytes;  // read on first use
};

// The family index. The numbers in `by_family` are positions in `files`, which only grows while
// the index is built, so they stay valid. After that the two maps are just read; `bytes_mutex`
// covers the one thing that still changes, the `bytes` of each file.
struct FontDatabase {
  std::vector<FontFile> files;
  std::map<std::string, std::vector<std::size_t>> by_family;  // lower-cased family -> files
  std::map<std::string, std::string> family_names;            // lower-cased -> as declared
  std::mutex bytes_mutex;
};

std::vector<fs::path> font_folders() {
  std::vector<fs::path> folders;
  std::string root = env_text("SYSTEMROOT");
  folders.push_back((root.empty() ? fs::path("C:\\Windows") : text_to_path(root)) / "Fonts");
  std::string profile = env_text("USERPROFILE");
  // Without a user profile the system folder is the only one searched.
  if (!profile.empty()) {
    fs::path user = text_to_path(profile) / "AppData";
    folders.push_back(user / "Local" / "Microsoft" / "Windows" / "Fonts");
    folders.push_back(user / "Roaming" / "Microsoft" / "Windows" / "Fonts");
  }
  return folders;
}

// Adds a file to the index under each family it declares; a file that cannot be opened or declares
// none is left out. A collection holding two families gets one entry in `files` and its index
// under both keys.
void index_file(FontDatabase& db, const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  FontFileReader read = [&in](std::uint64_t offset, std::uint32_t size) {
    std::string bytes(size, '\0');
    // A read that ran past the end leaves the stream's fail bits set, and later reads would then
    // fail too. Clearing them first keeps each read independent of the one before.
    in.clear();
    in.seekg(std::streamoff(offset));
    in.read(bytes.data(), std::streamsize(size));
    // Cuts the buffer to what arrived: 12 bytes asked for with 5 left gives 5, and a read past the
    // end gives an empty string, as FontFileReader requires.
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
  };
  std::vector<std::string> families = font_family_names(read);
  if (families.empty()) return;
  std::size_t index = db.files.size();
  db.files.push_back(FontFile{path, nullptr});
  for (const std::string& family : families) {
    std::string key = lower(family);
    db.by_family[key].push_back(index);
    // emplace keeps the spelling of the first file that declares the family; later files with
    // another capitalisation do not change it.
    db.family_names.emplace(key, family);
  }
}

// Builds the index on the first call and returns the same object afterwards. call_once makes other
// threads wait until the scan is finished, so none sees a half-filled index.
FontDatabase& database() {
  static FontDatabase db;
  static std::once_flag once;
  std::call_once(once, [] {
    for (const fs::path& folder : font_folders()) {
      std::error_code error;
      // The error_code overloads keep a missing or unreadable folder from throwing: its loop ends
      // and the next folder is tried. Subfolders are not entered.
      for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) index_file(db, it->path());
      }
    }
  });
  return db;
}

// Loads a font's contents on first use and shares them afterwards. The lock is held during the
// read, so two threads asking for the same font read it once. A file that can no longer be opened
// yields an empty string, not a null pointer, and that result is kept.
std::shared_ptr<const std::string> bytes_of(FontDatabase& db, std::size_t index) {
  std::lock_guard lock(db.bytes_mutex);
  FontFile& file = db.files[index];
  if (!file.bytes) {
    std::ifstream in(file.path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    file.bytes = std::make_shared<const std::string>(std::move(bytes));
  }
  return file.bytes;
}

// Turns the five generic names into the configured families, lower-cased to match the index keys.
// The comparison is exact, so callers must pass a lower-cased name; any other name comes back
// unchanged.
std::string generic_family(const std::string& name) {
  if (name == "sans-serif") return lower(kSansSerifFamily);
  if (name == "serif") return lower(kSerifFamily);
  if (name == "cursive") return lower(kCursiveFamily);
  if (name == "fantasy") return lower(kFantasyFamily);
  if (name == "monospace") return lower(kMonospaceFamily);
  return name;
}

// Strips quotes and slashes as well as white space, because a style value can run up to the tag's
// end: from style="font-family:Arial"/> the value is Arial"/ and this leaves Arial.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r' ||
                        s.front() == '"' || s.front() == '\'' || s.front() == '/')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r' ||
                        s.back() == '"' || s.back() == '\'' || s.back() == '/')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

// Collects, lower-cased and without repeats, the family names an SVG may ask for. It scans the
// text instead of parsing it, so it can return words that are no family; those find nothing in the
// index. The order is the default serif first, then font-family values, then font shorthands.
std::vector<std::string> requested_families(std::string_view svg) {
  std::vector<std::string> families;
  auto add = [&](std::string name) {
    name = generic_family(name);
    if (!name.empty() && std::find(families.begin(), families.end(), name) == families.end()) {
      families.push_back(std::move(name));
    }
  };
  // The default family of text that names none.
  add(lower(kSerifFamily));
  for (std::string_view key : {std::string_view("font-family"), std::string_view("font")}) {
    for (std::size_t at = svg.find(key); at != std::string_view::npos; at = svg.find(key, at + 1)) {
      std::size_t i = at + key.size();
      while (i < svg.size() && (svg[i] == ' ' || svg[i] == '\t')) ++i;
      // Skips hits that are not a property or attribute of this name. Searching for "font" also
      // finds "font-family" and "font-size", where the next character is '-'.
      if (i >= svg.size() || (svg[i] != '=' && svg[i] != ':')) continue;
      bool attribute = svg[i] == '=';
      ++i;
      while (i < svg.size() && (svg[i] == ' ' || svg[i] == '\t')) ++i;
      // An attribute's value runs to its closing quote, a style's to ';', '}'
      // or the tag's end; a name too many is harmless (it matches no font).
      std::size_t end = std::string_view::npos;
      if (attribute && i < svg.size() && (svg[i] == '"' || svg[i] == '\'')) {
        end = svg.find(svg[i], i + 1);
        ++i;
      } else {
        end = svg.find_first_of(";}<>", i);
      }
      std::string_view value = svg.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
      std::size_t start = 0;
      // Takes the comma-separated names one by one. After a trailing comma `start` equals the
      // value's size, the part is empty and `add` drops it.
      while (start <= value.size()) {
        std::size_t comma = value.find(',', start);
        std::string_view part = value.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // In a font shorthand the family follows the size: keep from the last space-separated words.
        add(lower(trim(part)));
        if (key == "font") {
          std::string_view words = trim(part);
          // Where the family begins is unknown, so each tail after a space is added: "bold 12px
          // Open Sans" gives the whole text, then "12px open sans", "open sans" and "sans". The
          // index lookup sorts out which of them is a font.
          for (std::size_t space = words.find(' '); space != std::string_view::npos; space = words.find(' ', space + 1)) {
            add(lower(trim(words.substr(space + 1))));
          }
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
      }
    }
  }
  return families;
}

// Picks the font files whose families the document names and returns their contents, each file
// once even if several names lead to it. A document without a text element returns early, which
// spares it the folder scan.
std::vector<std::shared_ptr<const std::string>> fonts_for_document(std::string_view svg) {
  std::vector<std::shared_ptr<const std::string>> fonts;
  // The second search finds elements with a namespace prefix, such as <svg:text.
  if (svg.find("<text") == std::string_view::npos && svg.find(":text") == std::string_view::npos) return fonts;
  FontDatabase& db = database();
  std::vector<std::size_t> chosen;
  for (const std::string& family : requested_families(svg)) {
    auto it = db.by_family.find(family);
    if (it == db.by_family.end()) continue;
    for (std::size_t index : it->second) {
      if (std::find(chosen.begin(), chosen.end(), index) == chosen.end()) chosen.push_back(index);
    }
  }
  for (std::size_t index : chosen) fonts.push_back(bytes_of(db, index));
  return fonts;
}

void ensure_font_database() { database(); }

// Looks the family up regardless of case, with generic names resolved first, and returns it as the
// font file spells it. The result is empty when no indexed font declares it.
std::string font_family_for(const std::string& family) {
  auto& names = database().family_names;
  auto it = names.find(generic_family(lower(family)));
  return it == names.end() ? "" : it->second;
}

}  // namespace zw

/*
 * Parses Steam's key-value text into a tree of nodes, takes the library paths out of it, and turns
 * them into possible Proton prefix folders. Parser makes a single pass with one shared position,
 * and members calls itself for each nested block. A syntax error at any depth travels up as a
 * failed result, so no partial list is returned. steam_prefix_candidates treats such a failure as
 * an empty list and still searches the installation itself.
 */
#include "platform/linux/steam_library_folders.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <utility>

#include <sys/stat.h>

#include "common/file_read.hpp"
#include "common/home_dir.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"
#include "platform/linux/folder_listing.hpp"

namespace zw {
namespace {

// One value of the file: a text, or a block of keys in file order.
struct Node {
  std::string text;
  // Pairs in a vector keep file order and repeated keys. The pointer lets a node hold others of
  // its own type, which is still incomplete at this point.
  std::vector<std::pair<std::string, std::unique_ptr<Node>>> block;
  bool is_block = false;
};

// Blocks nested deeper than this are refused, so a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 32;

// Holds a view, not a copy, so the text must outlive the parser. The position only moves forward,
// which makes each parser good for one call of file.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Result<Node> file() {
    Node root;
    root.is_block = true;
    if (auto ok = members(root, 0, false); !ok) return fail(ok.error());
    return root;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;

  tl::unexpected<std::string> error(std::string_view what) const { return error_at(what, at_); }

  tl::unexpected<std::string> error_at(std::string_view what, std::size_t at) const {
    auto before = text_.substr(0, at);
    std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    return fail(std::string(what) + " on line " + std::to_string(line));
  }

  // Skips white space and // comments.
  void skip_space() {
    while (at_ < text_.size()) {
      char c = text_[at_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++at_;
      } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else {
        break;
      }
    }
  }

  Result<std::string> quoted() {
    const std::size_t start = at_++;  // the opening quote
    std::string out;
    while (at_ < text_.size()) {
      char c = text_[at_++];
      if (c == '"') return out;
      // A text may not span lines, so a missing quote is reported where the text opened instead of
      // swallowing the keys that follow.
      if (c == '\n') break;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character has nothing to escape, so it ends as unterminated text.
      if (at_ >= text_.size()) break;
      switch (char e = text_[at_++]) {
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        default: return error(std::string("unknown escape \\") + e);
      }
    }
    return error_at("unterminated text", start);
  }

  // The members of a block up to its closing brace (or the end of the file at depth 0).
  Status members(Node& block, int depth, bool braced) {
    for (;;) {
      skip_space();
      if (at_ >= text_.size()) {
        if (braced) return error("missing }");
        return {};
      }
      char c = text_[at_];
      if (c == '}') {
        if (!braced) return error("unexpected }");
        ++at_;
        return {};
      }
      if (c != '"') return error("expected a quoted key");
      auto key = quoted();
      if (!key) return fail(key.error());
      skip_space();
      if (at_ >= text_.size()) return error("missing value");
      auto node = std::make_unique<Node>();
      if (text_[at_] == '"') {
        auto value = quoted();
        if (!value) return fail(value.error());
        node->text = std::move(*value);
      } else if (text_[at_] == '{') {
        // The root is depth 0, so 32 nested blocks are accepted and the 33rd is refused before the
        // recursive call.
        if (depth + 1 > kMaxDepth) return error("blocks nested too deep");
        ++at_;
        node->is_block = true;
        if (auto ok = members(*node, depth + 1, true); !ok) return ok;
      } else {
        return error("expected a quoted value or {");
      }
      block.block.emplace_back(std::move(*key), std::move(node));
    }
  }
};

bool is_number(std::string_view key) {
  // The parameter is unsigned char because isdigit is undefined for negative values, which bytes
  // above 127 would be where char is signed.
  return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

Result<std::vector<std::string>> steam_library_folders(std::string_view vdf) {
  // A UTF-8 byte order mark would otherwise fail as something other than a quoted key.
  if (vdf.starts_with("\xEF\xBB\xBF")) vdf.remove_prefix(3);
  auto root = Parser(vdf).file();
  if (!root) return fail(root.error());
  if (root->block.size() != 1 || !root->block[0].second->is_block ||
      !iequals_ascii(root->block[0].first, "libraryfolders")) {
    return fail("not a library folder list");
  }
  std::vector<std::string> folders;
  for (const auto& [key, node] : root->block[0].second->block) {
    // Named keys beside the numbered ones are settings, not libraries.
    if (!is_number(key)) continue;
    if (!node->is_block) {
      if (!node->text.empty()) folders.push_back(node->text);
      continue;
    }
    for (const auto& [name, value] : node->block) {
      if (name == "path" && !value->is_block && !value->text.empty()) {
        folders.push_back(value->text);
        // The first usable path wins, so a block adds at most one folder.
        break;
      }
    }
  }
  return folders;
}

std::vector<fs::path> steam_prefix_candidates(const fs::path& home) {
  std::vector<fs::path> libraries;
  for (const fs::path& install : {home / ".local/share/Steam", home / ".steam/steam",
                                  home / ".var/app/com.valvesoftware.Steam/.local/share/Steam"}) {
    // Added before its list is read, so an installation with a missing or malformed list is still
    // searched.
    libraries.push_back(install);
    auto vdf = read_regular_file(install / "steamapps/libraryfolders.vdf");
    if (!vdf || !*vdf) continue;
    auto listed = steam_library_folders(**vdf);
    if (!listed) continue;
    for (const std::string& folder : *listed) {
      fs::path library = text_to_path(expand_home(folder));
      // A relative path would be resolved against the current folder, so it is ignored.
      if (library.is_absolute()) libraries.push_back(std::move(library));
    }
  }
  // Each library once: ~/.steam/steam is usually a link to the native
  // installation, and every list names its own installation again.
  std::vector<fs::path> candidates;
  std::set<std::pair<dev_t, ino_t>> seen;
  for (const fs::path& library : libraries) {
    struct stat folder {};
    // stat follows links, so two spellings of one folder give the same device and inode. The first
    // spelling is kept, and libraries that cannot be reached are dropped.
    if (::stat(library.c_str(), &folder) != 0 || !seen.emplace(folder.st_dev, folder.st_ino).second) continue;
    for (const fs::path& game : sub_folders(library / "steamapps/compatdata")) candidates.push_back(game / "pfx");
  }
  return candidates;
}

}  // namespace zw

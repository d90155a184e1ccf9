#include "sync/capture_reader.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include <lua5.4/lua.h>

#include "wow/lua_json_writer.hpp"

namespace zw {
namespace {

bool is_uploaded_member(std::string_view key) {
  return std::ranges::any_of(kUploadedMembers, [&](const char* name) { return key == name; });
}

// The profiles of the `characters` table on top of the stack, each written as
// JSON text. Of two keys with the same text, the writer's rule: a string key
// wins over a number key, of two number keys the later.
Status read_characters(lua_State* L, LuaJsonWriter& writer, const void* db, FileCapture& file) {
  const int characters = lua_gettop(L);
  const void* outer[] = {db, lua_topointer(L, characters)};
  if (!lua_checkstack(L, 4)) return fail("not enough memory");
  std::set<std::string, std::less<>> by_text_key;
  lua_pushnil(L);
  while (lua_next(L, characters)) {
    const bool text_key = lua_type(L, -2) == LUA_TSTRING;
    if (auto key = lua_key_text(L, -2); key && (text_key || !by_text_key.contains(*key))) {
      std::string profile;
      if (auto s = writer.append(-1, profile, outer); !s) return s;
      if (text_key) by_text_key.insert(*key);
      file.characters.insert_or_assign(std::move(*key), std::move(profile));
    }
    lua_pop(L, 1);
  }
  return {};
}

// Reads the uploaded members of ZestwickDB, on top of the stack. Only string
// keys can name them, and no other key converts to the same text.
Status read_members(lua_State* L, const LuaToJsonLimits& limits, FileCapture& file) {
  LuaJsonWriter writer(L, limits);  // one budget for everything made from this file
  const int db = lua_gettop(L);
  const void* outer[] = {lua_topointer(L, db)};
  if (!lua_checkstack(L, 4)) return fail("not enough memory");
  lua_pushnil(L);
  while (lua_next(L, db)) {
    if (lua_type(L, -2) == LUA_TSTRING) {
      std::size_t n = 0;
      const char* bytes = lua_tolstring(L, -2, &n);
      std::string_view key(bytes, n);
      if (key == "characters") {
        // Only an object counts: a non-empty sequence converts to an array.
        if (lua_istable(L, -1) && !lua_table_is_array(L, -1)) {
          if (auto s = read_characters(L, writer, outer[0], file); !s) return s;
        }
      } else if (is_uploaded_member(key)) {
        std::string text;
        if (auto s = writer.append(-1, text, outer); !s) return s;
        try {
          file.fields[std::string(key)] = Json::parse(text);
        } catch (const Json::exception& e) {
          return fail(e.what());
        }
      }
    }
    lua_pop(L, 1);
  }
  return {};
}

// The end of the JSON value that starts at `at` in `text` (our own compact
// text, so it is well formed).
std::size_t value_end(std::string_view text, std::size_t at) {
  std::size_t depth = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;
      }
      if (depth == 0) return i + 1;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      if (depth == 0) return i;  // the end of a scalar that closes its container
      if (--depth == 0) return i + 1;
    } else if (c == ',' && depth == 0) {
      return i;
    }
  }
  return text.size();
}

// Calls `use(name, value text)` for every member of the JSON object `text`.
template <class Use>
void for_each_member(std::string_view text, Use use) {
  if (text.size() < 2 || text.front() != '{') return;
  std::size_t i = 1;
  while (i < text.size() && text[i] != '}') {
    std::size_t key_end = value_end(text, i);
    std::string_view key_token = text.substr(i, key_end - i);
    std::size_t value_at = key_end + 1;  // past ':'
    std::size_t end = value_end(text, value_at);
    std::string name = key_token.find('\\') == std::string_view::npos
                           ? std::string(key_token.substr(1, key_token.size() - 2))
                           : Json::parse(key_token).get<std::string>();
    use(name, text.substr(value_at, end - value_at));
    i = end < text.size() && text[end] == ',' ? end + 1 : end;
  }
}

// Calls `use(name, value)` for every member of the object `object` of `db`,
// held as text or as a node.
template <class Use>
void for_each_member(const JsonPieces& db, const JsonValue& object, Use use) {
  if (const JsonNode* node = object.node.get()) {
    if (node->array) return;
    for (std::size_t n = 0; n < node->items.size(); ++n) use(node->names[n], node->items[n]);
    return;
  }
  for_each_member(std::string_view(db.bytes).substr(object.at, object.size),
                  [&](const std::string& name, std::string_view value) {
                    const auto at = static_cast<std::size_t>(value.data() - db.bytes.data());
                    use(name, JsonValue{at, value.size(), nullptr});
                  });
}

// What a sync takes from ZestwickDB's JSON text as the data-only reader left
// it: the same members, texts and values the interpreter path takes.
Result<FileCapture> capture_from_json(const JsonPieces& db) {
  FileCapture file;
  try {
    for_each_member(db, db.root, [&](const std::string& name, const JsonValue& value) {
      if (name == "characters") {
        for_each_member(db, value, [&](const std::string& key, const JsonValue& profile) {
          file.characters.insert_or_assign(key, db.text_of(profile));
        });
      } else if (is_uploaded_member(name)) {
        file.fields[name] = Json::parse(db.text_of(value));
      }
    });
  } catch (const Json::exception& e) {
    return fail(std::string("lua parse failed: ") + e.what());
  }
  return file;
}

}  // namespace

Result<std::optional<FileCapture>> read_file_capture(const std::filesystem::path& path,
                                                      const SavedVariablesLimits& limits) {
  if (auto fast = read_data_only_file(path, limits)) {
    if (!*fast) return fail(fast->error());
    // "{}" stands for a path that is not a regular file, as it does for the
    // interpreter path; a ZestwickDB of {} captures nothing either way.
    auto capture = capture_from_json(**fast);
    if (!capture) return fail(capture.error());
    const bool empty = !(*fast)->root.node && (*fast)->bytes == "{}";
    if (empty && !std::filesystem::is_regular_file(path)) return std::nullopt;
    return std::optional<FileCapture>(std::move(*capture));
  }
  FileCapture file;
  auto read = visit_saved_variables(path, limits, [&](lua_State* L, const LuaToJsonLimits& conversion) {
    return read_members(L, conversion, file);
  });
  if (!read) return fail(read.error());
  if (!*read) return std::nullopt;
  return file;
}

}  // namespace zw

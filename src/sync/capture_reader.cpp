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

}  // namespace

Result<std::optional<FileCapture>> read_file_capture(const std::filesystem::path& path,
                                                      const SavedVariablesLimits& limits) {
  FileCapture file;
  auto read = visit_saved_variables(path, limits, [&](lua_State* L, const LuaToJsonLimits& conversion) {
    return read_members(L, conversion, file);
  });
  if (!read) return fail(read.error());
  if (!*read) return std::nullopt;
  return file;
}

}  // namespace zw

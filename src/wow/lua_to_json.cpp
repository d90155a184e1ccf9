/*
 * Turns an interpreter value into text and parses that, reporting a writer failure or a parser
 * exception as a failed Result.
 */
#include "wow/lua_to_json.hpp"

#include "wow/lua_json_writer.hpp"

namespace zw {

Result<Json> lua_to_json(lua_State* L, int index, const LuaToJsonLimits& limits) {
  std::string text;
  LuaJsonWriter writer(L, limits);
  if (auto s = writer.append(index, text); !s) return fail(s.error());
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    return fail(e.what());
  }
}

}  // namespace zw

#include "wow/saved_variables.hpp"

#include <lua5.4/lua.h>

#include "common/file_read.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"
#include "wow/lua_sandbox.hpp"
#include "wow/lua_to_json.hpp"

namespace zw {

Result<Json> read_saved_variables(const std::filesystem::path& path) {
  return read_saved_variables(path, SavedVariablesLimits{});
}

Result<Json> read_saved_variables(const std::filesystem::path& path, const SavedVariablesLimits& limits) {
  auto bytes = read_regular_file(path);
  if (!bytes) return fail("read failed: " + bytes.error());
  if (!*bytes) return Json::object();
  return read_saved_variables_text(std::move(**bytes), path_to_text(path.filename()), limits);
}

Result<Json> read_saved_variables_text(std::string text, const std::string& file_name,
                                       const SavedVariablesLimits& limits) {
  if (!is_valid_utf8(text)) return fail("read failed: the file is not valid UTF-8 text");

  auto sandbox = LuaSandbox::create({limits.memory_bytes, limits.budget_hook_calls});
  if (!sandbox) return fail("lua setup failed: " + sandbox.error());
  if (auto s = sandbox->load(text, "=" + file_name); !s) return fail("lua parse failed: " + s.error());
  std::string().swap(text);  // the compiled chunk no longer needs it
  if (auto s = sandbox->run(); !s) return fail("lua parse failed: " + s.error());
  if (auto s = sandbox->push_global("ZestwickDB"); !s) return fail("lua parse failed: " + s.error());

  lua_State* L = sandbox->state();
  if (!lua_istable(L, -1)) {
    return fail(std::string("ZestwickDB missing: expected a table, found ") + lua_typename(L, lua_type(L, -1)));
  }
  auto json = lua_to_json(L, -1, {limits.max_depth, limits.memory_bytes});
  if (!json) return fail("lua parse failed: " + json.error());
  return json;
}

}  // namespace zw

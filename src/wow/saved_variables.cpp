#include "wow/saved_variables.hpp"

#include <algorithm>
#include <cstring>

#include <lua5.4/lua.h>

#include "common/file_read.hpp"
#include "common/paths.hpp"
#include "wow/lua_sandbox.hpp"
#include "wow/lua_to_json.hpp"
#include "wow/utf8_pieces.hpp"

namespace zw {
namespace {

// The interpreter parses a file as it is read, 64 KiB at a time, so a large
// file is never held whole. Text already in memory goes in small pieces,
// which exercises the same seams.
constexpr std::size_t kFilePiece = 64 * 1024;
constexpr std::size_t kTextPiece = 4 * 1024;

Result<Json> run_saved_variables(Utf8Pieces& pieces, const std::string& file_name,
                                 const SavedVariablesLimits& limits) {
  auto sandbox = LuaSandbox::create({limits.memory_bytes, limits.budget_hook_calls});
  Status loaded = sandbox ? sandbox->load([&] { return pieces.next(); }, "=" + file_name) : Status();
  // The whole file must be UTF-8 text before anything about its content counts.
  if (!sandbox || !loaded) pieces.drain();
  if (auto failure = pieces.failure()) return fail("read failed: " + *failure);
  if (!sandbox) return fail("lua setup failed: " + sandbox.error());
  if (!loaded) return fail("lua parse failed: " + loaded.error());

  if (auto s = sandbox->run(); !s) return fail("lua parse failed: " + s.error());
  if (auto s = sandbox->push_global("ZestwickDB"); !s) return fail("lua parse failed: " + s.error());
  lua_State* L = sandbox->state();
  if (!lua_istable(L, -1)) {
    return fail(std::string("ZestwickDB missing: expected a table, found ") + lua_typename(L, lua_type(L, -1)));
  }
  // The interpreter's heap and the JSON value share one memory limit.
  auto json = lua_to_json(L, -1, {limits.max_depth, limits.memory_bytes, sandbox->heap_used()});
  if (!json) return fail("lua parse failed: " + json.error());
  return json;
}

}  // namespace

Result<Json> read_saved_variables(const std::filesystem::path& path) {
  return read_saved_variables(path, SavedVariablesLimits{});
}

Result<Json> read_saved_variables(const std::filesystem::path& path, const SavedVariablesLimits& limits) {
  auto file = RegularFile::open(path);
  if (!file) return fail("read failed: " + file.error());
  if (!*file) return Json::object();
  Utf8Pieces pieces([&](char* buffer, std::size_t size) { return (*file)->read(buffer, size); }, kFilePiece);
  return run_saved_variables(pieces, path_to_text(path.filename()), limits);
}

Result<Json> read_saved_variables_text(std::string_view text, const std::string& file_name,
                                       const SavedVariablesLimits& limits) {
  Utf8Pieces pieces(
      [&](char* buffer, std::size_t size) -> std::optional<std::size_t> {
        std::size_t n = std::min(size, text.size());
        std::memcpy(buffer, text.data(), n);
        text.remove_prefix(n);
        return n;
      },
      kTextPiece);
  return run_saved_variables(pieces, file_name, limits);
}

}  // namespace zw

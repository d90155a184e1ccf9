#include "wow/saved_variables.hpp"

#include <algorithm>
#include <memory>

#include <lua5.4/lua.h>

#include "common/file_read.hpp"
#include "common/paths.hpp"
#include "wow/data_only_reader.hpp"
#include "wow/lua_json_writer.hpp"
#include "wow/lua_sandbox.hpp"
#include "wow/utf8_pieces.hpp"

namespace zw {
namespace {

// The interpreter parses a file as it is read, 64 KiB at a time, so a large
// file is never held whole. Text already in memory goes in small pieces,
// which exercises the same seams.
constexpr std::size_t kFilePiece = 64 * 1024;
constexpr std::size_t kTextPiece = 4 * 1024;

Status run_saved_variables(Utf8Pieces& pieces, const std::string& file_name, const SavedVariablesLimits& limits,
                           const ZestwickDbVisitor& use) {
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
  // The interpreter's heap and what is made from it share one memory limit.
  if (auto s = use(L, {limits.max_depth, limits.memory_bytes, sandbox->heap_used()}); !s) {
    return fail("lua parse failed: " + s.error());
  }
  return {};
}

// The file at `path` read by the interpreter path alone, as JSON text.
Result<std::string> read_in_interpreter_json(const std::filesystem::path& path, const SavedVariablesLimits& limits);

// A visitor that writes ZestwickDB as JSON text into `out`.
ZestwickDbVisitor write_into(std::string& out) {
  return [&out](lua_State* L, const LuaToJsonLimits& limits) {
    LuaJsonWriter writer(L, limits);
    return writer.append(-1, out);
  };
}

Result<Json> parsed(Result<std::string> text) {
  if (!text) return fail(text.error());
  try {
    return Json::parse(*text);
  } catch (const Json::exception& e) {
    return fail(std::string("lua parse failed: ") + e.what());
  }
}

}  // namespace

Result<bool> visit_saved_variables(const std::filesystem::path& path, const SavedVariablesLimits& limits,
                                   const ZestwickDbVisitor& use) {
  auto file = RegularFile::open(path);
  if (!file) return fail("read failed: " + file.error());
  if (!*file) return false;
  Utf8Pieces pieces([&](char* buffer, std::size_t size) { return (*file)->read(buffer, size); }, kFilePiece);
  if (auto s = run_saved_variables(pieces, path_to_text(path.filename()), limits, use); !s) return fail(s.error());
  return true;
}

std::optional<Result<JsonPieces>> read_data_only_file(const std::filesystem::path& path,
                                                      const SavedVariablesLimits& limits) {
  if (!limits.data_only_first) return std::nullopt;
  // A failed read is reported by the interpreter path, as it always was.
  auto file = RegularFile::open(path);
  if (!file) return std::nullopt;
  if (!*file) return Result<JsonPieces>(JsonPieces::whole("{}"));
  const std::size_t size = (*file)->size_when_opened();
  auto opened = std::make_shared<RegularFile>(std::move(**file));
  auto open = [&]() -> std::optional<Utf8Pieces> {
    if (!opened) {
      auto again = RegularFile::open(path);
      if (!again || !*again) return std::nullopt;
      opened = std::make_shared<RegularFile>(std::move(**again));
    }
    auto reading = std::move(opened);  // the next call opens the file again
    return Utf8Pieces([reading](char* buffer, std::size_t n) { return reading->read(buffer, n); }, kFilePiece);
  };
  return read_data_only(open, size, limits);
}

Result<JsonPieces> read_saved_variables_pieces(const std::filesystem::path& path, const SavedVariablesLimits& limits) {
  if (auto fast = read_data_only_file(path, limits)) return std::move(*fast);
  auto text = read_in_interpreter_json(path, limits);
  if (!text) return fail(text.error());
  return JsonPieces::whole(std::move(*text));
}

Result<std::string> read_saved_variables_json(const std::filesystem::path& path, const SavedVariablesLimits& limits) {
  auto pieces = read_saved_variables_pieces(path, limits);
  if (!pieces) return fail(pieces.error());
  return std::move(*pieces).text();
}

namespace {

Result<std::string> read_in_interpreter_json(const std::filesystem::path& path, const SavedVariablesLimits& limits) {
  std::string text;
  // The text is rarely longer than the file: room for it up front saves
  // copying it while it grows (pages not written to cost no memory).
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (!ec) text.reserve(std::min<std::uintmax_t>(size + 64, limits.memory_bytes));
  auto read = visit_saved_variables(path, limits, write_into(text));
  if (!read) return fail(read.error());
  if (!*read) return std::string("{}");
  return text;
}

}  // namespace

Result<Json> read_saved_variables(const std::filesystem::path& path) {
  return read_saved_variables(path, SavedVariablesLimits{});
}

Result<Json> read_saved_variables(const std::filesystem::path& path, const SavedVariablesLimits& limits) {
  return parsed(read_saved_variables_json(path, limits));
}

Result<std::string> read_saved_variables_text_json(std::string_view text, const std::string& file_name,
                                                   const SavedVariablesLimits& limits) {
  if (limits.data_only_first) {
    if (auto fast = read_data_only_json(text, limits)) return std::move(*fast);
  }
  std::string out;
  Utf8Pieces pieces = Utf8Pieces::of_text(text, kTextPiece);
  if (auto s = run_saved_variables(pieces, file_name, limits, write_into(out)); !s) return fail(s.error());
  return out;
}

Result<Json> read_saved_variables_text(std::string_view text, const std::string& file_name,
                                       const SavedVariablesLimits& limits) {
  return parsed(read_saved_variables_text_json(text, file_name, limits));
}

}  // namespace zw

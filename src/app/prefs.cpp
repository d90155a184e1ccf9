#include "app/prefs.hpp"

#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>

#include "common/json_text_scan.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"

namespace zw {
namespace {

std::mutex prefs_lock;
std::optional<Json> cache;  // guarded by prefs_lock

Result<fs::path> config_path() {
  return companion_dir().map([](fs::path dir) { return dir / "config.json"; });
}

std::optional<std::string> read_whole_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

// Keeps a copy of a file that could not be used as preferences.
void keep_bad_copy(const fs::path& path) {
  std::error_code ec;
  fs::copy_file(path, fs::path(path).replace_extension("json.bad"), fs::copy_options::overwrite_existing, ec);
}

Json load() {
  auto path = config_path();
  if (!path) return Json::object();
  std::error_code ec;
  if (!fs::is_regular_file(*path, ec)) return Json::object();
  auto text = read_whole_file(*path);
  if (!text) return Json::object();
  if (!is_valid_utf8(*text)) {
    keep_bad_copy(*path);
    return Json::object();
  }
  auto value = parse_json_within(*text);
  if (value && value->is_object()) return std::move(*value);
  keep_bad_copy(*path);
  return Json::object();
}

Json& loaded() {
  if (!cache) cache = load();
  return *cache;
}

}  // namespace

Json prefs_snapshot() {
  std::lock_guard lock(prefs_lock);
  return loaded();
}

bool pref_bool(std::string_view key, bool fallback) {
  std::lock_guard lock(prefs_lock);
  const Json& prefs = loaded();
  auto it = prefs.find(key);
  if (it == prefs.end() || !it->is_boolean()) return fallback;
  return it->get<bool>();
}

Result<Json> set_prefs(const Json& fields) {
  std::lock_guard lock(prefs_lock);
  Json working = loaded();
  if (working.is_object() && fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      if (it->is_null()) {
        working.erase(it.key());
      } else {
        working[it.key()] = *it;
      }
    }
  }
  auto path = config_path();
  if (!path) return fail(path.error());
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  if (ec) return fail("mkdir failed: " + ec.message());
  auto written = write_file_atomically(*path, to_json_text(working), fs::path(*path).replace_extension("json.tmp"));
  if (!written) return fail("write failed: " + written.error());
  cache = working;
  return working;
}

void prefs_reset_for_tests() {
  std::lock_guard lock(prefs_lock);
  cache.reset();
}

}  // namespace zw

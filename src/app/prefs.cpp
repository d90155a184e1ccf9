#include "app/prefs.hpp"

#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "common/file_lock.hpp"
#include "common/file_read.hpp"
#include "common/json_text_scan.hpp"
#include "common/paths.hpp"
#include "common/text.hpp"

namespace zw {
namespace {

// config.json as this process last read or wrote it. Another process (the
// window, zestwick-cli, its watch mode) may replace the file meanwhile; a write
// then merges into what is on disk instead of this process's older copy.
struct SeenFile {
  FileIdentity identity;
  std::string text;

  bool same_as(const SeenFile& other) const { return identity == other.identity && text == other.text; }
};

std::mutex prefs_lock;
std::optional<Json> cache;       // guarded by prefs_lock
std::optional<SeenFile> seen;    // guarded by prefs_lock; none: no file read or written yet

Result<fs::path> config_path() {
  return companion_dir().map([](fs::path dir) { return dir / "config.json"; });
}

// The lock between processes that use this folder's preferences.
fs::path lock_path(const fs::path& config) { return fs::path(config).replace_extension("json.lock"); }

// The file with its identity, or none when it is missing or cannot be read.
std::optional<SeenFile> read_seen(const fs::path& path) {
  auto file = RegularFile::open(path);
  if (!file || !*file) return std::nullopt;
  SeenFile seen_file{(*file)->identity_when_opened(), {}};
  char buffer[16384];
  for (;;) {
    std::optional<std::size_t> n = (*file)->read(buffer, sizeof buffer);
    if (!n) return std::nullopt;
    if (*n == 0) break;
    seen_file.text.append(buffer, *n);
  }
  return seen_file;
}

// Keeps a copy of a file that could not be used as preferences.
void keep_bad_copy(const fs::path& path) {
  std::error_code ec;
  fs::copy_file(path, fs::path(path).replace_extension("json.bad"), fs::copy_options::overwrite_existing, ec);
}

// The preferences object in `file`, or none (after keeping a bad copy) when
// its text is not a JSON object in UTF-8.
std::optional<Json> parse_prefs(const fs::path& path, const SeenFile& file) {
  if (is_valid_utf8(file.text)) {
    auto value = parse_json_within(file.text);
    if (value && value->is_object()) return std::move(*value);
  }
  keep_bad_copy(path);
  return std::nullopt;
}

Json load() {
  auto path = config_path();
  if (!path) return Json::object();
  // Read under the shared lock so a writer in another process is never seen
  // half way; a folder that does not exist yet holds nothing to read.
  std::optional<FileLock> lock;
  std::error_code ec;
  if (fs::is_directory(path->parent_path(), ec)) {
    if (auto taken = FileLock::acquire(lock_path(*path), FileLock::Mode::shared)) lock.emplace(std::move(*taken));
  }
  seen = read_seen(*path);
  if (!seen) return Json::object();
  return parse_prefs(*path, *seen).value_or(Json::object());
}

Json& loaded() {
  if (!cache) cache = load();
  return *cache;
}

// What a write starts from: the file on disk when another process changed it
// since this one read or wrote it (and it reads as preferences), otherwise the
// cached object. Called with the exclusive lock held.
Json write_base(const fs::path& path) {
  std::optional<SeenFile> now = read_seen(path);
  if (!now || (seen && now->same_as(*seen))) return *cache;
  if (auto on_disk = parse_prefs(path, *now)) return std::move(*on_disk);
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
  loaded();
  auto path = config_path();
  if (!path) return fail(path.error());
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  if (ec) return fail("mkdir failed: " + ec.message());
  auto file_lock = FileLock::acquire(lock_path(*path), FileLock::Mode::exclusive);
  if (!file_lock) return fail("write failed: " + file_lock.error());

  Json working = write_base(*path);
  if (working.is_object() && fields.is_object()) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      if (it->is_null()) {
        working.erase(it.key());
      } else {
        working[it.key()] = *it;
      }
    }
  }
  const std::string text = to_json_text(working);
  auto written = write_file_atomically(*path, text, fs::path(*path).replace_extension("json.tmp"));
  if (!written) return fail("write failed: " + written.error());
  seen = read_seen(*path);
  cache = working;
  return working;
}

void prefs_reset_for_tests() {
  std::lock_guard lock(prefs_lock);
  cache.reset();
  seen.reset();
}

}  // namespace zw

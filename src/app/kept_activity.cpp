/*
 * Checks activity entries from the page, stores them in a bounded queue and hands them back in
 * reverse order. The command function reaches the queue only through keep and entries, which both
 * take the mutex, so either may run on any thread.
 */
#include "app/kept_activity.hpp"

#include <string>
#include <vector>

#include "common/clip_text.hpp"

namespace zw {
namespace {

// Longer times and tones than the page writes are not its entries.
constexpr std::size_t kShortTextLimit = 64;

Result<Json> entry_from(const Json& value) {
  if (!value.is_object()) return fail("an activity entry must be an object");
  // Gives a pointer into `value`, or null when the key is missing or not a string, so one test
  // below covers both cases.
  auto text = [&](const char* key) -> const Json* {
    auto it = value.find(key);
    return it != value.end() && it->is_string() ? &*it : nullptr;
  };
  const Json* at = text("at");
  const Json* message = text("message");
  const Json* tone = text("tone");
  if (!at || !message || !tone) return fail("an activity entry needs the texts \"at\", \"message\" and \"tone\"");
  if (at->get_ref<const std::string&>().size() > kShortTextLimit ||
      tone->get_ref<const std::string&>().size() > kShortTextLimit) {
    return fail("an activity entry's time or tone is too long");
  }
  // Built anew from the three fields, so anything else the page sent is not stored.
  Json entry = Json::object();
  entry["at"] = *at;
  entry["message"] = clip_text(message->get<std::string>(), KeptActivity::kMessageLimit);
  entry["tone"] = *tone;
  return entry;
}

}  // namespace

Status KeptActivity::keep(const Json& entries) {
  if (!entries.is_array()) return fail("\"entries\" must be an array");
  // Every entry is checked before the lock is taken and the queue touched; one bad entry therefore
  // leaves the log as it was.
  std::vector<Json> checked;
  checked.reserve(entries.size());
  for (const Json& value : entries) {
    auto entry = entry_from(value);
    if (!entry) return fail(entry.error());
    checked.push_back(std::move(*entry));
  }
  std::lock_guard lock(mutex_);
  for (Json& entry : checked) {
    entries_.push_back(std::move(entry));
    // At most one entry is over the limit after each push: the 201st drops the oldest and leaves
    // 200.
    if (entries_.size() > kLimit) entries_.pop_front();
  }
  return {};
}

Json KeptActivity::entries() const {
  std::lock_guard lock(mutex_);
  Json out = Json::array();
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) out.push_back(*it);
  return out;
}

Result<Json> run_kept_activity_command(KeptActivity& kept, std::string_view name, const Json& args) {
  // Any name other than this one is handled as keep_activity, so callers must pick names by the
  // kind function below.
  if (name == "kept_activity") return kept.entries();
  auto entries = args.find("entries");
  if (entries == args.end()) return fail("keep_activity: missing argument \"entries\"");
  if (auto kept_now = kept.keep(*entries); !kept_now) return fail("keep_activity: " + kept_now.error());
  return Json(nullptr);
}

std::optional<CommandKind> kept_activity_command_kind(std::string_view name) {
  if (name == "keep_activity" || name == "kept_activity") return CommandKind::immediate;
  return std::nullopt;
}

}  // namespace zw

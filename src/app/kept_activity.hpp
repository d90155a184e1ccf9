#pragma once
// The page's activity log, kept by the program for a page that is opened
// again. Where closing the window ends the page (a browser window showing the
// loopback page host), the page opened next asks for what the last one
// logged, so "Open Zestwick Companion" shows the same log. Kept in memory
// only, for the life of the process; never written to a file.
//
// Two shell commands reach it:
//   keep_activity  {entries: [{at, message, tone}, ...]}, oldest first -> null
//   kept_activity  {}                                   -> the entries, newest first
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string_view>

#include "app/commands.hpp"
#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

class CommandChannel;

class KeptActivity {
 public:
  // As many entries as the page's Activity card shows.
  static constexpr std::size_t kLimit = 200;
  // A longer message is cut to this many bytes (at a character boundary).
  static constexpr std::size_t kMessageLimit = 4000;

  // Appends entries, oldest first; the oldest beyond the limit are dropped.
  // Nothing is kept when one of them is malformed.
  Status keep(const Json& entries);
  // Newest first.
  Json entries() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Json> entries_;  // oldest first
};

// The two commands as a table for CommandChannel::add_commands.
Result<Json> run_kept_activity_command(KeptActivity& kept, std::string_view name, const Json& args);
std::optional<CommandKind> kept_activity_command_kind(std::string_view name);

}  // namespace zw

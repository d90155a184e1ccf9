#pragma once
// companion.log beside config.json: one timestamped line for every sync the
// scheduler starts and every failed process scan. Written by the scheduler alone.
#include <string_view>

namespace zw {

// Appends "<RFC 3339 UTC now> <message>\n", creating the folder first.
// Every failure is ignored: logging never stops the caller.
void append_companion_log(std::string_view message);

}  // namespace zw

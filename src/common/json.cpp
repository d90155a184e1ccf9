#include "common/json.hpp"

#include <cstdint>

#include "common/json_text_scan.hpp"

namespace zw {

std::string to_json_text(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Numbers beyond a double's range read as the largest double of their sign,
// and \u escapes of lone surrogates as U+FFFD: what the grammar allows is
// never a failure.
Result<Json> parse_json(std::string_view text) { return parse_json_within(text, SIZE_MAX); }

Result<Json> parse_json_within(std::string_view text, std::size_t max_depth) {
  auto prepared = prepare_json_text(text, max_depth);
  if (!prepared) return fail(prepared.error());
  try {
    if (*prepared) return Json::parse(**prepared);
    return Json::parse(text);
  } catch (const Json::exception& e) {
    return fail(e.what());
  }
}

}  // namespace zw

#pragma once
// The stored form of the credential record: one compact JSON object whose keys
// keep the record's own order (access_token first, paired_at last).
#include <optional>
#include <string>
#include <string_view>

#include "sync/tokens.hpp"

namespace zw {

std::string stored_form(const Tokens& tokens);

// The record from its stored form; none unless the text is a JSON object with
// all eight keys of the right types (other keys are ignored).
std::optional<Tokens> parse_stored_form(std::string_view text);

}  // namespace zw

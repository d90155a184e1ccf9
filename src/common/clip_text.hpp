#pragma once
// Failure texts cut to a sane length: a failure can quote outside input
// (an error raised by a SavedVariables file, a service's answer).
#include <cstddef>
#include <string>

namespace zw {

// The longest failure text shown or stored, in bytes.
inline constexpr std::size_t kMaxFailureBytes = 500;

// `text` cut to at most `max_bytes` bytes, on a UTF-8 sequence boundary, with
// "…" in place of what was cut; shorter text unchanged.
std::string clip_text(std::string text, std::size_t max_bytes = kMaxFailureBytes);

}  // namespace zw

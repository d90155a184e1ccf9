// Differential fuzz target: arbitrary bytes as a SavedVariables file, read by
// the interpreter alone and by the data-only reader. Wherever the data-only
// reader answers, its text or failure must be the interpreter's byte for
// byte (where it hands the file on, the interpreter answers), however the
// text is cut into pieces. Two sets of limits: the fuzz target's usual ones
// and tight ones, so inputs reach the depth and memory bounds too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "wow/data_only_reader.hpp"
#include "wow/saved_variables.hpp"

namespace {

constexpr zw::SavedVariablesLimits kUsual{.memory_bytes = 32 << 20, .budget_hook_calls = 50, .max_depth = 200};
constexpr zw::SavedVariablesLimits kTight{.memory_bytes = 640 << 10, .budget_hook_calls = 2, .max_depth = 6};

[[noreturn]] void differs(const std::string& interpreter, const std::string& data_only) {
  std::fprintf(stderr, "readers differ\ninterpreter: %s\ndata-only:   %s\n", interpreter.substr(0, 400).c_str(),
               data_only.substr(0, 400).c_str());
  std::abort();
}

std::string text_of(const zw::Result<std::string>& r) { return r ? "ok: " + *r : "failed: " + r.error(); }

// The data-only reader gets the text in pieces of `piece` bytes, and again
// in the usual pieces: where the pieces end must not change its answer.
void compare(std::string_view bytes, zw::SavedVariablesLimits limits, std::size_t piece) {
  limits.data_only_first = false;
  const std::string interpreter = text_of(zw::read_saved_variables_text_json(bytes, "Zestwick.lua", limits));
  auto data_only = zw::read_data_only_json(bytes, limits);
  auto in_small_pieces = zw::read_data_only_json(bytes, limits, piece);
  if (data_only.has_value() != in_small_pieces.has_value()) {
    differs(data_only ? text_of(*data_only) : "(interpreter)",
            in_small_pieces ? text_of(*in_small_pieces) : "(interpreter)");
  }
  // With the data-only reader first, the answer is its own where it gives
  // one and the interpreter's otherwise: only its own needs comparing.
  if (data_only) {
    std::string text = text_of(*data_only);
    if (text != interpreter) differs(interpreter, text);
    if (text_of(*in_small_pieces) != text) differs(text, text_of(*in_small_pieces));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t piece = 1 + (size > 0 ? data[size - 1] % 13 : 0);
  compare(bytes, kUsual, piece);
  compare(bytes, kTight, piece);
  return 0;
}

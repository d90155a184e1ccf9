// Fuzz target: arbitrary bytes as the content of a SavedVariables file.
//
// Nothing may crash, run past the instruction budget or outgrow the memory
// limit; a failure must carry one of the reader's prefixes. The text written
// straight from the interpreter must be valid JSON, byte for byte what the
// JSON library writes for the value it reads back as. The limits are lower
// than the program's so a file that reaches them costs milliseconds, and any
// input that takes seconds is a real escape from the budget.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/json.hpp"
#include "wow/saved_variables.hpp"

namespace {

constexpr zw::SavedVariablesLimits kLimits{.memory_bytes = 32 << 20, .budget_hook_calls = 50, .max_depth = 200};

[[noreturn]] void broken(const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto written = zw::read_saved_variables_text_json(std::string_view(reinterpret_cast<const char*>(data), size),
                                                    "Zestwick.lua", kLimits);
  if (!written) {
    const std::string& e = written.error();
    if (!e.starts_with("read failed: ") && !e.starts_with("lua setup failed: ") &&
        !e.starts_with("lua parse failed: ") && !e.starts_with("ZestwickDB missing: ")) {
      broken("failure without a known prefix", e);
    }
    return 0;
  }
  auto value = zw::parse_json(*written);
  if (!value) broken("the text is not JSON", value.error());
  std::string text = zw::to_json_text(*value);
  if (text != *written) broken("the text differs from the library's", written->substr(0, 200) + " / " + text.substr(0, 200));
  auto back = zw::parse_json(text);
  if (!back || *back != *value) broken("the value reads back as another", text.substr(0, 200));
  return 0;
}

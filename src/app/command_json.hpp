#pragma once
// Commands answered with their result's compact JSON text, for the command
// line, which prints that text.
#include <string>
#include <string_view>

#include "app/commands.hpp"

namespace zw {

// Runs the command like run_command and answers with the result's compact
// JSON text. A command that writes its text itself (read_profiles, straight
// from the interpreter) never builds the value.
Result<std::string> run_command_json(AppContext& ctx, std::string_view name, const Json& args);

}  // namespace zw

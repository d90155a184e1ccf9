#pragma once
// Reading a command's arguments by key. Keys are camelCase; a command reads only
// its own keys and ignores any others.
#include <optional>
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/result.hpp"

namespace zw {

class CommandArgs {
 public:
  CommandArgs(std::string_view command, const Json& args) : command_(command), args_(args) {}

  // A required text argument.
  Result<std::string> text(std::string_view key) const;
  // A required boolean argument.
  Result<bool> boolean(std::string_view key) const;
  // A text or null; a missing key counts as null.
  Result<std::optional<std::string>> optional_text(std::string_view key) const;
  // Any JSON value; a missing key gives null.
  Json any(std::string_view key) const;
  // Any JSON value, null included; a missing key fails.
  Result<Json> required(std::string_view key) const;

 private:
  std::string error(std::string_view key, std::string_view problem) const;
  const Json* find(std::string_view key) const;

  std::string_view command_;
  const Json& args_;
};

}  // namespace zw

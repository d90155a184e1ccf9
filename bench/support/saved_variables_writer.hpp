#pragma once
// Writes Lua tables the way the game client writes SavedVariables files:
// one entry per line, tab indentation, `["key"] = value,` for named entries
// and `value, -- [n]` for positional ones.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zwbench {

class SavedVariablesWriter {
 public:
  explicit SavedVariablesWriter(std::string& out) : out_(out) {}

  // `name = {` at the top level; close with end_table().
  void begin_global(std::string_view name);

  void field(std::string_view key, std::string_view text);
  void field(std::string_view key, const char* text) { field(key, std::string_view(text)); }
  void field(std::string_view key, std::int64_t number);
  void field(std::string_view key, int number) { field(key, static_cast<std::int64_t>(number)); }
  void field(std::string_view key, double number);
  void field(std::string_view key, bool flag);
  void begin_field(std::string_view key);  // `["key"] = {`

  void item(std::string_view text);
  void item(std::int64_t number);
  void begin_item();  // `{` as the next positional entry

  void end_table();

 private:
  struct Level {
    bool positional;  // opened as a positional entry of its parent
    std::int64_t items = 0;
  };

  void indent();
  void key(std::string_view key);
  void quoted(std::string_view text);
  void close_item();

  std::string& out_;
  std::vector<Level> levels_;
};

}  // namespace zwbench

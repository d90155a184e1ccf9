/*
 * Appends Lua source straight to the caller's string as calls arrive, building no tree first. The
 * stack of open tables supplies both the tab depth and the running index of positional entries, so
 * each begin call needs its own end_table, innermost table first.
 */
#include "support/saved_variables_writer.hpp"

#include <charconv>

namespace zwbench {

void SavedVariablesWriter::begin_global(std::string_view name) {
  out_ += '\n';
  out_ += name;
  out_ += " = {\n";
  levels_.push_back({false});
}

void SavedVariablesWriter::indent() { out_.append(levels_.size(), '\t'); }

void SavedVariablesWriter::key(std::string_view k) {
  indent();
  out_ += "[";
  quoted(k);
  out_ += "] = ";
}

void SavedVariablesWriter::quoted(std::string_view text) {
  out_ += '"';
  for (char c : text) {
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\r': out_ += "\\r"; break;
      default: out_ += c;
    }
  }
  out_ += '"';
}

void SavedVariablesWriter::field(std::string_view k, std::string_view text) {
  key(k);
  quoted(text);
  out_ += ",\n";
}

void SavedVariablesWriter::field(std::string_view k, std::int64_t number) {
  key(k);
  out_ += std::to_string(number);
  out_ += ",\n";
}

// Without a format argument, to_chars writes the shortest digits that read back as the same
// double, so 0.1 stays 0.1 in any locale. The longest such text has 24 characters, which fits the
// buffer.
void SavedVariablesWriter::field(std::string_view k, double number) {
  key(k);
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
  out_.append(buffer, end);
  out_ += ",\n";
}

void SavedVariablesWriter::field(std::string_view k, bool flag) {
  key(k);
  out_ += flag ? "true" : "false";
  out_ += ",\n";
}

void SavedVariablesWriter::begin_field(std::string_view k) {
  key(k);
  out_ += "{\n";
  levels_.push_back({false});
}

// Needs an open table. The count goes up before it is printed, so a table's first entry is marked
// [1], as Lua numbers them.
void SavedVariablesWriter::close_item() {
  out_ += ", -- [";
  out_ += std::to_string(++levels_.back().items);
  out_ += "]\n";
}

void SavedVariablesWriter::item(std::string_view text) {
  indent();
  quoted(text);
  close_item();
}

void SavedVariablesWriter::item(std::int64_t number) {
  indent();
  out_ += std::to_string(number);
  close_item();
}

void SavedVariablesWriter::begin_item() {
  indent();
  out_ += "{\n";
  levels_.push_back({true});
}

// The level is popped first so that the brace lines up with the line that opened the table, and so
// that close_item counts the entry in the parent.
void SavedVariablesWriter::end_table() {
  bool positional = levels_.back().positional;
  levels_.pop_back();
  indent();
  out_ += '}';
  if (levels_.empty()) {
    out_ += '\n';
  } else if (positional) {
    close_item();
  } else {
    out_ += ",\n";
  }
}

}  // namespace zwbench

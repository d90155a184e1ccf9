#pragma once
// ZestwickDB's JSON text as a reader leaves it. Tables whose members had to
// be put in order, and the tables around them, are kept as nodes that list
// their members' texts where they were written, in the order to write them
// in, so a large text is never copied to put it in order.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

struct JsonNode;

// A value: its text in JsonPieces::bytes, or a node.
struct JsonValue {
  std::size_t at = 0;
  std::size_t size = 0;
  std::unique_ptr<JsonNode> node;
};

// An array of `items`, or an object whose members are `names` (valid UTF-8)
// and `items`, in the order written.
struct JsonNode {
  bool array = false;
  std::vector<std::string> names;
  std::vector<JsonValue> items;
};

struct JsonPieces {
  std::string bytes;
  JsonValue root;

  // JSON text held whole.
  static JsonPieces whole(std::string text);

  // A value's text, piece by piece in order; stops at the first piece `sink` refuses.
  using Sink = std::function<bool(std::string_view)>;
  bool write(const JsonValue& value, const Sink& sink) const;
  bool write(const Sink& sink) const { return write(root, sink); }

  // A value's text in one string.
  std::string text_of(const JsonValue& value) const;

  // The whole text.
  std::string text() &&;
};

}  // namespace zw

/*
 * Turns pieces back into JSON text: a value without a node is a slice of bytes, and a node is
 * written recursively, with brackets, names and commas generated around its items.
 */
#include "wow/json_pieces.hpp"

#include "wow/lua_json_writer.hpp"

namespace zw {

JsonPieces JsonPieces::whole(std::string text) {
  JsonPieces pieces;
  // Read before the move, which leaves text with an unspecified size.
  pieces.root.size = text.size();
  pieces.bytes = std::move(text);
  return pieces;
}

bool JsonPieces::write(const JsonValue& value, const Sink& sink) const {
  if (!value.node) return sink(std::string_view(bytes).substr(value.at, value.size));
  const JsonNode& node = *value.node;
  std::string between;
  for (std::size_t n = 0; n < node.items.size(); ++n) {
    between.clear();
    // The opening bracket goes out with the first item: members a and b arrive as {"a": then a's
    // value, ,"b": then b's value, then }.
    between += n > 0 ? ',' : node.array ? '[' : '{';
    if (!node.array) {
      append_json_string(between, node.names[n]);
      between += ':';
    }
    if (!sink(between) || !write(node.items[n], sink)) return false;
  }
  // With no item to carry the opening bracket, both go out here.
  if (node.items.empty()) return sink(node.array ? "[]" : "{}");
  return sink(node.array ? "]" : "}");
}

std::string JsonPieces::text_of(const JsonValue& value) const {
  std::string out;
  if (!value.node) {
    out.assign(bytes, value.at, value.size);
    return out;
  }
  out.reserve(value.size);
  write(value, [&out](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

std::string JsonPieces::text() && {
  // Moving avoids a copy, but fits only a root slice that spans all of bytes.
  if (!root.node && root.at == 0 && root.size == bytes.size()) return std::move(bytes);
  return text_of(root);
}

}  // namespace zw

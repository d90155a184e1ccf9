/*
 * Pulls pieces in on demand and remembers the end, so the source is not asked again after an empty
 * piece.
 */
#include "wow/text_window.hpp"

namespace zw {

bool TextWindow::read_more() {
  if (ended_) return false;
  std::string_view piece = pieces_.next();
  if (piece.empty()) {
    ended_ = true;
    return false;
  }
  held_.append(piece);
  return true;
}

bool TextWindow::read_until(std::size_t i) {
  while (i >= held_.size()) {
    if (!read_more()) return false;
  }
  return true;
}

}  // namespace zw

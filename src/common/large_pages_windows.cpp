#include "common/large_pages.hpp"

namespace zw {

// Large pages on Windows need a privilege players do not have: no hint.
void prefer_large_pages(void*, std::size_t) {}

}  // namespace zw

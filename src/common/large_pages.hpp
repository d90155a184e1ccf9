#pragma once
// A hint that a large buffer about to be written should be backed by the
// system's large pages where it can, so writing it the first time takes a
// few page faults instead of one per 4 KiB. Nothing changes if it cannot.
#include <cstddef>

namespace zw {

void prefer_large_pages(void* data, std::size_t size);

}  // namespace zw

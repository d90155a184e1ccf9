#pragma once
// The addon that ships inside the program.
#include <string>

namespace zw {

// The version line of the embedded Zestwick.toc, or "0.0.0".
std::string shipped_version();

}  // namespace zw

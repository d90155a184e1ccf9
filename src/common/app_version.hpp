#pragma once
// The running program's version, e.g. "0.18.2".
#include <string_view>

namespace zw {

// Defined alone in its own file, so that a program can be linked with a
// version of its own.
std::string_view app_version();

}  // namespace zw

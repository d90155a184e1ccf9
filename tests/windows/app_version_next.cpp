// zestwick-cli as a later release would be: the same program reporting the
// version ZW_NEXT_VERSION. Linked before the core, this definition is the one
// the program uses.
#include "common/app_version.hpp"

namespace zw {

std::string_view app_version() { return ZW_NEXT_VERSION; }

}  // namespace zw

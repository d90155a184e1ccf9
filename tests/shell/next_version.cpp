// The version of the "newer build" that the end-to-end update installs: the
// same program, linked with this file in place of the build's version.
#include "common/app_version.hpp"

namespace zw {

std::string_view app_version() { return ZW_NEXT_VERSION; }

}  // namespace zw

/*
 * Returns the version text set in the build configuration.
 */
#include "common/app_version.hpp"

#include "common/build_config.hpp"

namespace zw {

std::string_view app_version() { return build::kVersion; }

}  // namespace zw

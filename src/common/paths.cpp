/*
 * Derives the program's folder from app_data_dir, passing its failure on; nothing is created.
 */
#include "common/paths.hpp"

#include <cstring>

namespace zw {

Result<fs::path> companion_dir() {
  return app_data_dir().map([](fs::path p) { return p / "ZestwickCompanion"; });
}

std::string errno_text(int err) { return std::strerror(err); }

}  // namespace zw

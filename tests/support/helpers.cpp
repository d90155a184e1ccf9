/*
 * Reads and writes whole files byte for byte, and names the CLI program, whose path is fixed at
 * build time.
 */
#include "support/helpers.hpp"

#include <fstream>
#include <sstream>

namespace zwtest {

// A file that cannot be opened reads as empty.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& path, const std::string& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string cli_path() { return ZW_CLI_PATH; }

}  // namespace zwtest

#include "app/companion_log.hpp"

#include <string>
#include <system_error>

#include "common/append_file.hpp"
#include "common/paths.hpp"
#include "common/time.hpp"

namespace zw {

void append_companion_log(std::string_view message) {
  auto dir = companion_dir();
  if (!dir) return;
  std::error_code ec;
  fs::create_directories(*dir, ec);
  std::string line = format_rfc3339(now_utc());
  line += ' ';
  line += message;
  line += '\n';
  // The whole line in one append, so the lines of two running instances never
  // interleave.
  (void)append_to_file(*dir / "companion.log", line);
}

}  // namespace zw

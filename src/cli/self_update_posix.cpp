// On Linux the command line is updated with the desktop program or by the
// package manager: it offers no update commands of its own.
#include "cli/self_update.hpp"

namespace zwcli {

std::optional<int> run_self_update(std::string_view, zw::EventSink&) { return std::nullopt; }

}  // namespace zwcli

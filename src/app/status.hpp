#pragma once
// The get_status command: preferences, detected clients, the shipped addon
// version and whether the program starts at login.
#include "app/commands.hpp"

namespace zw {

Json get_status(AppContext& ctx);

}  // namespace zw

/*
 * Copies the arguments byte for byte, taking them as UTF-8 already.
 */
#include "cli/arguments.hpp"

namespace zwcli {

std::vector<std::string> utf8_arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

}  // namespace zwcli

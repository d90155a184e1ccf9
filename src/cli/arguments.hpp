#pragma once
// The program's command-line arguments as UTF-8 text.
#include <string>
#include <vector>

namespace zwcli {

// argv[0] to argv[argc - 1] as UTF-8 (on Windows read again from the wide
// command line, since argv is in the ANSI code page there).
std::vector<std::string> utf8_arguments(int argc, char** argv);

}  // namespace zwcli

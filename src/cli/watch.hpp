#pragma once
// zestwick-cli watch: the auto-sync scheduler in the foreground, without a window.

namespace zwcli {

// Loads the stored sign-in and runs the scheduler until SIGINT or SIGTERM, then
// stops between two ticks (a sync in progress is finished; a second signal ends
// the process at once). Sync events go to standard error. Answers the exit
// code; signed out it fails at once with "not paired", and beside another
// program that runs this config folder's scheduler it names that program and
// its process id and answers 1.
int watch();

}  // namespace zwcli

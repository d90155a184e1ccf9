#pragma once
// The request to stop zestwick-cli watch: SIGINT or SIGTERM, or on Windows
// Ctrl+C, Ctrl+Break or the console window closing.

namespace zwcli {

// Holds the stop requests back from their default action; called before any
// thread starts, so they reach only wait_for_stop().
void hold_stop_requests();

// Returns once a stop was requested.
void wait_for_stop();

// From now on a stop request takes its default action (ends the process).
void release_stop_requests();

}  // namespace zwcli

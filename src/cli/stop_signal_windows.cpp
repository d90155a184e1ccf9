#include "cli/stop_signal.hpp"

#include <semaphore>

#include <windows.h>

namespace zwcli {
namespace {

std::binary_semaphore stop_requested{0};

// Runs on a thread of its own that the system starts for the console event.
BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      stop_requested.release();
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void hold_stop_requests() { ::SetConsoleCtrlHandler(on_console_event, TRUE); }

void wait_for_stop() { stop_requested.acquire(); }

void release_stop_requests() { ::SetConsoleCtrlHandler(on_console_event, FALSE); }

}  // namespace zwcli

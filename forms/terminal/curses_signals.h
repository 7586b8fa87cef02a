#pragma once
#include <termios.h>

#include <string_view>

namespace forms {

// What the suspend handler calls around the stop: leave full-screen mode, and come back.
struct SuspendHooks {
  void (*suspend)() = nullptr;
  void (*resume)() = nullptr;
};

// Takes over SIGINT, SIGTERM, SIGHUP (restore the terminal, exit 128 + signal), the crash
// signals (restore, then die of the signal as before) and SIGTSTP (suspend and resume).
// Must run before curses starts, so that curses leaves these signals to us. Signals the
// caller's environment ignores stay ignored.
void InstallSignalHandlers(const termios& saved, SuspendHooks hooks);

// The escape sequence that takes a terminal out of full-screen mode, worked out in advance
// because a signal handler can neither ask curses nor allocate.
void SetTerminalReset(std::string_view reset);

// Puts back the handlers that were there before InstallSignalHandlers.
void RemoveSignalHandlers();

}  // namespace forms

#pragma once
#include <termios.h>

#include <string_view>

namespace forms {

// What the signal handlers leave for the event loop.
namespace signal_event {
constexpr int Suspend = 1, Continue = 2, Resize = 4;
}

// Takes over every signal whose default action ends the program: the handler restores the
// terminal (while the program's modes are on it), then the program dies of the signal as it
// would have without the handler, so a calling shell sees how it ended. SIGTSTP, SIGCONT and
// SIGWINCH are noted for the event loop, which the handlers wake through a pipe. Signals the
// caller's environment ignores stay ignored.
void InstallSignalHandlers(const termios& saved);

// The bytes that take a terminal out of full-screen mode, worked out in advance because a
// signal handler can neither ask for them nor allocate.
void SetTerminalReset(std::string_view reset);

// Whether the program's modes are on the terminal: only then does a dying signal write the
// reset and put the saved settings back.
void SetTerminalActive(bool active);

// The pipe's read end that becomes readable when a handler noted something.
int SignalWakeFd();

// The signal_event bits noted since the last call.
int TakeSignalEvents();

// Stops the process as SIGTSTP would; returns once it is continued.
void StopProcess();

// Puts back the handlers that were there before InstallSignalHandlers.
void RemoveSignalHandlers();

}  // namespace forms

/*
 * Keeps the terminal usable when the process is interrupted, crashes or is suspended.
 * InstallSignalHandlers copies the saved terminal modes and hooks into globals and installs the
 * handlers, recording each action it displaces so RemoveSignalHandlers can put it back. Every
 * handler works only from static storage: it writes the sequence stored by SetTerminalReset, then
 * restores the saved modes. Until SetTerminalReset is called, the handlers write nothing and only
 * restore modes.
 */
#include "forms/terminal/curses_signals.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace forms {
namespace {

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

char gReset[512];
size_t gResetLength = 0;
termios gSaved;
SuspendHooks gHooks;
// Indexed by signal number; gTaken marks the entries that hold a displaced action, so only signals
// Take actually changed are restored.
std::array<struct sigaction, NSIG> gPrevious;
std::array<bool, NSIG> gTaken{};

void WriteAll(const char* p, size_t n) {
  while (n > 0) {
    ssize_t k = write(STDOUT_FILENO, p, n);
    // A write interrupted before it moved any bytes is retried; any other error, or a zero-byte
    // write, gives up, since a handler cannot report it.
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return;
    p += k;
    n -= static_cast<size_t>(k);
  }
}

// Only async-signal-safe calls from here on.
void RestoreTerminal() {
  WriteAll(gReset, gResetLength);
  tcsetattr(STDIN_FILENO, TCSANOW, &gSaved);
}

void OnEnd(int sig) {
  RestoreTerminal();
  // SIGINT (2) exits with 130; _exit skips atexit handlers and stdio flushing.
  _exit(128 + sig);
}

// Installed with SA_RESETHAND: raising again (or returning to the faulting instruction)
// ends the process with the original signal and its core dump.
void OnCrash(int sig) {
  RestoreTerminal();
  raise(sig);
}

void OnStop(int) {
  // The hooks and signal calls may change errno, which the interrupted code may be about to read.
  int savedErrno = errno;
  if (gHooks.suspend) gHooks.suspend();
  struct sigaction mine, dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  // The default action must be in place for the raise below to stop the process; the handler's own
  // action is kept in mine to reinstall afterwards.
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  // SIGTSTP is blocked while its own handler runs, so without this the raise would stay pending
  // and nothing would stop.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  // Blocked again before the handler is reinstalled, so a second SIGTSTP cannot re-enter it here.
  sigprocmask(SIG_BLOCK, &set, nullptr);
  sigaction(SIGTSTP, &mine, nullptr);
  if (gHooks.resume) gHooks.resume();
  errno = savedErrno;
}

void Take(int sig, void (*handler)(int), int flags, bool keepIgnored) {
  struct sigaction previous;
  sigaction(sig, nullptr, &previous);
  // A signal the parent ignored, such as SIGHUP under nohup, stays ignored and is not recorded.
  if (keepIgnored && previous.sa_handler == SIG_IGN) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  // All signals are blocked while a handler runs, so handlers never interleave over the shared
  // globals.
  sigfillset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
  gPrevious[sig] = previous;
  gTaken[sig] = true;
}

}  // namespace

void InstallSignalHandlers(const termios& saved, SuspendHooks hooks) {
  gSaved = saved;
  gHooks = hooks;
  for (int sig : kEndSignals) Take(sig, OnEnd, 0, true);
  // The crash signals pass false for keepIgnored, so they are taken even when the parent ignored
  // them.
  for (int sig : kCrashSignals) Take(sig, OnCrash, SA_RESETHAND, false);
  Take(SIGTSTP, OnStop, SA_RESTART, true);
}

void SetTerminalReset(std::string_view reset) {
  // Longer strings are cut to the 512-byte buffer.
  gResetLength = std::min(reset.size(), sizeof gReset);
  std::memcpy(gReset, reset.data(), gResetLength);
}

void RemoveSignalHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!gTaken[sig]) continue;
    sigaction(sig, &gPrevious[sig], nullptr);
    gTaken[sig] = false;
  }
}

}  // namespace forms

/*
 * Installs process-wide handlers that restore the terminal before a dying signal ends the process,
 * and that note suspend, continue and resize for the event loop through a non-blocking pipe. All
 * state is file-level: the reset bytes and saved settings, the active flag, an event bitmask and
 * the pipe. InstallSignalHandlers comes first, and RemoveSignalHandlers puts back each action it
 * replaced.
 */
#include "forms/terminal/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace forms {
namespace {

// Faults: the handler returns to the faulting instruction, which then kills the process.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
// Signals whose default action is not to end the program.
constexpr int kNotEnding[] = {SIGKILL, SIGSTOP, SIGTSTP, SIGTTIN, SIGTTOU,
                              SIGCHLD, SIGCONT, SIGURG,  SIGWINCH};

char gReset[1024];
size_t gResetLength = 0;
termios gSaved;
volatile sig_atomic_t gActive = 0;
std::atomic<int> gEvents{0};
int gWake[2] = {-1, -1};
std::array<struct sigaction, NSIG> gPrevious;
std::array<bool, NSIG> gTaken{};

void WriteAll(const char* p, size_t n) {
  while (n > 0) {
    ssize_t k = write(STDOUT_FILENO, p, n);
    // Retries only when interrupted; any other error or a zero write gives up, since a handler
    // cannot wait.
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return;
    p += k;
    n -= static_cast<size_t>(k);
  }
}

// Only async-signal-safe calls from here on. A program in the background must not write to
// the terminal, nor change its settings under the shell.
void RestoreTerminal() {
  if (!gActive || tcgetpgrp(STDIN_FILENO) != getpgrp()) return;
  // Cleared before writing, so each activation writes the reset at most once.
  gActive = 0;
  WriteAll(gReset, gResetLength);
  tcsetattr(STDIN_FILENO, TCSANOW, &gSaved);
}

// Restores, then dies of the same signal with its default action.
void OnEnd(int sig) {
  RestoreTerminal();
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  // The action is now the default and the signal is unblocked, so this ends the process as the
  // signal would have.
  raise(sig);
}

void Note(int event) {
  // The write below may change errno under the code the signal interrupted.
  int savedErrno = errno;
  gEvents.fetch_or(event);
  if (gWake[1] >= 0) {
    char b = 0;
    // The pipe is non-blocking: when it is full a wake is already pending, so losing this byte
    // costs nothing.
    [[maybe_unused]] ssize_t k = write(gWake[1], &b, 1);
  }
  errno = savedErrno;
}

void OnStop(int) {
  Note(signal_event::Suspend);
}
void OnContinue(int) {
  Note(signal_event::Continue);
}
void OnResize(int) {
  Note(signal_event::Resize);
}

void Take(int sig, void (*handler)(int), int flags, bool keepIgnored) {
  struct sigaction previous;
  if (sigaction(sig, nullptr, &previous) != 0) return;  // reserved by the C library
  if (keepIgnored && previous.sa_handler == SIG_IGN) return;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  // Every other signal is blocked while a handler runs, so a restore is never interrupted halfway.
  sigfillset(&sa.sa_mask);
  if (sigaction(sig, &sa, nullptr) != 0) return;
  gPrevious[sig] = previous;
  gTaken[sig] = true;
}

}  // namespace

void InstallSignalHandlers(const termios& saved) {
  gSaved = saved;
  // The pipe is made once; a later install reuses it.
  if (gWake[0] < 0 && pipe(gWake) == 0) {
    for (int fd : gWake) {
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
      fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  }
  for (int sig = 1; sig < NSIG; ++sig) {
    if (std::find(std::begin(kNotEnding), std::end(kNotEnding), sig) != std::end(kNotEnding))
      continue;
    bool fault = std::find(std::begin(kFaults), std::end(kFaults), sig) != std::end(kFaults);
    // Faults are taken even when ignored; SA_RESETHAND lets the refaulting instruction meet the
    // default action.
    Take(sig, OnEnd, fault ? SA_RESETHAND : 0, !fault);
  }
  Take(SIGTSTP, OnStop, SA_RESTART, true);
  Take(SIGCONT, OnContinue, SA_RESTART, false);
  Take(SIGWINCH, OnResize, SA_RESTART, false);
}

void SetTerminalReset(std::string_view reset) {
  sigset_t all, old;
  sigfillset(&all);
  // Blocked so no handler sees a half-copied reset.
  sigprocmask(SIG_BLOCK, &all, &old);
  gResetLength = std::min(reset.size(), sizeof gReset);
  std::memcpy(gReset, reset.data(), gResetLength);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

void SetTerminalActive(bool active) {
  gActive = active;
}

int SignalWakeFd() {
  return gWake[0];
}

int TakeSignalEvents() {
  char buf[64];
  // Draining before the exchange means a signal arriving in between leaves only a spare wake,
  // never an unseen event.
  while (gWake[0] >= 0 && read(gWake[0], buf, sizeof buf) > 0) {
  }
  return gEvents.exchange(0);
}

void StopProcess() {
  struct sigaction dfl, mine;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  // Our handler is kept in mine and reinstalled once the process is continued.
  sigaction(SIGTSTP, &dfl, &mine);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &mine, nullptr);
}

void RemoveSignalHandlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!gTaken[sig]) continue;
    sigaction(sig, &gPrevious[sig], nullptr);
    gTaken[sig] = false;
  }
  gActive = 0;
}

}  // namespace forms

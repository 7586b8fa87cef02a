/*
 * Pauses until one key is pressed, but only when stdin is a terminal, so piped runs never block.
 * It briefly turns off canonical mode and echo, so a single key without Enter ends the wait.
 */
#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "forms/terminal/terminal_backend.h"

namespace forms {

void WaitForKeyIfTerminal() {
  if (!isatty(STDIN_FILENO)) return;
  std::fputs("Press a key to continue.", stderr);
  std::fflush(stderr);
  termios saved{};
  bool haveSaved = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (haveSaved) {
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  char c;
  [[maybe_unused]] ssize_t got = read(STDIN_FILENO, &c, 1);
  if (haveSaved) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  std::fputs("\n", stderr);
}

}  // namespace forms

// Counts the bytes a full-screen program writes to its terminal: runs it on a pseudo-terminal
// of the given size and type, waits until it has been quiet for a while, then types each key
// in turn and counts what the program writes in answer.
//
//   pty_bytes TERM COLUMNS ROWS KEY... -- COMMAND ARGUMENT...
//
// A KEY is written with C escapes (\e, \r, \xHH); "-" stands for no key, to count what the
// program writes when it starts. Prints one line "bytes=N" per KEY, in order. Environment:
// PTY_QUIET_MS (default 300), how long the program must be silent for a step to be over.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Unescape(const char* s) {
  std::string out;
  for (; *s; ++s) {
    if (*s != '\\' || s[1] == '\0') {
      out += *s;
      continue;
    }
    char c = *++s;
    if (c == 'e') {
      out += '\033';
    } else if (c == 'r') {
      out += '\r';
    } else if (c == 'n') {
      out += '\n';
    } else if (c == 'x' && s[1] && s[2]) {
      out += static_cast<char>(std::strtol(std::string(s + 1, 2).c_str(), nullptr, 16));
      s += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Reads until the program has written nothing for quietMs (or ten seconds passed).
size_t Drain(int fd, int quietMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  size_t total = 0;
  char buf[65536];
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, quietMs) <= 0) break;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    total += static_cast<size_t>(n);
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  int split = 1;
  while (split < argc && std::strcmp(argv[split], "--") != 0) ++split;
  if (split < 5 || split + 1 >= argc) {
    std::fprintf(stderr, "usage: pty_bytes TERM COLUMNS ROWS KEY... -- COMMAND ARGUMENT...\n");
    return 2;
  }
  const char* term = argv[1];
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(std::atoi(argv[2]));
  ws.ws_row = static_cast<unsigned short>(std::atoi(argv[3]));
  std::vector<std::string> keys;
  for (int i = 4; i < split; ++i)
    keys.push_back(std::strcmp(argv[i], "-") == 0 ? "" : Unescape(argv[i]));
  const char* quiet = std::getenv("PTY_QUIET_MS");
  const int quietMs = quiet ? std::atoi(quiet) : 300;

  int fd = -1;
  pid_t pid = forkpty(&fd, nullptr, nullptr, &ws);
  if (pid < 0) {
    std::perror("pty_bytes: forkpty");
    return 2;
  }
  if (pid == 0) {
    setenv("TERM", term, 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    execvp(argv[split + 1], argv + split + 1);
    std::perror("pty_bytes: exec");
    _exit(127);
  }
  for (const std::string& key : keys) {
    if (!key.empty() && write(fd, key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
      std::perror("pty_bytes: write");
      break;
    }
    std::printf("bytes=%zu\n", Drain(fd, quietMs));
  }
  kill(pid, SIGTERM);
  Drain(fd, 50);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fd);
  return 0;
}

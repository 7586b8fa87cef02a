// Runs a command several times and reports its best wall time and its peak memory.
//
//   measure <runs> <command> [<argument>...]
//
// Prints best_ms=<float> (the fastest run), peak_kb=<int> (the largest resident size of any
// run) and status=<int> (the exit status of the last run). The command's own output goes to
// /dev/null.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measure <runs> <command> [<argument>...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  double best = -1;
  long peak = 0;
  int status = -1;
  for (int r = 0; r < runs; ++r) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execvp(argv[2], argv + 2);
      _exit(127);
    }
    int wstatus = 0;
    rusage usage{};
    if (wait4(pid, &wstatus, 0, &usage) < 0) return 2;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (best < 0 || ms < best) best = ms;
    if (usage.ru_maxrss > peak) peak = usage.ru_maxrss;
    status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  }
  std::printf("best_ms=%.1f\npeak_kb=%ld\nstatus=%d\n", best, peak, status);
  return 0;
}

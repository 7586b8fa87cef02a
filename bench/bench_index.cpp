// Times indexing a help file and showing topics from it, on the in-memory screen.
//
//   bench_index <dir>/ <last-topic-name>
//
// Prints on standard output (the contract of bench/run.sh, which ignores the other lines):
//   topics=<int>            the number of topics indexed
//   index_ms=<float>        register <dir>/Vantrel.HLP and show "Contents"
//   last_ms=<float>         show the last topic: best of kLastRuns calls
//   last_first_ms=<float>   the first of those calls
//   peak_kb=<int>           peak resident memory of the process
// Exits with 1, and says why on standard error, when a step did not do what it should.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/help.h"
#include "forms/core/application.h"
#include "forms/terminal/memory_backend.h"
#include "window/help_main_form.h"

namespace {

constexpr int kLastRuns = 20;

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_index: %s\n", what.c_str());
  for (const forms::MessageRecord& m : forms::App().Messages())
    std::fprintf(stderr, "  message box: %s\n", m.text.c_str());
  std::exit(1);
}

// Fails unless name is the topic on display: last in the history (as written in the file)
// and in the caption (as passed).
void CheckShown(const std::string& name) {
  const engine::HelpState& s = engine::State();
  if (s.HistoryCount < 1 || !engine::SameName(s.History.at(s.HistoryCount), name))
    Fail("the topic '" + name + "' is not the last one in the history");
  if (window::frmHelpMain().Caption() != "Help: " + name)
    Fail("the caption reads '" + window::frmHelpMain().Caption() + "', not 'Help: " + name + "'");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_index <dir>/ <last-topic-name>\n");
    return 2;
  }
  const std::string dir = argv[1];
  const std::string lastTopic = argv[2];

  forms::App().SetBackend(std::make_unique<forms::MemoryBackend>(80, 25));

  const Clock::time_point start = Clock::now();
  int16_t registered = engine::kFalse;
  engine::HelpRegister(dir + "Vantrel.HLP", registered);
  if (registered) engine::HelpShowTopic("Contents");
  const double indexMs = MsSince(start);
  if (!registered) Fail("registering " + dir + "Vantrel.HLP failed");
  CheckShown("Contents");
  const size_t topics = engine::State().TopicNames.size() - 1;

  double firstMs = 0, bestMs = 0;
  for (int run = 0; run < kLastRuns; ++run) {
    const Clock::time_point t = Clock::now();
    engine::HelpShowTopic(lastTopic);
    const double ms = MsSince(t);
    if (run == 0) {
      CheckShown(lastTopic);
      firstMs = bestMs = ms;
    }
    bestMs = std::min(bestMs, ms);
  }
  CheckShown(lastTopic);
  if (!forms::App().Messages().empty()) Fail("a message box was shown");

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("topics=%zu\n", topics);
  std::printf("index_ms=%.3f\n", indexMs);
  std::printf("last_ms=%.4f\n", bestMs);
  std::printf("last_first_ms=%.4f\n", firstMs);
  std::printf("peak_kb=%ld\n", usage.ru_maxrss);
  return 0;
}

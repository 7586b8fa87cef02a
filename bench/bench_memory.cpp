// Peak memory for showing one topic and copying it whole, on the in-memory screen.
//
//   bench_memory <dir>/ <topic-name>
//
// Prints on standard output:
//   topic_bytes=<int>     the size of the topic's text (its lines, each with one line end)
//   show_ms=<float>       register <dir>/Vantrel.HLP and show the topic
//   show_peak_kb=<int>    peak resident memory after showing it
//   copy_peak_kb=<int>    peak resident memory after Copy... and Enter (or the refusal)
//   copied=<0|1>          whether the clipboard received the topic
// Exits with 1, and says why on standard error, when the topic could not be shown.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/help.h"
#include "forms/core/application.h"
#include "forms/terminal/memory_backend.h"
#include "window/help_main_form.h"

namespace {

long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_memory <dir>/ <topic-name>\n");
    return 2;
  }
  const std::string dir = argv[1], topic = argv[2];
  auto backend = std::make_unique<forms::MemoryBackend>(80, 25);
  forms::MemoryBackend& screen = *backend;
  forms::App().SetBackend(std::move(backend));

  const auto start = std::chrono::steady_clock::now();
  int16_t registered = engine::kFalse;
  engine::HelpRegister(dir + "Vantrel.HLP", registered);
  if (registered) engine::HelpShowTopic(topic);
  const double showMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const engine::HelpState& s = engine::State();
  if (!registered || s.HistoryCount < 1 || !engine::SameName(s.History[s.HistoryCount], topic)) {
    std::fprintf(stderr, "bench_memory: the topic '%s' was not shown\n", topic.c_str());
    return 1;
  }
  size_t bytes = 0;
  for (int i = 1; i <= engine::UpperBound(s.TopicLines); ++i) bytes += s.TopicLines[i].size() + 1;
  const long showPeak = PeakKb();

  screen.clipboardCapacity = 525 * 1024;  // what an OSC 52 terminal takes
  screen.onIdle = [&screen, done = false]() mutable {
    if (!done) screen.Key(forms::key::Enter, '\r');
    done = true;
  };
  window::ShowCopyBox();
  std::printf("topic_bytes=%zu\n", bytes);
  std::printf("show_ms=%.1f\n", showMs);
  std::printf("show_peak_kb=%ld\n", showPeak);
  std::printf("copy_peak_kb=%ld\n", PeakKb());
  std::printf("copied=%d\n", forms::App().ClipboardText().size() == bytes ? 1 : 0);
  return 0;
}

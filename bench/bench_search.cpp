// Times Search... on a help file of 32767 topics: from the call of HelpSearch until the
// dialog, its sorted list filled, has been drawn and waits for input.
//
//   bench_search [<dir/>]
//
// Without an argument it writes a help file of 32767 topics whose names come in a scrambled
// order into a temporary directory. Prints search_ms=<float> (best of 5) and topics=<int>.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "dialog/help_utils_form.h"
#include "engine/help.h"
#include "forms/core/application.h"
#include "forms/files/file_services.h"
#include "forms/terminal/memory_backend.h"

namespace {

constexpr int kTopics = 32767;
constexpr int kRuns = 5;

// Contents, then "Topic 00001" .. in an order that a multiplicative step scrambles.
void WriteHelpFile(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << ".TOPIC:\r\nContents\r\nThe first topic.\r\n";
  char name[32];
  for (long i = 1; i < kTopics; ++i) {
    long n = 1 + (i * 7919) % (kTopics - 1);
    std::snprintf(name, sizeof name, "Topic %05ld", n);
    out << ".TOPIC:\r\n" << name << "\r\nBody of " << name << ".\r\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  std::string made;
  if (argc > 1) {
    dir = argv[1];
  } else {
    char tmpl[] = "/tmp/vantrel-bench-search-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    made = tmpl;
    dir = made + "/";
    WriteHelpFile(dir + "Vantrel.HLP");
  }

  auto backend = std::make_unique<forms::MemoryBackend>(80, 25);
  forms::MemoryBackend* screen = backend.get();
  forms::App().SetBackend(std::move(backend));
  engine::HelpStartup(dir);
  if (engine::State().HelpFileNum == 0) {
    std::fprintf(stderr, "bench_search: no help file in %s\n", dir.c_str());
    return 1;
  }

  using Clock = std::chrono::steady_clock;
  double best = 1e300;
  int listed = 0;
  for (int run = 0; run < kRuns; ++run) {
    Clock::time_point start, shown;
    bool waiting = false;
    // The first wait for input comes right after the first paint of the dialog; giving no
    // input then cancels it.
    screen->onIdle = [&] {
      if (waiting) return;
      waiting = true;
      shown = Clock::now();
      listed = dialog::frmHelpUtils().lstSearch.ListCount();
    };
    start = Clock::now();
    engine::HelpSearch();
    best = std::min(best, std::chrono::duration<double, std::milli>(shown - start).count());
  }
  std::printf("search_ms=%.2f\ntopics=%d\n", best, listed);

  forms::App().Reset();
  forms::CloseAll();
  if (!made.empty()) std::filesystem::remove_all(made);
  return listed == engine::UpperBound(engine::State().TopicNames) ? 0 : 1;
}

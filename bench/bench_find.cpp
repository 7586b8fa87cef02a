// Times the Find dialog on a help file: from the click on Find until the first hits are listed
// on the screen, and until the whole search is done.
//
//   bench_find <dir/> <words>
//
// Opens <dir/>Vantrel.HLP as the viewer does, on an in-memory screen of 80 x 25, shows the
// Find dialog with the words in its box and clicks Find, kRuns times. Prints (best of the runs)
//   first_ms=<float>   until a screen shows the dialog's list holding a hit
//   all_ms=<float>     until the search is done and the list complete
//   hits=<int>         the hits listed (1000 at most)
// Exits with 1, saying why on standard error, when the file cannot be opened or nothing is found.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "dialog/find_form.h"
#include "engine/help.h"
#include "forms/core/application.h"
#include "forms/core/backend.h"

namespace {

constexpr int kRuns = 5;

using Clock = std::chrono::steady_clock;

// A screen that notes when it was first shown a list holding a hit.
class TimingScreen final : public forms::Backend {
 public:
  int Width() const override { return 80; }
  int Height() const override { return 25; }
  void WriteRun(int, int, const forms::Cell*, int) override {}
  // A frame is complete: the screen now shows what the list holds.
  void EndFrame() override {
    if (!firstHits && dialog::FindLoaded() && dialog::frmFind().lstHits.ListCount() > 0)
      firstHits = Clock::now();
  }
  std::optional<forms::InputEvent> NextInput() override { return std::nullopt; }
  size_t ClipboardCapacity() const override { return 0; }
  void SetClipboard(const std::string&) override {}

  std::optional<Clock::time_point> firstHits;
};

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_find <dir/> <words>\n");
    return 2;
  }
  auto backend = std::make_unique<TimingScreen>();
  TimingScreen* screen = backend.get();
  forms::App().SetBackend(std::move(backend));
  engine::HelpStartup(argv[1]);
  if (engine::State().HelpFileNum == 0) {
    std::fprintf(stderr, "bench_find: no help file in %s\n", argv[1]);
    return 1;
  }
  double bestFirst = 1e300, bestAll = 1e300;
  int hits = 0;
  for (int run = 0; run < kRuns; ++run) {
    dialog::FindForm& form = dialog::frmFind();
    form.txtFindWords.SetText(argv[2]);
    form.Show();
    forms::App().Repaint();
    screen->firstHits.reset();
    const Clock::time_point start = Clock::now();
    dialog::FindClick();
    const Clock::time_point done = Clock::now();
    hits = form.lstHits.ListCount();
    if (!screen->firstHits) {
      std::fprintf(stderr, "bench_find: no hit for \"%s\" was shown\n", argv[2]);
      return 1;
    }
    bestFirst = std::min(bestFirst, Ms(start, *screen->firstHits));
    bestAll = std::min(bestAll, Ms(start, done));
    forms::App().Unload(form);
  }
  std::printf("first_ms=%.2f\nall_ms=%.2f\nhits=%d\n", bestFirst, bestAll, hits);
  return 0;
}

#include "forms/terminal/terminal_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/core/backend.h"
#include "forms/core/presenter.h"
#include "terminfo_samples.h"
#include "vt_screen.h"

namespace {

using forms::Cell;
using testing_support::VtScreen;

// The real terminal path minus the system calls: presenter, writer, and a terminal in memory
// reading the bytes.
class EmulatedTerminal final : public forms::Backend {
 public:
  // deferredWrap: how the terminal really wraps, whatever the entry says (tmux defers the
  // wrap after the last column under any TERM).
  EmulatedTerminal(const forms::Terminfo& entry, int width, int height, bool deferredWrap)
      : writer(entry), entry_(entry), deferredWrap_(deferredWrap) {
    Resize(width, height);
  }
  void Resize(int width, int height) {
    width_ = width, height_ = height;
    writer.SetSize(width, height);
    vt.emplace(width, height, entry_.Flag("am"), deferredWrap_, entry_.Flag("bce"));
    lost_ = true;
  }
  // The program was away: the terminal kept its screen, but the writer knows nothing.
  void Resume() {
    writer.Forget();
    lost_ = true;
  }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool TakeScreenLost() override { return std::exchange(lost_, false); }
  bool Clear(int bg, Cell& cleared) override { return writer.Clear(bg, cleared); }
  bool ScrollRows(int top, int bottom, int n, int bg, Cell& vacated) override {
    bool done = writer.ScrollRows(top, bottom, n, bg, vacated);
    scrolls += done;
    return done;
  }
  void WriteRun(int x, int y, const Cell* cells, int count) override {
    writer.WriteRun(x, y, cells, count);
  }
  void EndFrame() override {
    std::string out = writer.TakeOutput();
    bytes += out.size();
    vt->Write(out);
  }
  bool BlanksIgnoreForeground() const override { return true; }
  std::optional<forms::InputEvent> NextInput() override { return std::nullopt; }
  size_t ClipboardCapacity() const override { return 0; }
  void SetClipboard(const std::string&) override {}

  forms::TerminalWriter writer;
  std::optional<VtScreen> vt;
  size_t bytes = 0;
  int scrolls = 0;

 private:
  const forms::Terminfo& entry_;
  bool deferredWrap_;
  int width_ = 0, height_ = 0;
  bool lost_ = true;
};

// How a terminal of this entry must show the cell: PC colours as terminal colours (blue and
// red swapped), bright foregrounds as bold with eight colours, reverse video without colours.
VtScreen::Look Expected(const forms::Terminfo& entry, const Cell& c) {
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  VtScreen::Look look;
  look.ch = c.ch;
  int colours = entry.Has("setaf") ? entry.Number("colors", 0) : 0;
  int fg = kAnsi[c.fg & 7] | (c.fg & 8), bg = kAnsi[c.bg & 7] | (c.bg & 8);
  if (colours >= 16) {
    look.fg = fg, look.bg = bg;
  } else if (colours >= 8) {
    look.fg = fg & 7, look.bg = bg & 7, look.bold = fg & 8;
  } else {
    look.reverse = c.bg != 0;
  }
  return look;
}

// The first cell where the emulated screen differs from the grid, or "".
std::string Mismatch(const forms::Terminfo& entry, const forms::Grid& grid, const VtScreen& vt) {
  const bool cornerKept = entry.Flag("am") && !entry.Flag("xenl") && !entry.Has("rmam");
  for (int y = 0; y < grid.Height(); ++y)
    for (int x = 0; x < grid.Width(); ++x) {
      if (cornerKept && x == grid.Width() - 1 && y == grid.Height() - 1) continue;
      VtScreen::Look want = Expected(entry, grid.At(x, y)), got = vt.At(x, y);
      bool blank = want.ch == U' ';
      if (got.ch != want.ch || got.bg != want.bg || got.reverse != want.reverse ||
          (!blank && (got.fg != want.fg || got.bold != want.bold)))
        return "cell " + std::to_string(x) + "," + std::to_string(y) + ": shows U+" +
               std::to_string(got.ch) + " fg " + std::to_string(got.fg) + " bg " +
               std::to_string(got.bg) + ", wanted U+" + std::to_string(want.ch) + " fg " +
               std::to_string(want.fg) + " bg " + std::to_string(want.bg);
    }
  return {};
}

// Every sample entry on a terminal that wraps as it says; one without xenl also on one that
// defers the wrap all the same.
std::vector<std::pair<const testing_support::Sample*, bool>> Setups() {
  std::vector<std::pair<const testing_support::Sample*, bool>> out;
  for (const auto& sample : testing_support::TerminfoSamples()) {
    out.emplace_back(&sample, sample.entry.Flag("xenl"));
    if (!sample.entry.Flag("xenl")) out.emplace_back(&sample, true);
  }
  return out;
}

// Frames of the kinds a help viewer makes: text, rows moved up or down, blank and repeated
// runs, box drawing, bright colours, resizes and returns from a suspend.
TEST(TerminalWriterTest, EveryTerminalShowsExactlyTheGrid) {
  const char32_t kGlyphs[] = {U'a', U'Z', U'7', U' ', U' ', U' ',
                              U'│', U'─', U'░', U'▲', U'█', U'é'};
  const int kColours[] = {0, 1, 3, 4, 7, 8, 14, 15};
  for (const auto& [sample, deferredWrap] : Setups()) {
    const forms::Terminfo& entry = sample->entry;
    uint32_t seed = 99;
    auto rnd = [&](int n) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    int w = 40, h = 12;
    EmulatedTerminal terminal(entry, w, h, deferredWrap);
    forms::Presenter presenter;
    forms::Grid grid(w, h);
    for (int frame = 0; frame < 300; ++frame) {
      int op = rnd(10);
      if (op == 0 && frame % 50 == 49) {
        w = 30 + rnd(30), h = 8 + rnd(10);
        grid.Resize(w, h);
        terminal.Resize(w, h);
      } else if (op == 1 && frame % 20 == 19) {
        terminal.Resume();
      } else if (op <= 4) {
        // Rows [top, bottom) move by n, as when a text area scrolls; the rest is new text.
        int top = rnd(h / 2), bottom = top + 3 + rnd(h - top - 2), n = 1 + rnd(3);
        bottom = std::min(bottom, h);
        if (rnd(2)) n = -n;
        forms::Grid old = grid;
        for (int y = top; y < bottom; ++y)
          for (int x = 1; x < w - 1; ++x) {
            int from = y + n;
            if (from >= top && from < bottom) {
              const Cell& c = old.At(x, from);
              grid.Put(x, y, c.ch, c.fg, c.bg);
            } else {
              grid.Put(x, y, kGlyphs[rnd(12)], kColours[rnd(8)], 7);
            }
          }
      } else if (op <= 6) {
        forms::Rect r{rnd(w), rnd(h), 0, 0};
        r.right = r.left + 1 + rnd(w), r.bottom = r.top + 1 + rnd(3);
        grid.Fill(r, rnd(3) ? U' ' : kGlyphs[rnd(12)], kColours[rnd(8)], kColours[rnd(8)]);
      } else {
        for (int i = rnd(30); i >= 0; --i)
          grid.Put(rnd(w), rnd(h), kGlyphs[rnd(12)], kColours[rnd(8)], kColours[rnd(8)]);
      }
      presenter.Present(grid, terminal);
      ASSERT_EQ(Mismatch(entry, grid, *terminal.vt), "")
          << entry.name << (deferredWrap ? " (deferred wrap)" : "") << ", frame " << frame;
    }
    EXPECT_EQ(terminal.vt->Unknown(), std::vector<std::string>{}) << entry.name;
    if (terminal.writer.CanScroll()) {
      EXPECT_GT(terminal.scrolls, 0) << entry.name;
    }
  }
}

// A glyph that is not one visible column never reaches the terminal as it is.
TEST(TerminalWriterTest, ControlAndWideCharactersBecomeReplacements) {
  const forms::Terminfo& entry = testing_support::SampleTerminfo("xterm-256color");
  forms::TerminalWriter writer(entry);
  writer.singleWidth = [](char32_t ch) { return ch != U'漢'; };
  writer.SetSize(10, 2);
  const Cell cells[] = {
      {U'\x1b', 7, 0}, {U'\x9b', 7, 0}, {U'漢', 7, 0}, {0xD800, 7, 0}, {0x110000, 7, 0}};
  writer.WriteRun(0, 0, cells, 5);
  std::string out = writer.TakeOutput();
  VtScreen vt(10, 2, true, true, true);
  vt.Write(out);
  for (int x = 0; x < 5; ++x) EXPECT_EQ(vt.At(x, 0).ch, U'\uFFFD') << x;
  EXPECT_EQ(out.find('\x9b'), std::string::npos);
  EXPECT_EQ(out.find("\xc2\x9b"), std::string::npos);
}

}  // namespace

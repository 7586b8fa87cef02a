#include "forms/core/presenter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/core/application.h"
#include "forms/core/code_page.h"
#include "forms/core/picture_box.h"
#include "forms/terminal/memory_backend.h"
#include "support/screen_fixture.h"

namespace {

using forms::Cell;

// A backend that writes down what it is asked to do, one line a call, and keeps the screen
// those calls make.
class RecordingBackend final : public forms::Backend {
 public:
  RecordingBackend(int width, int height, bool canScroll)
      : screen(width, height), canScroll_(canScroll) {}
  int Width() const override { return screen.Width(); }
  int Height() const override { return screen.Height(); }
  bool TakeScreenLost() override { return std::exchange(lost, false); }
  bool Clear(int bg, Cell& cleared) override {
    calls.push_back("clear " + std::to_string(bg));
    cleared = Cell{U' ', 0, static_cast<uint8_t>(bg)};
    screen.Fill({0, 0, Width(), Height()}, U' ', 0, bg);
    return true;
  }
  bool ScrollRows(int top, int bottom, int n, int bg, Cell& vacated) override {
    if (!canScroll_) return false;
    calls.push_back("scroll " + std::to_string(top) + ".." + std::to_string(bottom) + " by " +
                    std::to_string(n));
    vacated = Cell{U' ', 0, static_cast<uint8_t>(bg)};
    forms::Grid old = screen;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < Width(); ++x) {
        int from = y + n;
        const Cell& c = from >= top && from < bottom ? old.At(x, from) : vacated;
        screen.Put(x, y, c.ch, c.fg, c.bg);
      }
    return true;
  }
  void WriteRun(int x, int y, const Cell* cells, int count) override {
    std::string text;
    for (int i = 0; i < count; ++i) {
      forms::AppendUtf8(text, cells[i].ch);
      screen.Put(x + i, y, cells[i].ch, cells[i].fg, cells[i].bg);
    }
    calls.push_back("run " + std::to_string(x) + "," + std::to_string(y) + " \"" + text + "\"");
  }
  void EndFrame() override { calls.push_back("end"); }
  std::optional<forms::InputEvent> NextInput() override { return std::nullopt; }
  size_t ClipboardCapacity() const override { return 0; }
  void SetClipboard(const std::string&) override {}

  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

  forms::Grid screen;
  std::vector<std::string> calls;
  bool lost = true;

 private:
  bool canScroll_;
};

void PutText(forms::Grid& g, int x, int y, const std::string& text) {
  for (char c : text) g.Put(x++, y, static_cast<unsigned char>(c), 0, 7);
}

using Calls = std::vector<std::string>;

TEST(PresenterTest, WritesOnlyWhatChangedAsRuns) {
  RecordingBackend backend(12, 3, true);
  forms::Presenter presenter;
  forms::Grid grid(12, 3);
  grid.Fill({0, 0, 12, 3}, U' ', 0, 7);
  PutText(grid, 0, 1, "hello");
  presenter.Present(grid, backend);
  // A lost screen is cleared in the commonest background, then every other cell written.
  EXPECT_EQ(backend.TakeCalls(), (Calls{"clear 7", "run 0,1 \"hello\"", "end"}));

  presenter.Present(grid, backend);
  EXPECT_EQ(backend.TakeCalls(), (Calls{"end"}));

  // Changes three cells apart are one run; further apart, two.
  PutText(grid, 0, 0, "a");
  PutText(grid, 4, 0, "b");
  PutText(grid, 0, 2, "c");
  PutText(grid, 9, 2, "d");
  PutText(grid, 1, 1, "e");  // the same as before: no run
  presenter.Present(grid, backend);
  EXPECT_EQ(backend.TakeCalls(),
            (Calls{"run 0,0 \"a   b\"", "run 0,2 \"c\"", "run 9,2 \"d\"", "end"}));

  // Only damaged ranges are visited: a cell changed behind the grid's back stays unwritten.
  grid.At(11, 0).ch = U'x';
  grid.ClearDamage();
  presenter.Present(grid, backend);
  EXPECT_EQ(backend.TakeCalls(), (Calls{"end"}));
  EXPECT_EQ(backend.screen.At(11, 0).ch, U' ');
}

// Line n of a text: a row of one letter, so that no two nearby lines have a cell in common.
std::string Line(int n) {
  return std::string(18, static_cast<char>('a' + n % 26));
}

TEST(PresenterTest, MovedRowsAreScrolledNotRewritten) {
  const int w = 20, h = 8;
  auto page = [&](forms::Grid& g, int first) {
    g.Fill({0, 0, w, h}, U' ', 0, 7);
    PutText(g, 0, 0, "TITLE");
    for (int y = 1; y < h - 1; ++y) PutText(g, 0, y, Line(first + y));
    PutText(g, 0, h - 1, "STATUS");
  };
  for (bool canScroll : {true, false}) {
    RecordingBackend backend(w, h, canScroll);
    forms::Presenter presenter;
    forms::Grid grid(w, h);
    page(grid, 10);
    presenter.Present(grid, backend);
    backend.TakeCalls();
    page(grid, 11);  // one line down
    presenter.Present(grid, backend);
    Calls down = backend.TakeCalls();
    page(grid, 9);  // two lines up
    presenter.Present(grid, backend);
    Calls up = backend.TakeCalls();
    if (canScroll) {
      EXPECT_EQ(down, (Calls{"scroll 1..7 by 1", "run 0,6 \"" + Line(17) + "\"", "end"}));
      EXPECT_EQ(up, (Calls{"scroll 1..7 by -2", "run 0,1 \"" + Line(10) + "\"",
                           "run 0,2 \"" + Line(11) + "\"", "end"}));
    } else {
      EXPECT_EQ(down.size(), 7u);  // six rows rewritten in their changed cells
    }
    EXPECT_EQ(backend.screen, grid);
  }
}

TEST(PresenterTest, LostScreenIsWrittenWhole) {
  RecordingBackend backend(4, 2, true);
  forms::Presenter presenter;
  forms::Grid grid(4, 2);
  grid.Fill({0, 0, 4, 2}, U'x', 1, 2);
  presenter.Present(grid, backend);
  EXPECT_EQ(backend.TakeCalls(), (Calls{"clear 0", "run 0,0 \"xxxx\"", "run 0,1 \"xxxx\"", "end"}));
  backend.lost = true;  // a resume: the terminal's contents are unknown
  presenter.Present(grid, backend);
  EXPECT_EQ(backend.TakeCalls().size(), 4u);
  EXPECT_EQ(backend.screen, grid);
}

// A picture box whose key handler repaints at once and then sets the focus where it already
// is, as the help window's scroll handler does.
class RefreshForm final : public forms::Form {
 public:
  RefreshForm() : forms::Form("frmRefresh", 0, 0, 20, 6), pct(Add<forms::PictureBox>("pct")) {
    pct.Move(0, 0, 18, 4);
    pct.KeyUp = [this](int, int) {
      pct.Print("x");
      pct.Refresh();
      pct.SetFocus();
    };
  }
  forms::PictureBox& pct;
};

class PaintTest : public testing_support::ScreenFixture {};

TEST_F(PaintTest, OneKeyPressPaintsOnce) {
  auto& form = ShowForm<RefreshForm>();
  form.pct.SetFocus();
  forms::App().Repaint();
  int before = screen->Frames();
  screen->Key(forms::key::Down);
  forms::App().Run();
  EXPECT_EQ(screen->Frames() - before, 1);
  EXPECT_EQ(screen->Screen().At(1, 1).ch, U'x');
}

}  // namespace

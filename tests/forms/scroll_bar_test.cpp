#include "forms/core/scroll_bar.h"

#include <gtest/gtest.h>

#include "forms/core/application.h"
#include "forms/core/error.h"
#include "forms/terminal/memory_backend.h"
#include "support/screen_fixture.h"

namespace {

class BarForm final : public forms::Form {
 public:
  BarForm() : forms::Form("frmBar", 0, 0, 20, 12), bar(Add<forms::VScrollBar>("vsc")) {
    bar.Move(19, 0, 1, 10);  // right of the 18-column interior: stands in the border
    bar.Change = [this] { changes.push_back(bar.Value()); };
  }
  forms::VScrollBar& bar;
  std::vector<int> changes;
};

class ScrollBarTest : public testing_support::ScreenFixture {
 protected:
  void SetUp() override {
    UseScreen(40, 20);
    form = &ShowForm<BarForm>();
  }
  BarForm* form;
};

TEST_F(ScrollBarTest, ChangeOnEveryNewValueAndOutOfRangeIsAnError) {
  auto& bar = form->bar;
  bar.SetMax(50);
  bar.SetValue(30);
  bar.SetValue(30);  // the same value: no event
  bar.SetMax(20);    // forces the value into range
  bar.SetMin(25);    // Min above Max: the range is 20..25, 20 stays
  EXPECT_EQ(form->changes, (std::vector<int>{30, 20}));
  EXPECT_THROW(bar.SetValue(26), forms::Error);
  EXPECT_THROW(bar.SetValue(19), forms::Error);
  EXPECT_THROW(bar.SetMax(40000), forms::Error);
  EXPECT_EQ(bar.Value(), 20);
}

// The bar stands in the right border over the interior's rows: arrows at rows 1 and 10.
TEST_F(ScrollBarTest, MouseOnArrowsPagesAndThumb) {
  auto& bar = form->bar;
  bar.SetMin(1);
  bar.SetMax(100);
  bar.SetValue(1);
  bar.SetPageStep(20);
  forms::App().Repaint();
  EXPECT_EQ(screen->Screen().At(19, 1).ch, U'▲');
  EXPECT_EQ(screen->Screen().At(19, 2).ch, U'█');
  EXPECT_EQ(screen->Screen().At(19, 10).ch, U'▼');
  EXPECT_EQ(screen->Screen().At(19, 11).ch, U'┘');

  struct Step {
    int y;
    int expect;
  } steps[] = {{10, 2}, {10, 3}, {1, 2}, {1, 1}, {1, 1}, {9, 21}, {9, 41}, {2, 21}};
  for (auto& s : steps) {
    screen->Click(19, s.y);
    forms::App().Run();
    EXPECT_EQ(bar.Value(), s.expect) << "click at row " << s.y;
  }
  // Drag the thumb to the bottom of the track, then past it.
  forms::App().Repaint();
  int thumb = 0;
  for (int y = 2; y <= 9; ++y)
    if (screen->Screen().At(19, y).ch == U'█') thumb = y;
  ASSERT_NE(thumb, 0);
  screen->Push(forms::InputEvent::Press(19, thumb));
  screen->Push(forms::InputEvent::Move(19, 9));
  screen->Push(forms::InputEvent::Move(19, 15));
  screen->Push(forms::InputEvent::Release(19, 15));
  forms::App().Run();
  EXPECT_EQ(bar.Value(), 100);
  screen->Push(forms::InputEvent::Mouse(forms::InputKind::WheelUp, 0, 5, 5));
  forms::App().Run();
  EXPECT_EQ(bar.Value(), 97);
}

}  // namespace

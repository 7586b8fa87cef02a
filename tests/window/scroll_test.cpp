#include <cstdio>
#include <string>
#include <vector>

#include "support/help_fixture.h"

namespace {

using testing_support::HelpFixture;
using testing_support::HelpText;

// "Line 07": the text every line of the long topic starts with.
std::string LineText(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Line %02d", i);
  return buf;
}

class ScrollTest : public HelpFixture {
 protected:
  // Contents: 60 lines (Max 41, PageStep 20); Short: 3 lines (Max 1); Other: a target.
  void StartTopics(const std::vector<std::string>& extraContents = {}) {
    std::string bytes = HelpText({".TOPIC:", "Contents"});
    for (int i = 1; i <= 60; ++i) {
      std::string line = LineText(i);
      if (i <= static_cast<int>(extraContents.size())) line = extraContents[i - 1];
      bytes += HelpText({line});
    }
    bytes += HelpText({".TOPIC:", "Short", "one", "two", "three", ".TOPIC:", "Other", "x"});
    Start(bytes);
  }
  forms::VScrollBar& Bar() { return window::frmHelpMain().vscHelp; }
  forms::PictureBox& Pct() { return window::frmHelpMain().pctBackground; }
  // The picture shows the topic from line top: rows 0 and 19 hold lines top and top + 19.
  void ExpectView(int top) {
    EXPECT_EQ(engine::State().TopLine, top);
    EXPECT_EQ(Bar().Value(), top);
    EXPECT_EQ(TextRow(0).substr(0, 7), LineText(top));
    EXPECT_EQ(TextRow(19).substr(0, 7), LineText(top + 19));
  }
  bool Highlighted(int row, int cell, int length) {
    for (int x = cell; x < cell + length; ++x)
      if (Pct().At(x, row).fg != engine::State().LinkColor) return false;
    return true;
  }
};

TEST_F(ScrollTest, KeysMoveTheViewOnlyThroughTheScrollBar) {
  using namespace forms::key;
  const int ctrl = forms::shift::Ctrl, shiftKey = forms::shift::Shift;
  struct Case {
    int from, keyCode, shift, to;
  } cases[] = {
      {1, Up, 0, 1},
      {2, Up, 0, 1},
      {41, Down, 0, 41},
      {40, Down, 0, 41},
      {5, PageUp, 0, 1},
      {30, PageUp, 0, 10},
      {1, PageUp, 0, 1},
      {1, PageDown, 0, 21},
      {30, PageDown, 0, 41},
      {41, PageDown, 0, 41},
      {30, Home, ctrl, 1},
      {30, Home, ctrl | shiftKey, 1},
      {5, End, ctrl, 41},
      {5, End, ctrl | forms::shift::Alt, 41},
      {30, Home, 0, 30},
      {30, End, 0, 30},
      {30, Home, shiftKey, 30},
      {30, End, shiftKey, 30},
      {30, Left, 0, 30},
      {30, Right, 0, 30},
      {30, Left, ctrl, 30},
  };
  StartTopics();
  ASSERT_EQ(Bar().Max(), 41);
  ASSERT_EQ(Bar().PageStep(), 20);
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from) + " key " + std::to_string(c.keyCode) +
                 " shift " + std::to_string(c.shift));
    Bar().SetValue(c.from);
    Mark();
    screen->Key(c.keyCode, 0, c.shift);
    Run();
    ExpectView(c.to);
    EXPECT_EQ(Marked(), c.to == c.from) << "a key that leaves the value must not redraw";
  }
  // Ctrl+End puts the topic's last line on the bottom row.
  Bar().SetValue(1);
  screen->Key(End, 0, ctrl);
  Run();
  EXPECT_EQ(TextRow(19).substr(0, 7), "Line 60");
}

TEST_F(ScrollTest, TopicThatFitsNeverMoves) {
  using namespace forms::key;
  StartTopics();
  engine::HelpShowTopic("Short");
  ASSERT_EQ(Bar().Max(), 1);
  for (int code : {Down, PageDown, End, Up, PageUp, Home}) {
    screen->Key(code, 0, forms::shift::Ctrl);
    screen->Key(code, 0, 0);
  }
  Run();
  EXPECT_EQ(Bar().Value(), 1);
  EXPECT_EQ(engine::State().TopLine, 1);
  EXPECT_EQ(TextRow(0).substr(0, 3), "one");
  EXPECT_TRUE(Messages().empty());
}

// Mouse input on screen cells; the bar stands in column 79, arrows in rows 4 and 23, and
// its 18-cell track (rows 5..22) puts the thumb of value v at row 5 + (v - 1) * 17 / 40.
TEST_F(ScrollTest, ScrollBarAndWheelRedrawAndGiveTheFocusBack) {
  using forms::InputKind;
  struct Case {
    const char* what;
    int from;
    char action;  // C click at (x, y), D drag the thumb from row 5 to row y, W/U wheel down/up
    int x, y;
    int to;
  } cases[] = {
      {"up arrow", 10, 'C', 79, 4, 9},
      {"down arrow", 10, 'C', 79, 23, 11},
      {"track above the thumb", 30, 'C', 79, 6, 10},
      {"track below the thumb", 1, 'C', 79, 20, 21},
      {"thumb dragged", 1, 'D', 79, 14, 23},  // the first value whose thumb is on row 14
      {"thumb dragged past the end", 1, 'D', 79, 24, 41},
      {"wheel down over the text", 1, 'W', 40, 10, 4},
      {"wheel up over the text", 10, 'U', 40, 10, 7},
      {"wheel up at the top", 2, 'U', 1, 4, 1},
      {"wheel over the bar", 38, 'W', 79, 10, 41},
  };
  StartTopics();
  auto& form = window::frmHelpMain();
  auto push = [&](InputKind kind, int x, int y) {
    screen->Push(forms::InputEvent::Mouse(kind, forms::button::Left, x, y));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bar().SetValue(c.from);
    form.SetActiveControl(nullptr);
    Mark();
    if (c.action == 'C') {
      push(InputKind::MouseDown, c.x, c.y);
      push(InputKind::MouseUp, c.x, c.y);
    } else if (c.action == 'D') {
      push(InputKind::MouseDown, c.x, 5);
      push(InputKind::MouseMove, c.x, c.y);
      push(InputKind::MouseUp, c.x, c.y);
    } else {
      push(c.action == 'W' ? InputKind::WheelDown : InputKind::WheelUp, c.x, c.y);
    }
    Run();
    ExpectView(c.to);
    EXPECT_FALSE(Marked());
    EXPECT_TRUE(Pct().HasFocus());
  }
  // Two notches, two steps of three lines.
  Bar().SetValue(1);
  push(InputKind::WheelDown, 5, 5);
  push(InputKind::WheelDown, 5, 5);
  Run();
  ExpectView(7);
}

TEST_F(ScrollTest, SelectionSurvivesScrolling) {
  // Line 3 holds a cross-reference: cells 4..8 of its row.
  StartTopics({"Line 01", "Line 02", "see {Other} here"});
  screen->Key(forms::key::Tab, 9);
  Run();
  ASSERT_EQ(engine::State().LinkLine, 3);
  EXPECT_TRUE(Highlighted(2, 5, 5));

  screen->Key(forms::key::Down);
  screen->Key(forms::key::Down);
  Run();
  EXPECT_EQ(engine::State().TopLine, 3);
  EXPECT_TRUE(Highlighted(0, 5, 5)) << "still on screen after scrolling: still highlighted";
  EXPECT_EQ(Pct().At(4, 0).fg, Pct().ForeColor()) << "the markers keep the normal colour";
  EXPECT_EQ(Pct().At(10, 0).fg, Pct().ForeColor());

  screen->Key(forms::key::PageDown);
  Run();
  EXPECT_EQ(engine::State().TopLine, 23);
  for (int row = 0; row < 20; ++row)
    for (int x = 0; x < 78; ++x) ASSERT_EQ(Pct().At(x, row).fg, Pct().ForeColor());
  EXPECT_EQ(engine::State().LinkTopic, "Other");
  EXPECT_EQ(engine::State().LinkLine, 3);
  EXPECT_EQ(engine::State().LinkColumn, 6);

  screen->Key(forms::key::Home, 0, forms::shift::Ctrl);
  Run();
  EXPECT_TRUE(Highlighted(2, 5, 5));
  // Enter still follows the reference that was scrolled away and back.
  screen->Key(forms::key::PageDown);
  screen->Key(forms::key::Enter, 13);
  Run();
  EXPECT_EQ(window::frmHelpMain().Caption(), "Help: Other");
}

TEST_F(ScrollTest, ScrollingKeepsTheLeftColumnOfLinkNavigation) {
  // Line 2 has a reference at columns 100..109; selecting it sets the left column to 33.
  std::string far = std::string(98, '-') + "\x11" + "Other     " + "\x10";
  std::vector<std::string> lines = {"Line 01", far};
  for (int i = 3; i <= 60; ++i) lines.push_back(std::string(32, '.') + "col33 " + LineText(i));
  StartTopics(lines);
  screen->Key(forms::key::Tab, 9);
  Run();
  ASSERT_EQ(engine::State().LeftColumn, 33);
  screen->Key(forms::key::PageDown);
  screen->Key(forms::key::Down);
  Run();
  EXPECT_EQ(engine::State().TopLine, 22);
  EXPECT_EQ(engine::State().LeftColumn, 33);
  EXPECT_EQ(TextRow(0).substr(0, 13), "col33 Line 22");
  Bar().SetValue(2);  // a drag or click goes the same way
  EXPECT_EQ(TextRow(0).substr(0, 11), "-----------");
  EXPECT_EQ(Pct().At(77, 0).byte, 0x10);
  EXPECT_EQ(engine::State().LeftColumn, 33);
}

}  // namespace

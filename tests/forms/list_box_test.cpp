#include "forms/core/list_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/core/application.h"
#include "forms/core/code_page.h"
#include "forms/core/error.h"
#include "forms/core/form.h"
#include "forms/terminal/memory_backend.h"
#include "support/screen_fixture.h"

namespace {

// A bordered form at the screen's top-left holding one list box of 4 rows (6 with its border).
class ListHost final : public forms::Form {
 public:
  ListHost() : forms::Form("frmList", 0, 0, 30, 10), list(Add<forms::ListBox>("lstTest")) {
    list.Move(0, 0, 20, 6);
  }
  forms::ListBox& list;
};

class ListBoxTest : public testing_support::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    host = &ShowForm<ListHost>();
  }

  forms::ListBox& List() { return host->list; }
  void Fill(const std::vector<std::string>& items) {
    for (auto& i : items) List().AddEntry(i);
  }
  std::vector<std::string> Items() {
    std::vector<std::string> out;
    for (int i = 0; i < List().ListCount(); ++i) out.push_back(List().List(i));
    return out;
  }
  // A key pressed afterMs after the one before (a second by default: a pause in typing).
  void Key(int keyCode, int charCode = 0, int afterMs = 1000) {
    List().OnKey(forms::InputEvent::Key(keyCode, charCode).At(clockMs_ += afterMs));
  }
  // Mouse input at (x, y) of the list box itself.
  void Mouse(const forms::InputEvent& ev, bool doubleClick = false) {
    List().OnMouse(forms::MouseInfo::Of(ev, 0, 0, doubleClick));
  }
  // A press and its release.
  void Press(int x, int y, bool doubleClick = false) {
    Mouse(forms::InputEvent::Press(x, y), doubleClick);
    Mouse(forms::InputEvent::Release(x, y));
  }

  ListHost* host = nullptr;
  int64_t clockMs_ = 1'000'000;
};

TEST_F(ListBoxTest, SortedListInsertsBeforeFirstEqualOrGreaterItem) {
  // "|" reads the list at that point, so later names merge into an ordered list.
  struct Case {
    std::vector<std::string> added, expected;
  };
  const std::vector<Case> cases = {
      {{"Zeta", "alpha", "Beta"}, {"alpha", "Beta", "Zeta"}},
      {{"abc", "ABC", "Abc"}, {"Abc", "ABC", "abc"}},
      {{"ab", "a", "abc", "A b"}, {"a", "A b", "ab", "abc"}},
      {{"b", "d", "|", "c", "a", "B", "|", "D"}, {"a", "B", "b", "c", "D", "d"}},
      // Accented letters compare as their capitals, which sort after Z.
      {{"\x82t\x82", "z", "\x90T\x90"}, {"z", "\x90T\x90", "\x82t\x82"}},
      {{"[x]", "_y", "Z"}, {"Z", "[x]", "_y"}},
  };
  for (const Case& c : cases) {
    List().Clear();
    List().SetSorted(true);
    for (auto& name : c.added)
      if (name == "|")
        List().List(0);
      else
        List().AddEntry(name);
    EXPECT_EQ(Items(), c.expected) << "first added: " << c.added[0];
  }
}

TEST_F(ListBoxTest, UnsortedListKeepsTheOrderOfAddition) {
  Fill({"Zeta", "alpha", "Beta"});
  EXPECT_EQ(Items(), (std::vector<std::string>{"Zeta", "alpha", "Beta"}));
  EXPECT_EQ(List().SelectedIndex(), -1);
  EXPECT_EQ(List().Text(), "");
}

TEST_F(ListBoxTest, SelectionFollowsItsItemWhenSortedEntriesGoBeforeIt) {
  List().SetSorted(true);
  Fill({"m", "x"});
  List().SetSelectedIndex(0);
  Fill({"b", "a", "z"});
  EXPECT_EQ(List().Text(), "m");
  EXPECT_EQ(List().SelectedIndex(), 2);
}

TEST_F(ListBoxTest, SelectedIndexOutOfRangeIsAnError) {
  Fill({"a", "b"});
  EXPECT_THROW(List().SetSelectedIndex(2), forms::Error);
  EXPECT_THROW(List().SetSelectedIndex(-2), forms::Error);
  EXPECT_THROW(List().List(2), forms::Error);
  List().SetSelectedIndex(1);
  EXPECT_EQ(List().Text(), "b");
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndKeepItInView) {
  Fill({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});  // 4 rows show
  struct Step {
    int key, selected, top;
  };
  const std::vector<Step> steps = {
      {forms::key::Down, 0, 0},     {forms::key::Down, 1, 0}, {forms::key::PageDown, 4, 1},
      {forms::key::PageDown, 7, 4}, {forms::key::End, 9, 6},  {forms::key::Down, 9, 6},
      {forms::key::PageUp, 6, 6},   {forms::key::Up, 5, 5},   {forms::key::Home, 0, 0},
      {forms::key::Up, 0, 0},
  };
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(List().SelectedIndex(), s.selected) << "key " << s.key;
    EXPECT_EQ(List().TopIndex(), s.top) << "key " << s.key;
  }
}

TEST_F(ListBoxTest, TypingALetterMovesToTheNextItemBeginningWithIt) {
  Fill({"apple", "Banana", "blue", "cherry", "\x82t\x82"});
  List().SetSelectedIndex(0);
  struct Step {
    char typed;
    int selected;
  };
  for (Step s : std::vector<Step>{{'b', 1}, {'B', 2}, {'b', 1}, {'z', 1}, {'A', 0}, {'\x90', 4}}) {
    Key(0, static_cast<unsigned char>(s.typed));
    EXPECT_EQ(List().SelectedIndex(), s.selected) << "typed " << s.typed;
  }
}

TEST_F(ListBoxTest, CharactersTypedWithinASecondSelectByPrefix) {
  List().SetSorted(true);
  Fill({"Topic 03201", "Mouse", "Copy", "Topic 03200", "Messages", "Contents", "Topic 03199",
        "keys"});
  ASSERT_EQ(Items(), (std::vector<std::string>{"Contents", "Copy", "keys", "Messages", "Mouse",
                                               "Topic 03199", "Topic 03200", "Topic 03201"}));
  List().SetSelectedIndex(0);
  struct Step {
    std::string typed;  // "\b" is Backspace
    int afterMs;        // before each character
    int selected;
  };
  const std::vector<Step> steps = {
      {"m", 1000, 3}, {"o", 999, 4},         // "mo" selects Mouse
      {"\b", 200, 3},                        // Backspace: back to "m"
      {"o", 200, 4},  {"x", 200, 4},         // no item begins with "mox"
      {"t", 1000, 5}, {"opic 032", 100, 6},  // after a pause: a new prefix
      {"c", 1000, 0}, {"c", 100, 1},         // "c", "c": the next item beginning with c
      {"c", 1000, 0},                        // the same letter after the pause, as ever
      {"K", 1000, 2}, {"\b", 100, 2},       {"\b", 100, 2},
  };
  for (const Step& s : steps) {
    for (char c : s.typed) {
      if (c == '\b')
        Key(forms::key::Backspace, 8, s.afterMs);
      else
        Key(c >= 'a' && c <= 'z' ? c - 32 : c, static_cast<unsigned char>(c), s.afterMs);
    }
    EXPECT_EQ(List().SelectedIndex(), s.selected) << "typed \"" << s.typed << "\"";
  }
}

TEST_F(ListBoxTest, ClickSelectsDoubleClickConfirmsWheelScrolls) {
  Fill({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  int confirmed = 0;
  List().DoubleClick = [&] { ++confirmed; };
  Press(3, 3);  // row 3 of the box: the third item
  EXPECT_EQ(List().SelectedIndex(), 2);
  EXPECT_EQ(confirmed, 0);
  Press(3, 2, true);
  EXPECT_EQ(List().SelectedIndex(), 1);
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(List().OnWheel(1));
  EXPECT_EQ(List().TopIndex(), 3);
  EXPECT_EQ(List().SelectedIndex(), 1);
  Press(3, 0);  // the border: nothing
  EXPECT_EQ(List().SelectedIndex(), 1);
  Press(18, 4);  // the scroll bar's down arrow
  EXPECT_EQ(List().TopIndex(), 4);
}

TEST_F(ListBoxTest, DraggingTheThumbScrollsToEitherEnd) {
  Fill({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  Mouse(forms::InputEvent::Press(18, 2));
  Mouse(forms::InputEvent::Move(18, 9));
  EXPECT_EQ(List().TopIndex(), 6);  // past the bar's end: the last page
  EXPECT_EQ(Cells(4, 19, 20), "█");
  Mouse(forms::InputEvent::Move(18, 0));
  EXPECT_EQ(List().TopIndex(), 0);
  Mouse(forms::InputEvent::Release(18, 0));
  Mouse(forms::InputEvent::Move(18, 9));
  EXPECT_EQ(List().TopIndex(), 0);  // released: moves no longer drag
  EXPECT_EQ(List().SelectedIndex(), -1);
}

TEST_F(ListBoxTest, DrawsItemsInAFrameWithAHighlightBarAndAScrollBar) {
  forms::App().SetScreenColor(forms::ColorPanel::MenuSelBack, 1);
  forms::App().SetScreenColor(forms::ColorPanel::MenuSelFore, 15);
  Fill({"alpha", "Beta", "Zeta", "gamma", "delta"});
  List().SetSelectedIndex(1);
  EXPECT_EQ(Cells(1, 0, 30), "│┌──────────────────┐        │");
  EXPECT_EQ(Cells(2, 0, 30), "││alpha            ▲│        │");
  EXPECT_EQ(Cells(3, 0, 30), "││Beta             █│        │");
  EXPECT_EQ(Cells(5, 0, 30), "││gamma            ▼│        │");
  EXPECT_EQ(Cells(6, 0, 30), "│└──────────────────┘        │");
  const forms::Grid& g = screen->Screen();
  EXPECT_EQ(g.At(2, 3).bg, 1);
  EXPECT_EQ(g.At(2, 3).fg, 15);
  EXPECT_EQ(g.At(18, 3).bg, 1);  // the bar spans the row up to the scroll bar
  EXPECT_EQ(g.At(2, 2).bg, 7);
}

}  // namespace

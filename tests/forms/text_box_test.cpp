/*
 * Tests the multi-line and one-line text box by showing a host form on the fixture's in-memory
 * screen and then checking the caret, the selection, the scroll position and the drawn cells. The
 * multi-line tests send key and mouse events straight to the box's OnKey and OnMouse, so no queue
 * or focus is involved. The one-line tests queue input on the screen and let the application's Run
 * deliver it, so that Enter can reach the form's default button.
 */
#include "forms/core/text_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/core/application.h"
#include "forms/core/code_page.h"
#include "forms/core/command_button.h"
#include "forms/core/error.h"
#include "forms/core/form.h"
#include "forms/terminal/memory_backend.h"
#include "support/screen_fixture.h"

namespace {

// A bordered form at the screen's top-left holding a text box of 8 columns by 4 rows of text
// (with its border and scroll bars, 11 by 7 cells) and a button to take the focus away.
class TextHost final : public forms::Form {
 public:
  TextHost() : forms::Form("frmText", 0, 0, 30, 12), text(Add<forms::TextBox>("txtTest")) {
    // The text box fills 11 columns: a border cell on each side, 8 text columns and the vertical
    // bar. It fills 7 rows: a border row above and below, 4 text rows and the horizontal bar.
    text.Move(0, 0, 11, 7);
  }
  forms::TextBox& text;
};

class TextBoxTest : public testing_support::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    host = &ShowForm<TextHost>();
  }

  forms::TextBox& Box() { return host->text; }
  // Builds a key event from the key code, character code and shift bits and hands it to the box
  // directly.
  void Key(int keyCode, int shiftBits = 0, int charCode = 0) {
    Box().OnKey(forms::InputEvent::Key(keyCode, charCode, shiftBits));
  }
  // A typed character is key code 0 with the byte as its character code. The unsigned char cast
  // keeps bytes from 0x80 upward positive.
  void Type(char c) { Key(0, 0, static_cast<unsigned char>(c)); }
  // Coordinates are the box's own, with the border at 0. The button is always the left one.
  void Mouse(forms::InputKind kind, int x, int y, int shiftBits = 0) {
    Box().OnMouse(
        forms::MouseInfo::Of(forms::InputEvent::Mouse(kind, forms::button::Left, x, y, shiftBits)));
  }

  TextHost* host = nullptr;
};

constexpr int kShift = forms::shift::Shift, kCtrl = forms::shift::Ctrl;

TEST_F(TextBoxTest, CrLfAndCrLfEachEndALineWhilePositionsCountEveryByte) {
  // a b CR c d LF e CR LF f: lines start at 0, 3, 6 and 9.
  Box().SetText("ab\rcd\ne\r\nf");
  EXPECT_EQ(Box().LineCount(), 4);
  struct Step {
    int key, shift, caret;
  };
  // Trace: End stops at 2, before the CR. Right crosses the CR to 3. Down keeps column 0 and goes
  // to 6. End goes to 7, and Right then jumps over the whole CR LF to 9. Down from column 1 clamps
  // to the end of "f", which is 10.
  const std::vector<Step> steps = {
      {forms::key::End, 0, 2},      {forms::key::Right, 0, 3}, {forms::key::Down, 0, 6},
      {forms::key::End, 0, 7},      {forms::key::Right, 0, 9}, {forms::key::Left, 0, 7},
      {forms::key::Down, 0, 10},    {forms::key::Up, 0, 7},    {forms::key::Home, kCtrl, 0},
      {forms::key::End, kCtrl, 10}, {forms::key::Home, 0, 9},
  };
  for (const Step& s : steps) {
    Key(s.key, s.shift);
    EXPECT_EQ(Box().Caret(), s.caret) << "key " << s.key << " shift " << s.shift;
  }
  // Screen row 2 is the first text row and screen column 2 the first text column; the line ends
  // draw as nothing.
  EXPECT_EQ(Cells(2, 2, 10), "ab      ");
  EXPECT_EQ(Cells(3, 2, 10), "cd      ");
  EXPECT_EQ(Cells(4, 2, 10), "e       ");
  EXPECT_EQ(Cells(5, 2, 10), "f       ");
}

TEST_F(TextBoxTest, TrailingLineEndOpensAnEmptyLastLine) {
  Box().SetText("a\rb\rc\r");
  // Six bytes: the final CR opens a fourth, empty line, so Ctrl+End lands on offset 6.
  EXPECT_EQ(Box().LineCount(), 4);
  Key(forms::key::End, kCtrl);
  EXPECT_EQ(Box().Caret(), 6);
}

TEST_F(TextBoxTest, UpAndDownKeepTheColumnTheyStartedFrom) {
  Box().SetText("abcdef\rx\rabcdef");
  // The caret goes to 6, column 6. Down clamps to 8, the end of "x". The next Down returns to
  // column 6 of the third line, which starts at 9, so 9 + 6 = 15.
  Key(forms::key::End);
  Key(forms::key::Down);
  EXPECT_EQ(Box().Caret(), 8);
  Key(forms::key::Down);
  EXPECT_EQ(Box().Caret(), 15);
}

TEST_F(TextBoxTest, ShiftWithAMoveKeyExtendsTheSelection) {
  Box().SetText("ab\rcd\re");
  struct Step {
    int key, shift, start, length;
    std::string selected;
  };
  // The selection runs from the anchor to the caret, and its start is the lower of the two. A move
  // without Shift starts from the caret, not from either end: the caret at 7 goes Left to 6, and
  // the caret at 3 goes Right to 4.
  const std::vector<Step> steps = {
      {forms::key::Right, kShift, 0, 1, "a"},
      {forms::key::Down, kShift, 0, 4, "ab\rc"},
      {forms::key::End, kShift, 0, 5, "ab\rcd"},
      {forms::key::Home, kShift | kCtrl, 0, 0, ""},
      {forms::key::End, kShift | kCtrl, 0, 7, "ab\rcd\re"},
      {forms::key::Left, 0, 6, 0, ""},
      {forms::key::Up, kShift, 3, 3, "cd\r"},
      {forms::key::Right, 0, 4, 0, ""},
      {'A', kCtrl, 0, 7, "ab\rcd\re"},
  };
  for (const Step& s : steps) {
    Key(s.key, s.shift);
    EXPECT_EQ(Box().SelectionStart(), s.start) << "key " << s.key << " shift " << s.shift;
    EXPECT_EQ(Box().SelectionLength(), s.length) << "key " << s.key << " shift " << s.shift;
    EXPECT_EQ(Box().SelectedText(), s.selected) << "key " << s.key << " shift " << s.shift;
  }
}

TEST_F(TextBoxTest, SelectionPropertiesClampToTheText) {
  Box().SetText("hello");
  Box().SetSelectionStart(1);
  Box().SetSelectionLength(3);
  EXPECT_EQ(Box().SelectedText(), "ell");
  // A length past the end clamps to the 4 bytes left after offset 1.
  Box().SetSelectionLength(99);
  EXPECT_EQ(Box().SelectedText(), "ello");
  // A start past the end clamps to 5, the text's length, and the length shrinks to 0.
  Box().SetSelectionStart(99);
  EXPECT_EQ(Box().SelectionStart(), 5);
  EXPECT_EQ(Box().SelectionLength(), 0);
  EXPECT_THROW(Box().SetSelectionStart(-1), forms::Error);
  EXPECT_THROW(Box().SetSelectionLength(-1), forms::Error);
}

TEST_F(TextBoxTest, EditingKeysTreatCrLfAsOneLineEnd) {
  Box().SetText("ab\r\ncd");
  // Offset 4 lies just after the CR LF pair, so one Backspace removes both bytes.
  Box().SetSelectionStart(4);
  Key(forms::key::Backspace, 0, 8);
  EXPECT_EQ(Box().Text(), "abcd");
  Type('&');  // a character whose byte is also the key code of Up
  EXPECT_EQ(Box().Text(), "ab&cd");
  // Enter inserts a CR LF pair. The next Left skips both bytes to 3, and Delete there removes
  // both.
  Key(forms::key::Enter, 0, 13);
  EXPECT_EQ(Box().Text(), "ab&\r\ncd");
  Key(forms::key::Left);
  Key(forms::key::Delete);
  EXPECT_EQ(Box().Text(), "ab&cd");
  // Shift+Home selects "ab&", and the typed character replaces the selection.
  Key(forms::key::Home, kShift);
  Type('x');
  EXPECT_EQ(Box().Text(), "xcd");
  EXPECT_EQ(Box().Caret(), 1);
}

TEST_F(TextBoxTest, ClickPlacesTheCaretAndDragSelects) {
  Box().SetText("abc\rdefgh\rij");
  Mouse(forms::InputKind::MouseDown, 2, 1);  // text starts at (1, 1) inside the border
  Mouse(forms::InputKind::MouseUp, 2, 1);
  EXPECT_EQ(Box().Caret(), 1);
  EXPECT_EQ(Box().SelectionLength(), 0);
  Mouse(forms::InputKind::MouseDown, 3, 2);
  Mouse(forms::InputKind::MouseMove, 8, 3);  // past the end of "ij"
  Mouse(forms::InputKind::MouseUp, 8, 3);
  EXPECT_EQ(Box().SelectedText(), "fgh\rij");
  // Shift+click keeps the anchor at 6 and moves the caret to offset 0.
  Mouse(forms::InputKind::MouseDown, 1, 1, kShift);
  EXPECT_EQ(Box().SelectedText(), "abc\rde");  // from the drag's start
}

TEST_F(TextBoxTest, ViewFollowsTheCaretAndTheBarsScrollIt) {
  Box().SetText("1\r2\r3\r4\r5\r6\r7\r8\r0123456789ABCDEF");
  // The last of nine lines is shown on the bottom text row, so TopLine is 8 - 3 = 5. The caret at
  // column 16 must be the eighth visible column, so LeftColumn is 16 - 8 + 1 = 9.
  Key(forms::key::End, kCtrl);
  EXPECT_EQ(Box().TopLine(), 5);
  EXPECT_EQ(Box().LeftColumn(), 9);
  EXPECT_EQ(Cells(5, 2, 10), "9ABCDEF ");
  // One wheel notch upward scrolls the view by three lines.
  EXPECT_TRUE(Box().OnWheel(-1));
  EXPECT_EQ(Box().TopLine(), 2);
  // Box column 9 is the vertical bar, between the text and the right border.
  Mouse(forms::InputKind::MouseDown, 9, 1);  // the vertical bar's up arrow
  EXPECT_EQ(Box().TopLine(), 1);
  // Box row 5 is the horizontal bar, under the four text rows.
  Mouse(forms::InputKind::MouseDown, 1, 5);  // the horizontal bar's left arrow
  EXPECT_EQ(Box().LeftColumn(), 8);
}

TEST_F(TextBoxTest, DrawsTheSelectionInHighlightColoursAndTheCaretReversed) {
  forms::App().SetScreenColor(forms::ColorPanel::MenuSelBack, 1);
  forms::App().SetScreenColor(forms::ColorPanel::MenuSelFore, 15);
  Box().SetText("abc\rdef");
  Box().SetFocus();
  EXPECT_EQ(Cells(1, 1, 12), "┌─────────┐");
  EXPECT_EQ(Cells(2, 1, 12), "│abc     ▲│");
  EXPECT_EQ(Cells(5, 1, 12), "│        ▼│");
  // The bottom-right cell, where the two bars meet, stays blank.
  EXPECT_EQ(Cells(6, 1, 12), "│◄█░░░░░► │");
  const forms::Grid& g = screen->Screen();
  EXPECT_EQ(g.At(2, 2).bg, 0);  // the caret on "a"
  EXPECT_EQ(g.At(2, 2).fg, 7);
  Key(forms::key::Down, kShift);
  Key(forms::key::Right, kShift);
  Key(forms::key::Right, kShift);
  ASSERT_EQ(Box().SelectedText(), "abc\rde");
  Cells(0, 0, 0);
  // The highlight background 1 covers a, b, c, the line end cell and d, e. The unselected cells
  // keep background 7.
  struct Expect {
    int x, y, bg;
  };
  // The selected line end shows as one blank cell; no caret shows beside a selection.
  for (Expect e : std::vector<Expect>{
           {2, 2, 1}, {4, 2, 1}, {5, 2, 1}, {6, 2, 7}, {2, 3, 1}, {3, 3, 1}, {4, 3, 7}})
    EXPECT_EQ(g.At(e.x, e.y).bg, e.bg) << e.x << "," << e.y;
}

// A form holding a one-line text box (8 columns of text inside its border) and a default
// button, as the Find dialog has them.
class OneLineHost final : public forms::Form {
 public:
  // The one-line box has no bars: 10 by 3 cells leave 8 text columns inside the border.
  OneLineHost()
      : forms::Form("frmOneLine", 0, 0, 30, 8),
        text(Add<forms::TextBox>("txtWords")),
        ok(Add<forms::CommandButton>("cmdOK")) {
    text.SetMultiLine(false);
    text.Move(0, 0, 10, 3);
    ok.Move(12, 0, 8, 3);
    ok.SetCaption("OK");
    ok.Click = [this](int) { ++clicks; };
    // The host counts each click of the OK button so the tests can see whether Enter reached it.
    SetDefaultButton(&ok);
  }
  forms::TextBox& text;
  forms::CommandButton& ok;
  int clicks = 0;
};

using OneLineTextBoxTest = testing_support::ScreenFixture;

TEST_F(OneLineTextBoxTest, TakesNoLineBreaksAndEnterClicksTheDefaultButton) {
  OneLineHost& host = ShowForm<OneLineHost>();
  host.text.SetFocus();
  // Every CR and every LF is dropped, whether or not they come in pairs.
  host.text.SetText("a\r\nb\rc\nd");
  EXPECT_EQ(host.text.Text(), "abcd");
  EXPECT_EQ(host.text.LineCount(), 1);
  // The queued text is inserted at the caret, which sits at 0 after SetText, so the result is
  // "efabcd" with the caret at 2.
  screen->Text("ef");
  screen->Key(forms::key::Enter, 13);
  screen->Key(forms::key::Up);
  screen->Key(forms::key::Down);
  // Run delivers the queued input: Enter clicks OK once, and Up and Down leave the caret at 2.
  forms::App().Run();
  EXPECT_EQ(host.text.Text(), "efabcd");
  EXPECT_EQ(host.clicks, 1);
  EXPECT_EQ(host.text.Caret(), 2);
  // Without a default button Enter does nothing in the box either.
  host.SetDefaultButton(nullptr);
  host.text.OnKey(forms::InputEvent::Key(forms::key::Enter, 13));
  EXPECT_EQ(host.text.Text(), "efabcd");
}

TEST_F(OneLineTextBoxTest, ShowsOneRowWithoutBarsAndScrollsSideways) {
  OneLineHost& host = ShowForm<OneLineHost>();
  host.text.SetFocus();
  host.text.SetText("0123456789ABCDEF");
  host.text.OnKey(forms::InputEvent::Key(forms::key::End));
  forms::App().Repaint();
  // Reads screen columns 1 to 10, the box's full width, since the box lies one cell inside the
  // form's border.
  auto cells = [&](int y) {
    std::string out;
    for (int x = 1; x < 11; ++x) forms::AppendUtf8(out, screen->Screen().At(x, y).ch);
    return out;
  };
  EXPECT_EQ(cells(1), "┌────────┐");
  EXPECT_EQ(cells(2), "│9ABCDEF │");  // the caret after the last character stays in view
  EXPECT_EQ(cells(3), "└────────┘");
  EXPECT_EQ(host.text.LeftColumn(), 9);
}

}  // namespace

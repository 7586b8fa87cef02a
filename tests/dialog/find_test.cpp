/*
 * Drives the help viewer's Find dialog through queued screen input and checks the hit list, which
 * topic is shown, where the view scrolls and which text cells are drawn in the link colour. The
 * fixture starts a help file of four topics, and Search types "/" and the words and then Enter.
 * Run then plays the queue, so the dialog reads whatever input follows. Checks that must see the
 * open dialog are armed with WhenFindWaits before that input, because they run from the screen's
 * idle callback. F3 and Shift+F3 step forward and back through the hits in file order, wrapping at
 * both ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog/find_form.h"
#include "engine/messages.h"
#include "support/help_fixture.h"

namespace {

using forms::key::Enter;
using testing_support::HelpText;

// F3's key code is taken as two above F1's.
constexpr int kF3 = forms::key::F1 + 2;

// Contents, Keys, Mouse (40 lines; line 30 holds the word after a tab) and Caf\x82 (a name
// and a line with letters of the upper half).
std::string FindHelp() {
  std::string bytes =
      HelpText({".TOPIC:", "Contents", "Welcome.", "See {Mouse} and {Keys}.", ".TOPIC:", "Keys",
                "Press a key.", "The mouse wheel scrolls.", ".TOPIC:", "Mouse"});
  for (int i = 1; i <= 40; ++i)
    bytes += HelpText({i == 30 ? "\tClick the MOUSE button." : "line " + std::to_string(i)});
  // The literal is split after each \x82 because a hex escape swallows every hex digit that
  // follows, and "c" is one.
  bytes += HelpText({".TOPIC:", "Caf\x82",
                     "Un \x82"
                     "clair au caf\x82."});
  return bytes;
}

// Each test starts from the same help file, loaded by SetUp after the base fixture's own setup.
class FindTest : public testing_support::HelpFixture {
 protected:
  void SetUp() override {
    HelpFixture::SetUp();
    Start(FindHelp());
  }
  window::HelpMainForm& Main() { return window::frmHelpMain(); }
  const engine::HelpState& S() { return engine::State(); }
  // "/", the words and Enter: the dialog searches; the rest of the input goes on from there.
  void Search(const std::string& words) {
    screen->Char('/');
    // Each byte is cast through unsigned char, so upper-half letters such as \x90 arrive as codes
    // 128 to 255 rather than as negative values.
    for (char c : words) screen->Key(static_cast<unsigned char>(c), static_cast<unsigned char>(c));
    screen->Key(Enter, 13);
  }
  // The character code is 0, and the Shift flag turns the key into Shift+F3, the backward step.
  void F3(bool shifted = false) { screen->Key(kF3, 0, shifted ? forms::shift::Shift : 0); }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    // The engine state's hit texts, in the order the dialog's list shows them.
    for (const engine::FindHit& h : S().FindHits) rows.push_back(h.text);
    return rows;
  }
  // The cells of text-area row `row` from `cell` on, for `length` cells, are in the link
  // colour, and the cells on either side are not.
  void ExpectMarked(int row, int cell, int length) {
    forms::PictureBox& pct = Main().pctBackground;
    for (int x = cell; x < cell + length; ++x)
      EXPECT_EQ(pct.At(x, row).fg, S().LinkColor) << "cell " << x;
    // Column 0 has no left neighbour to check.
    if (cell > 0) {
      EXPECT_NE(pct.At(cell - 1, row).fg, S().LinkColor);
    }
    EXPECT_NE(pct.At(cell + length, row).fg, S().LinkColor);
  }
  // Runs check once, when the Find dialog first waits for input (it may queue more input).
  void WhenFindWaits(std::function<void()> check) {
    // Reset so that each call arms a fresh check.
    checked_ = false;
    screen->onIdle = [this, check] {
      // The idle hook fires again and again, so the check waits until the dialog is loaded and
      // then runs once.
      if (checked_ || !dialog::FindLoaded()) return;
      checked_ = true;
      check();
    };
  }
  bool Checked() const { return checked_; }
  int MarkedCells() {
    forms::PictureBox& pct = Main().pctBackground;
    int count = 0;
    for (int y = 0; y < pct.InnerHeight(); ++y)
      for (int x = 0; x < pct.InnerWidth(); ++x) count += pct.At(x, y).fg == S().LinkColor;
    return count;
  }

 private:
  bool checked_ = false;
};

TEST_F(FindTest, ListsTheHitsInFileOrderNamesIncluded) {
  WhenFindWaits([&] {
    dialog::FindForm& d = dialog::frmFind();
    EXPECT_EQ(d.lblHits.Caption(), "4 hits");
    EXPECT_EQ(d.lstHits.ListCount(), 4);
    EXPECT_EQ(d.lstHits.SelectedIndex(), 0);
    EXPECT_EQ(d.ActiveControl(), &d.lstHits);
    EXPECT_EQ(Region(2, 2, 76, 12),
              "┌[■]─────────────────────────────── Find ──────────────────────────────────┐\n"
              "│                                                                          │\n"
              "│ Find text in all topics:                                                 │\n"
              "│ ┌────────────────────────────────────────────┐ ┌──────────┐ ┌──────────┐ │\n"
              "│ │mouse                                       │ │   Find   │ │  Cancel  │ │\n"
              "│ └────────────────────────────────────────────┘ └──────────┘ └──────────┘ │\n"
              "│ 4 hits                                                                   │\n"
              "│ ┌──────────────────────────────────────────────────────────────────────┐ │\n"
              "│ │Contents: See ◄Mouse► and ◄Keys►.                                     │ │\n"
              "│ │Keys: The mouse wheel scrolls.                                        │ │\n"
              "│ │Mouse                                                                 │ │\n"
              "│ │Mouse: Click the MOUSE button.                                        │ │");
  });
  Search("mouse");
  // After the check nothing is left in the queue, and the dialog closes as though cancelled.
  Run();
  EXPECT_TRUE(Checked());
  // Links are held as \x11 and \x10 around the name, and the dialog draws them as ◄ and ►.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Contents: See \x11Mouse\x10 and \x11Keys\x10.",
                                              "Keys: The mouse wheel scrolls.", "Mouse",
                                              "Mouse: Click the MOUSE button."}));
  // Cancelled for want of input: nothing was shown.
  EXPECT_EQ(Caption(), "Help: Contents");
}

TEST_F(FindTest, EnterShowsTheHitWithItsLineInViewAndTheMatchMarked) {
  Search("mouse");
  // End selects the last of the four hits.
  screen->Key(forms::key::End);  // the last hit: Mouse, line 30
  screen->Key(Enter, 13);
  Run();
  EXPECT_EQ(Caption(), "Help: Mouse");
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "Mouse"}));
  EXPECT_TRUE(Main().cmdButtonBar(2).Enabled());  // Back works as for any topic
  EXPECT_EQ(S().TopLine, 21);                     // Max: 40 lines - 20 rows + 1
  EXPECT_EQ(Main().vscHelp.Value(), 21);
  EXPECT_EQ(TextRow(9).substr(0, 26), "   Click the MOUSE button.");
  // Worked: the tab fills columns 0 to 2 and "Click the " takes 10 more, so MOUSE starts at cell
  // 13 and spans 5 cells.
  ExpectMarked(9, 13, 5);  // the tab takes three columns
  EXPECT_EQ(Main().ActiveControl(), &Main().pctBackground);

  // Any key takes the mark away, even one that does nothing else.
  screen->Key(forms::key::Home);
  Run();
  EXPECT_EQ(MarkedCells(), 0);
  // Home changed only the mark, since the view was already placed by the hit.
  EXPECT_EQ(S().TopLine, 21);
}

TEST_F(FindTest, ScrollingTakesTheMarkAway) {
  Search("mouse");
  screen->Key(forms::key::End);
  screen->Key(Enter, 13);
  Run();
  ASSERT_GT(MarkedCells(), 0);
  // Moving the scroll bar alone clears the mark, with no key pressed.
  Main().vscHelp.SetValue(20);
  EXPECT_EQ(MarkedCells(), 0);
}

TEST_F(FindTest, DoubleClickShowsTheHitUnderThePointer) {
  Search("mouse");
  // The list's rows start at screen row 10 (dialog at row 2, list at row 6 inside it).
  screen->DoubleClick(20, 11);
  Run();
  EXPECT_EQ(Caption(), "Help: Keys");
  EXPECT_EQ(S().TopLine, 1);
  ExpectMarked(1, 4, 5);
}

TEST_F(FindTest, EscChangesNothing) {
  engine::HelpShowTopic("Keys");
  Search("mouse");
  // Down moves the selection to another hit, which Escape must then discard.
  screen->Key(forms::key::Down);
  screen->Key(forms::key::Escape, 27);
  Run();
  EXPECT_EQ(Caption(), "Help: Keys");
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "Keys"}));
  EXPECT_EQ(MarkedCells(), 0);
  EXPECT_TRUE(Messages().empty());
  EXPECT_FALSE(dialog::FindLoaded());
  EXPECT_EQ(Main().ActiveControl(), &Main().pctBackground);
}

TEST_F(FindTest, F3AndShiftF3GoRoundTheHitsInFileOrder) {
  Search("mouse");
  // Escape closes the dialog but keeps the hits, so F3 steps through them without reopening it.
  screen->Key(forms::key::Escape, 27);
  Run();
  struct Step {
    bool back;
    std::string caption;
    int line;  // TopicLines line marked; 0 for a hit in the name
  };
  const std::vector<Step> steps = {
      {false, "Contents", 2}, {false, "Keys", 2},  {false, "Mouse", 0}, {false, "Mouse", 30},
      {false, "Contents", 2}, {true, "Mouse", 30}, {true, "Mouse", 0},  {true, "Keys", 2},
      {true, "Contents", 2},  {true, "Mouse", 30},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    F3(steps[i].back);
    Run();
    EXPECT_EQ(Caption(), "Help: " + steps[i].caption) << "step " << i;
    EXPECT_EQ(S().FindLine, steps[i].line) << "step " << i;
    // A hit in a topic name marks no cells; a hit in a text line does.
    EXPECT_EQ(MarkedCells() > 0, steps[i].line > 0) << "step " << i;
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FindTest, NoHitsSaysSoAndF3TellsTheWordsWereNotFound) {
  WhenFindWaits([&] {
    dialog::FindForm& d = dialog::frmFind();
    EXPECT_EQ(d.lblHits.Caption(), "No hits.");
    EXPECT_EQ(d.lstHits.ListCount(), 0);
    // With no hits, focus goes back to the words with all of them selected, rather than to the
    // empty list.
    EXPECT_EQ(d.ActiveControl(), &d.txtFindWords);
    EXPECT_EQ(d.txtFindWords.SelectedText(), "megabyte");
  });
  Search("megabyte");
  Run();
  EXPECT_TRUE(Checked());
  // F3 after a search that found nothing reports the words and leaves the shown topic as it was.
  F3();
  Run();
  EXPECT_EQ(LastMessage(), "Text 'megabyte' not found.");
  EXPECT_EQ(Caption(), "Help: Contents");
}

TEST_F(FindTest, F3BeforeAnySearchOpensTheDialog) {
  bool opened = false;
  // With nothing else queued, the dialog opens, waits and closes, so the test only records that it
  // was loaded.
  screen->onIdle = [&] { opened = opened || dialog::FindLoaded(); };
  F3();
  Run();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FindTest, LettersOfTheUpperHalfAreFoldedByTheirPairs) {
  // Split after \x90 so that the following C is not read as a further hex digit.
  Search(
      "\x90"
      "CLAIR");  // capital E acute, typed
  // The first Enter ran the search and left focus on the list, so this Enter shows the first hit.
  screen->Key(Enter, 13);
  Run();
  EXPECT_EQ(Caption(), "Help: Caf\x82");
  // Worked: "Un " takes 3 cells, so the match starts at cell 3 of text row 0 and its 6 letters are
  // marked.
  ExpectMarked(0, 3, 6);
  Search("CAF\x90");
  Run();
  // Two hits, the topic name and its text line, which both end in \x82 where the search typed
  // \x90.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Caf\x82",
                                              "Caf\x82: Un \x82"
                                              "clair au caf\x82."}));
}

TEST_F(FindTest, TheLastWordsComeBackSelectedWithTheirHits) {
  Search("mouse");
  screen->Key(forms::key::Down);
  screen->Key(Enter, 13);  // shows Keys
  Run();
  WhenFindWaits([&] {
    dialog::FindForm& d = dialog::frmFind();
    EXPECT_EQ(d.txtFindWords.Text(), "mouse");
    EXPECT_EQ(d.txtFindWords.SelectedText(), "mouse");
    EXPECT_EQ(d.ActiveControl(), &d.txtFindWords);
    EXPECT_EQ(d.lstHits.ListCount(), 4);
    // The hit chosen last, Keys, comes back selected at index 1.
    EXPECT_EQ(d.lstHits.SelectedIndex(), 1);
    EXPECT_EQ(d.lblHits.Caption(), "4 hits");
  });
  screen->Char('/');
  Run();
  EXPECT_TRUE(Checked());
}

// Past the hits the list holds, F3 and Shift+F3 search the file on.
TEST_F(FindTest, MoreHitsThanTheListHoldsAreReachedWithF3) {
  Restart(80, 25);
  // Contents has one "hit" line and Many has 1200, so the search finds 1201 hits.
  std::string bytes = HelpText({".TOPIC:", "Contents", "hit 0"});
  bytes += HelpText({".TOPIC:", "Many"});
  for (int i = 1; i <= 1200; ++i) bytes += HelpText({"hit " + std::to_string(i)});
  Start(bytes);
  WhenFindWaits([&] {
    // The list stops at 1000 entries, and the label says there are more.
    EXPECT_EQ(dialog::frmFind().lblHits.Caption(), "1,000+ hits");
    EXPECT_EQ(dialog::frmFind().lstHits.ListCount(), 1000);
    screen->Key(forms::key::End);
    screen->Key(Enter, 13);  // hit 999, line 999 of Many
  });
  Search("HIT");
  Run();
  ASSERT_TRUE(Checked());
  EXPECT_EQ(S().FindAt.line, 999);
  struct Step {
    bool back;
    std::string topic;
    int line;
  };
  const std::vector<Step> steps = {{false, "Many", 1000},
                                   {false, "Many", 1001},
                                   {true, "Many", 1000},
                                   {true, "Many", 999},
                                   {true, "Many", 998}};
  for (const Step& step : steps) {
    F3(step.back);
    Run();
    EXPECT_EQ(Caption(), "Help: " + step.topic);
    EXPECT_EQ(S().FindAt.line, step.line);
  }
  // Round the end of the file and back.
  engine::State().FindAt = engine::State().FindHits.front();
  F3(true);
  Run();
  EXPECT_EQ(S().FindAt.line, 1200);
  F3();
  Run();
  EXPECT_EQ(Caption(), "Help: Contents");
  EXPECT_EQ(S().FindAt.line, 1);
}

}  // namespace

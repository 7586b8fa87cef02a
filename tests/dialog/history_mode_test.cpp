/*
 * Runs the History dialog through window::ShowHistoryList after a few topics are visited. It
 * checks that the list runs newest first with the entry before the current topic selected, and
 * that Enter, Up then Enter, or a double-click shows the chosen topic and appends it to the
 * history. WhileOpen queues the input or check that runs while the dialog is open, and the call
 * that opens it returns once the dialog closes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/dialog/dialog_fixture.h"

namespace {

using HistoryModeTest = testing_support::DialogFixture;
using forms::key::Enter;
using Names = std::vector<std::string>;

TEST_F(HistoryModeTest, ListsTheHistoryNewestFirstWithTheSecondSelected) {
  // The history is then Contents, alpha, Beta, with Beta current.
  Visit({"alpha", "Beta"});
  bool opened = false;
  WhileOpen([&] {
    opened = true;
    dialog::HelpUtilsForm& d = Dialog();
    EXPECT_EQ(d.Caption(), "History");
    EXPECT_EQ(d.Width(), 55);
    Names listed;
    for (int i = 0; i < d.lstHistory.ListCount(); ++i) listed.push_back(d.lstHistory.List(i));
    EXPECT_EQ(listed, (Names{"Beta", "alpha", "Contents"}));
    // Index 1 is the topic before the current one, so Enter alone goes back one step.
    EXPECT_EQ(d.lstHistory.SelectedIndex(), 1);
    EXPECT_TRUE(d.lstHistory.Visible());
    EXPECT_FALSE(d.lstSearch.Visible());
    EXPECT_EQ(d.ActiveControl(), &d.lstHistory);
    EXPECT_EQ(d.cmdOK.Caption(), "OK");
    EXPECT_EQ(d.cmdOK.Left(), 40);
    EXPECT_EQ(Region(12, 3, 55, 8),
              "┌[■]─────────────────── History ──────────────────────┐\n"
              "│                                                     │\n"
              "│ Select topic to display:                            │\n"
              "│ ┌───────────────────────────────────┐  ┌──────────┐ │\n"
              "│ │Beta                               │  │    OK    │ │\n"
              "│ │alpha                              │  └──────────┘ │\n"
              "│ │Contents                           │  ┌──────────┐ │\n"
              "│ │                                   │  │  Cancel  │ │");
  });
  window::ShowHistoryList();
  EXPECT_TRUE(opened);
}

TEST_F(HistoryModeTest, ChoosingAnEntryShowsItAndAddsItToTheHistory) {
  struct Case {
    const char* what;
    std::function<void()> input;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"Enter", [&] { screen->Key(Enter, 13); }, "alpha"},
      {"Up Enter", [&] { screen->Key(forms::key::Up), screen->Key(Enter, 13); }, "Beta"},
      {"double-click", [&] { DoubleClick(20, 9); }, "Contents"},  // the list's third row
  };
  for (const Case& c : cases) {
    // The history is cleared so that every case starts from the same three topics.
    engine::State().HistoryCount = 0;
    Visit({"Contents", "alpha", "Beta"});
    WhileOpen(c.input);
    FocusAway();
    window::ShowHistoryList();
    EXPECT_EQ(Caption(), "Help: " + c.shown) << c.what;
    // The chosen topic is appended as a new entry even when it is already in the history.
    EXPECT_EQ(History(), (Names{"Contents", "alpha", "Beta", c.shown})) << c.what;
    ExpectBackInHelpWindow();
    EXPECT_EQ(IdleCalls(), 1) << c.what << ": the input did not close it";
  }
}

}  // namespace

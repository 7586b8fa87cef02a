/*
 * Checks the Search dialog opened by engine::HelpSearch. It opens with every named topic listed,
 * sorted without regard to letter case, and the first one selected. Enter, OK, arrow keys, a typed
 * letter, End or a double-click shows the selected topic and adds it to the history. It also
 * covers a help file that was closed and is registered again, the message given when no help file
 * exists, nameless topics, names that differ only in case, and prefixes typed quickly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "forms/files/file_services.h"
#include "tests/dialog/dialog_fixture.h"

namespace {

using SearchTest = testing_support::DialogFixture;
using forms::key::Enter;

// Copies the list's entries in the order it shows them.
std::vector<std::string> Items(const forms::ListBox& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
  return out;
}

TEST_F(SearchTest, OpensInItsDesignStateWithAllNamesSortedAndTheFirstSelected) {
  bool opened = false;
  WhileOpen([&] {
    opened = true;
    dialog::HelpUtilsForm& d = Dialog();
    EXPECT_EQ(d.Caption(), "Search");
    EXPECT_EQ(d.Left(), 12);
    EXPECT_EQ(d.Top(), 3);
    EXPECT_EQ(d.Width(), 55);
    EXPECT_EQ(Items(d.lstSearch),
              (std::vector<std::string>{"alpha", "Beta", "Contents", "Three", "Zeta"}));
    EXPECT_EQ(d.lstSearch.Text(), "alpha");
    EXPECT_EQ(d.ActiveControl(), &d.lstSearch);
    EXPECT_TRUE(d.lblSelectTopic.Visible());
    EXPECT_FALSE(d.lstHistory.Visible() || d.txtCopyArea.Visible() || d.lblSelectText.Visible());
    EXPECT_EQ(d.cmdOK.Caption(), "OK");
    EXPECT_EQ(d.cmdOK.Left(), 40);
    EXPECT_EQ(Region(12, 3, 55, 10),
              "┌[■]─────────────────── Search ───────────────────────┐\n"
              "│                                                     │\n"
              "│ Select topic to display:                            │\n"
              "│ ┌───────────────────────────────────┐  ┌──────────┐ │\n"
              "│ │alpha                              │  │    OK    │ │\n"
              "│ │Beta                               │  └──────────┘ │\n"
              "│ │Contents                           │  ┌──────────┐ │\n"
              "│ │Three                              │  │  Cancel  │ │\n"
              "│ │Zeta                               │  └──────────┘ │\n"
              "│ │                                   │               │");
    // The selected name in the selected menu item's colour (7 by default), the others in 0.
    EXPECT_EQ(Colours(15, 7, 8, 2),
              "77777777\n"
              "00000000");
  });
  engine::HelpSearch();
  EXPECT_TRUE(opened);
}

TEST_F(SearchTest, ConfirmingShowsTheSelectedTopic) {
  struct Case {
    const char* what;
    std::function<void()> input;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"Enter", [&] { screen->Key(Enter, 13); }, "alpha"},
      {"OK", [&] { screen->Click(MidX(Dialog().cmdOK), MidY(Dialog().cmdOK)); }, "alpha"},
      {"Down Down Enter",
       [&] {
         // The comma operator queues the three keys in order.
         screen->Key(forms::key::Down), screen->Key(forms::key::Down), screen->Key(Enter, 13);
       },
       "Contents"},
      {"t Enter", [&] { screen->Char('t'), screen->Key(Enter, 13); }, "Three"},
      {"End Enter", [&] { screen->Key(forms::key::End), screen->Key(Enter, 13); }, "Zeta"},
      {"double-click", [&] { DoubleClick(20, 8); }, "Beta"},  // the list's second row
  };
  for (const Case& c : cases) {
    WhileOpen(c.input);
    FocusAway();
    engine::HelpSearch();
    EXPECT_EQ(Caption(), "Help: " + c.shown) << c.what;
    EXPECT_EQ(History().back(), c.shown) << c.what;
    ExpectBackInHelpWindow();
    // A single idle call shows that the input closed the dialog at once.
    EXPECT_EQ(IdleCalls(), 1) << c.what << ": the input did not close it";
  }
}

TEST_F(SearchTest, WithNoHelpFileOpenRegistersTheKnownFileAgain) {
  engine::HelpState& s = engine::State();
  // The help file is closed and its number cleared before the search starts.
  forms::Close(s.HelpFileNum);
  s.HelpFileNum = 0;
  WhileOpen([&] { screen->Key(Enter, 13); });
  engine::HelpSearch();
  // A fresh file number shows the known file was opened again, and the topic is shown without an
  // error message.
  EXPECT_NE(s.HelpFileNum, 0);
  EXPECT_EQ(Caption(), "Help: alpha");
  EXPECT_TRUE(Messages().empty());
}

using SearchWithoutFileTest = testing_support::HelpFixture;

TEST_F(SearchWithoutFileTest, WithoutAnyHelpFileSaysSoAndLoadsNoDialog) {
  engine::HelpSearch();
  // One message and no dialog: the search stops before loading the form.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].title, "Help");
  EXPECT_EQ(Messages()[0].text, engine::kMsgSearchNeedsFile);
  EXPECT_FALSE(dialog::HelpUtilsLoaded());
}

// A marker line as the file's last line (or an empty name line) makes a topic without a name:
// it is indexed, but Search does not list it.
TEST_F(SearchWithoutFileTest, NamelessTopicsAreNotListed) {
  Start(testing_support::HelpText({".TOPIC:", "Contents", "x", ".TOPIC:", "", "y", ".TOPIC:"}));
  ASSERT_EQ(engine::State().TopicNames.size(), 4u);
  std::vector<std::string> listed;
  std::string selected;
  WhileOpen([&] {
    listed = Items(dialog::frmHelpUtils().lstSearch);
    selected = dialog::frmHelpUtils().lstSearch.Text();
  });
  engine::HelpSearch();
  EXPECT_EQ(listed, std::vector<std::string>{"Contents"});
  // The only named topic is both listed and selected.
  EXPECT_EQ(selected, "Contents");
}

TEST_F(SearchWithoutFileTest, NamesDifferingInCaseAreBothListedAndShowTheFirstInFileOrder) {
  Start(testing_support::HelpText(
      {".TOPIC:", "Contents", "x", ".TOPIC:", "Note", "upper", ".TOPIC:", "note", "lower"}));
  std::vector<std::string> listed;
  WhileOpen([&] {
    listed = Items(dialog::frmHelpUtils().lstSearch);
    // Down selects "note", the second entry.
    screen->Key(forms::key::Down);
    screen->Key(Enter, 13);
  });
  engine::HelpSearch();
  // The later name was added last, so it stands before its equal.
  EXPECT_EQ(listed, (std::vector<std::string>{"Contents", "note", "Note"}));
  // "upper" is the first line of "Note", so choosing "note" shows the topic that comes first in
  // file order among names equal when case is ignored.
  EXPECT_EQ(engine::State().TopicLines.at(1), "upper");
}

// Characters typed less than a second apart make a prefix in the Search and History lists.
TEST_F(SearchWithoutFileTest, TypingANamePrefixSelectsTheFirstNameBeginningWithIt) {
  std::string bytes = testing_support::HelpText({".TOPIC:", "Contents", "x"});
  for (const char* name : {"Mouse", "Messages", "Topic 03199", "Topic 03200", "Topic 03201"})
    bytes += testing_support::HelpText({".TOPIC:", name, "x"});
  Start(bytes);
  int64_t clock = 1'000'000'000;
  auto typeQuickly = [&](const std::string& text) {
    // Each burst starts 5000 clock units after the last, and its characters follow 300 apart, so
    // only the characters within one burst join into a prefix.
    clock += 5000;
    for (char c : text) screen->Push(forms::InputEvent::Char(c).At(clock += 300));
  };
  // The s key opens Search, then "topic 032" selects Topic 03200, since Topic 03199 does not begin
  // with that prefix.
  typeQuickly("s");
  typeQuickly("topic 032");
  screen->Key(Enter, 13);
  Run();
  EXPECT_EQ(Caption(), "Help: Topic 03200");

  engine::HelpShowTopic("Mouse");
  engine::HelpShowTopic("Messages");
  typeQuickly("t");   // History...: Messages, Mouse (selected), Topic 03200, Contents
  typeQuickly("mo");  // "m" goes round to Messages, "mo" selects Mouse
  screen->Key(Enter, 13);
  Run();
  EXPECT_EQ(Caption(), "Help: Mouse");
}

}  // namespace

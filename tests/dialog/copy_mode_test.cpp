/*
 * Checks the copy mode of the shared help-utilities dialog. Each test shows Three, opens the box
 * with window::ShowCopyBox, and acts on it from the callback that WhileOpen runs while the dialog
 * is up. After it closes, the test checks Vantrel's clipboard, the terminal's clipboard (which
 * gets LF line ends), the messages and the viewer state. Copying must leave the topic, history and
 * link state alone. It must also reset the dialog, so that a later search opens in its own layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/messages.h"
#include "tests/dialog/dialog_fixture.h"

namespace {

using forms::key::Enter;
using forms::shift::Shift;

// Each test starts on Three, whose lines a, b and c give the copy text "a\rb\rc\r".
class CopyModeTest : public testing_support::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    Visit({"Three"});
  }
  std::string Clipboard() { return forms::App().ClipboardText(); }
};

TEST_F(CopyModeTest, OpensWideWithTheTopicTextAndTheButtonsMoved) {
  bool opened = false;
  WhileOpen([&] {
    opened = true;
    dialog::HelpUtilsForm& d = Dialog();
    EXPECT_EQ(d.Caption(), "Copy");
    EXPECT_EQ(d.Width(), 63);
    EXPECT_EQ(d.Left(), 8);
    EXPECT_EQ(d.Top(), 3);
    EXPECT_EQ(d.cmdOK.Caption(), "Copy");
    EXPECT_EQ(d.cmdOK.Left(), 48);
    EXPECT_EQ(d.cmdCancel.Left(), 48);
    EXPECT_EQ(d.cmdOK.Top(), 2);
    EXPECT_EQ(d.cmdCancel.Top(), 5);
    EXPECT_TRUE(d.txtCopyArea.Visible() && d.lblSelectText.Visible());
    EXPECT_FALSE(d.lstSearch.Visible() || d.lstHistory.Visible() || d.lblSelectTopic.Visible());
    // Each topic line ends in CR, including the last one.
    EXPECT_EQ(d.txtCopyArea.Text(), "a\rb\rc\r");
    EXPECT_EQ(d.ActiveControl(), &d.txtCopyArea);
    EXPECT_EQ(Region(8, 3, 63, 8),
              "┌[■]──────────────────────── Copy ────────────────────────────┐\n"
              "│                                                             │\n"
              "│ Select text to copy to the Clipboard:                       │\n"
              "│ ┌───────────────────────────────────────────┐  ┌──────────┐ │\n"
              "│ │a                                         ▲│  │   Copy   │ │\n"
              "│ │b                                         █│  └──────────┘ │\n"
              "│ │c                                         ░│  ┌──────────┐ │\n"
              "│ │                                          ░│  │  Cancel  │ │");
  });
  window::ShowCopyBox();
  EXPECT_TRUE(opened);
}

TEST_F(CopyModeTest, CopyWithoutASelectionTakesTheWholeTopicAndChangesNothingElse) {
  engine::HelpState& s = engine::State();
  // Link state is set to known values so the test can show that copying leaves it untouched.
  s.LinkTopic = "alpha", s.LinkLine = 1, s.LinkColumn = 3;
  const auto history = History();
  WhileOpen([&] { screen->Key(Enter, 13); });
  FocusAway();
  window::ShowCopyBox();
  EXPECT_EQ(Clipboard(), "a\rb\rc\r");
  EXPECT_EQ(screen->TerminalClipboard().back(), "a\nb\nc\n");
  EXPECT_EQ(Caption(), "Help: Three");
  EXPECT_EQ(History(), history);
  EXPECT_EQ(s.LinkTopic, "alpha");
  EXPECT_EQ(s.LinkLine, 1);
  EXPECT_EQ(s.LinkColumn, 3);
  ExpectBackInHelpWindow();
}

TEST_F(CopyModeTest, CopyWithASelectionTakesOnlyThatText) {
  WhileOpen([&] {
    // From the start of the text, Shift+Down selects "a\r" and Shift+Right adds "b", giving
    // "a\rb".
    screen->Key(forms::key::Down, 0, Shift);
    screen->Key(forms::key::Right, 0, Shift);
    screen->Click(MidX(Dialog().cmdOK), MidY(Dialog().cmdOK));
  });
  window::ShowCopyBox();
  EXPECT_EQ(Clipboard(), "a\rb");
  EXPECT_EQ(screen->TerminalClipboard().back(), "a\nb");
}

// Text too large for the terminal's clipboard stays on Vantrel's own, and the user is told.
TEST_F(CopyModeTest, TooLargeForTheTerminalsClipboardIsToldAfterTheDialogCloses) {
  // The terminal copy always uses LF line ends, so its length is 6 whatever Vantrel's own copy
  // holds.
  screen->clipboardCapacity = 5;  // "a\nb\nc\n" is 6 bytes
  WhileOpen([&] { screen->Key(Enter, 13); });
  window::ShowCopyBox();
  EXPECT_EQ(Clipboard(), "a\rb\rc\r");
  EXPECT_TRUE(screen->TerminalClipboard().empty());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].title, "Help");
  EXPECT_EQ(Messages()[0].text, engine::kMsgClipboardTooLarge);
  ExpectBackInHelpWindow();

  // A capacity equal to the length is enough. The message count stays at 1, so no second message
  // is shown.
  screen->clipboardCapacity = 6;
  WhileOpen([&] { screen->Key(Enter, 13); });
  window::ShowCopyBox();
  EXPECT_EQ(screen->TerminalClipboard().back(), "a\nb\nc\n");
  EXPECT_EQ(Messages().size(), 1u);
}

// A topic whose text would fill the copy box with more than 16 MB is refused with a message
// before anything is built; the dialog is not loaded.
TEST_F(CopyModeTest, TopicsTooLargeForTheCopyBoxAreRefused) {
  engine::HelpState& s = engine::State();
  // 514 × 32768 = 16,842,752 bytes, more than 16 × 1024 × 1024 = 16,777,216.
  s.TopicLines.assign(514, std::string(32767, 'x'));  // 513 lines of 32768 bytes with the CR
  bool dialogLoaded = true;
  // The callback runs while the refusal message is up and records whether the dialog was loaded
  // then.
  WhileOpen([&] { dialogLoaded = dialog::HelpUtilsLoaded(); });  // while the message is up
  window::ShowCopyBox();
  EXPECT_FALSE(dialogLoaded);
  EXPECT_EQ(LastMessage(), engine::kMsgTopicTooLargeToCopy);
  EXPECT_EQ(Clipboard(), "");
}

TEST_F(CopyModeTest, TheNextSearchStartsFromTheDesignState) {
  // A copy is made first, so this test sees whether the copy layout carries over into the search.
  WhileOpen([&] { screen->Key(Enter, 13); });
  window::ShowCopyBox();
  bool opened = false;
  WhileOpen([&] {
    opened = true;
    dialog::HelpUtilsForm& d = Dialog();
    EXPECT_EQ(d.Caption(), "Search");
    EXPECT_EQ(d.Width(), 55);
    EXPECT_EQ(d.Left(), 12);
    EXPECT_EQ(d.cmdOK.Left(), 40);
    EXPECT_EQ(d.cmdCancel.Left(), 40);
    EXPECT_EQ(d.cmdOK.Caption(), "OK");
    EXPECT_FALSE(d.txtCopyArea.Visible());
    EXPECT_TRUE(d.txtCopyArea.Text().empty());
    EXPECT_EQ(d.ActiveControl(), &d.lstSearch);
  });
  engine::HelpSearch();
  EXPECT_TRUE(opened);
}

}  // namespace

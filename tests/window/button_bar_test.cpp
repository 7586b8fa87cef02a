/*
 * Tests the help window's button bar: Back, Contents, their letters and Alt keys, clicks, and Esc.
 * Each test writes a four-topic help file, starts help on it and shows topics through
 * StartAndShow. It then queues input on the in-memory screen, runs the event loop and checks the
 * history, caption, button states and messages. Table tests call Restart between rows so that each
 * row begins with no file open and a fresh help state.
 */
#include <string>
#include <vector>

#include "support/help_fixture.h"

namespace {

using testing_support::HelpFixture;
using testing_support::HelpText;

class ButtonBarTest : public HelpFixture {
 protected:
  // Shows Contents at start-up, then the given topics in turn.
  void StartAndShow(const std::vector<std::string>& topics) {
    // Contents comes first, so start-up shows it and it becomes history entry 1. Beta holds a
    // reference to Alpha, which a Tab in Beta selects.
    Start(HelpText({".TOPIC:", "Contents", "the contents", ".TOPIC:", "Alpha", "alpha text",
                    ".TOPIC:", "Beta", "see {Alpha}", ".TOPIC:", "Gamma", "gamma text"}));
    for (const std::string& t : topics) engine::HelpShowTopic(t);
  }
  window::HelpMainForm& Form() { return window::frmHelpMain(); }
  // Back is button 2 of the bar and History is button 3; button 0 is Contents.
  bool BackEnabled() { return Form().cmdButtonBar(2).Enabled(); }
  bool HistoryEnabled() { return Form().cmdButtonBar(3).Enabled(); }
  // A left click on button i of the bar (screen row 2, the middle of the button).
  void ClickButton(int i) { screen->Click(1 + 13 * i + 5, 2); }
};

TEST_F(ButtonBarTest, BackShowsThePreviousTopic) {
  using V = std::vector<std::string>;
  struct Case {
    V shown;    // after Contents
    char key;   // what is pressed: a letter, 'A' for Alt+B, 'K' for a click on the button
    V history;  // after it
    const char* caption;
    bool back, history3;
  } cases[] = {
      {{}, 'b', {"Contents"}, "Help: Contents", false, false},  // Back still disabled
      {{}, 'B', {"Contents"}, "Help: Contents", false, false},
      {{}, 'A', {"Contents"}, "Help: Contents", false, false},
      {{}, 'K', {"Contents"}, "Help: Contents", false, false},
      {{"Alpha"}, 'b', {"Contents"}, "Help: Contents", false, false},
      {{"Alpha", "Beta"}, 'b', {"Contents", "Alpha"}, "Help: Alpha", true, false},
      {{"Alpha", "Beta"}, 'B', {"Contents", "Alpha"}, "Help: Alpha", true, false},
      {{"Alpha", "Beta"}, 'A', {"Contents", "Alpha"}, "Help: Alpha", true, false},
      {{"Alpha", "Beta"}, 'K', {"Contents", "Alpha"}, "Help: Alpha", true, false},
      {{"alpha", "BETA", "gamma"}, 'b', {"Contents", "Alpha", "Beta"}, "Help: Beta", true, true},
  };
  // In the last row, topics asked for as "alpha" and "BETA" go into history as "Alpha" and "Beta",
  // the spelling in the file.
  for (const Case& c : cases) {
    // The count includes Contents, so a row showing Alpha and Beta is traced as "3 topics".
    SCOPED_TRACE(std::to_string(c.shown.size() + 1) + " topics, key " + c.key);
    StartAndShow(c.shown);
    if (c.key == 'A')
      screen->Key('B', 0, forms::shift::Alt);
    else if (c.key == 'K')
      ClickButton(2);
    else
      screen->Char(c.key);
    Run();
    EXPECT_EQ(History(), c.history);
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(BackEnabled(), c.back);
    EXPECT_EQ(HistoryEnabled(), c.history3);
    EXPECT_TRUE(Messages().empty());
    // Restart gives the next row a new screen and an empty history, so rows cannot see each
    // other's topics.
    Restart();
  }
}

TEST_F(ButtonBarTest, BackFromAFullHistory) {
  std::vector<std::string> shown;
  // i = 0 gives Beta and i = 19 gives Alpha. With Contents this makes 21 topics shown.
  for (int i = 0; i < 20; ++i) shown.push_back(i % 2 ? "Alpha" : "Beta");  // 21 in all
  StartAndShow(shown);
  // Only 20 entries are kept, so Contents has dropped out of the front of the history.
  ASSERT_EQ(engine::State().HistoryCount, 20);
  screen->Char('b');
  screen->Char('b');
  Run();
  EXPECT_EQ(engine::State().HistoryCount, 18);
  // Two Backs leave entries 1..18, and entry 18 comes from an odd i, so it is Alpha.
  EXPECT_EQ(Caption(), "Help: Alpha");  // entries 18 of 20: Beta Alpha ... Beta Alpha
  EXPECT_EQ(History().front(), "Beta");
}

TEST_F(ButtonBarTest, ContentsByLetterAltKeyAndClick) {
  struct Case {
    char how;  // a letter, 'A' for Alt+C, 'K' for a click on the button
  } cases[] = {{'c'}, {'C'}, {'A'}, {'K'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("by ") + c.how);
    StartAndShow({"Beta"});
    // Tab selects the Alpha reference in Beta, so each row can check that Contents clears
    // LinkTopic.
    screen->Key(forms::key::Tab, 9);
    Run();
    ASSERT_EQ(engine::State().LinkTopic, "Alpha");
    if (c.how == 'A')
      screen->Key('C', 0, forms::shift::Alt);
    else if (c.how == 'K')
      ClickButton(0);
    else
      screen->Char(c.how);
    Run();
    EXPECT_EQ(Caption(), "Help: Contents");
    // Contents is added again even though it is already entry 1.
    EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "Beta", "Contents"}));
    EXPECT_EQ(engine::State().LinkTopic, "");
    EXPECT_TRUE(HistoryEnabled());
    EXPECT_TRUE(Form().pctBackground.HasFocus());
    Restart();
  }
}

// A letter acts only when its button is both enabled and visible, whatever its case.
TEST_F(ButtonBarTest, LettersNeedAVisibleEnabledButton) {
  struct Case {
    int button;
    bool enabled, visible;
    char letter;
    bool acts;
  } cases[] = {
      {0, false, true, 'c', false}, {0, false, true, 'C', false}, {0, true, false, 'c', false},
      {2, true, false, 'b', false}, {2, false, true, 'B', false}, {2, true, true, 'b', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("letter ") + c.letter + " button " + std::to_string(c.button));
    StartAndShow({"Alpha"});
    Form().cmdButtonBar(c.button).SetEnabled(c.enabled);
    Form().cmdButtonBar(c.button).SetVisible(c.visible);
    screen->Char(c.letter);
    Run();
    EXPECT_EQ(Caption(), c.acts ? "Help: Contents" : "Help: Alpha");
    // When Back acts it goes from Alpha to Contents, leaving one entry. Otherwise Contents and
    // Alpha remain.
    EXPECT_EQ(engine::State().HistoryCount, c.acts ? 1 : 2);
    Restart();
  }
}

TEST_F(ButtonBarTest, EscEndsTheProgram) {
  StartAndShow({"Alpha"});
  screen->Key(forms::key::Escape, 27);
  Run();
  // Esc unloads every form and closes the help file, which leaves HelpFileNum at 0.
  EXPECT_FALSE(window::HelpMainLoaded());
  EXPECT_FALSE(forms::App().AnyLoaded());
  EXPECT_EQ(engine::State().HelpFileNum, 0);
}

}  // namespace

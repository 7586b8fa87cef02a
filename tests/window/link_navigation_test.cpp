#include <cstdio>
#include <string>
#include <vector>

#include "support/help_fixture.h"

namespace {

using testing_support::HelpFixture;
using testing_support::HelpText;

// Walk, 35 lines:
//   1  "Intro {Alpha} and {Beta} here"  two references on a line (text at columns 8 and 20)
//   2  "{Ab}{Cd}"                        two adjacent references (columns 2 and 6)
//   3  "{Gamma} starts the line"         its topic is missing
//  30  "far {Delta}"                     below the first page (column 6)
//  31  98 dashes "{Epsilon123}"          text at columns 100..109
// All other lines are plain. Gamma is the only reference without a topic.
std::string HelpBytes() {
  std::string bytes = HelpText({".TOPIC:", "Contents", "start", ".TOPIC:", "Walk"});
  for (int i = 1; i <= 35; ++i) {
    char filler[16];
    std::snprintf(filler, sizeof filler, "filler %02d", i);
    std::string line = filler;
    if (i == 1) line = "Intro {Alpha} and {Beta} here";
    if (i == 2) line = "{Ab}{Cd}";
    if (i == 3) line = "{Gamma} starts the line";
    if (i == 30) line = "far {Delta}";
    if (i == 31) line = std::string(98, '-') + "{Epsilon123}";
    bytes += HelpText({line});
  }
  bytes += HelpText({".TOPIC:", "Single", "text", "see {Alpha} here"});
  bytes += HelpText({".TOPIC:", "Plain", "no", "references"});
  bytes += HelpText({".TOPIC:", "Broken", "{Alpha} ok", "bad} {Open no end"});
  bytes +=
      HelpText({".TOPIC:", "Wide", std::string(68, ' ') + "{Long-Reference-Name!}", "{Alpha}"});
  bytes += HelpText({".TOPIC:", "Short", "plain", "see {Alpha}"});
  bytes += HelpText({".TOPIC:", "Below"});  // a reference on line 21, just below the view
  for (int i = 1; i <= 20; ++i) bytes += HelpText({"plain"});
  bytes += HelpText({"{Alpha}"});
  for (const char* name : {"Alpha", "Beta", "Ab", "Cd", "Delta", "Epsilon123"})
    bytes += HelpText({".TOPIC:", name, std::string("the topic ") + name});
  return bytes;
}

class LinkNavigationTest : public HelpFixture {
 protected:
  void StartOn(const std::string& topic) {
    Start(HelpBytes());
    engine::HelpShowTopic(topic);
  }
  forms::PictureBox& Pct() { return window::frmHelpMain().pctBackground; }
  // 'T' Tab, 'S' Shift+Tab, 'E' Enter.
  void Keys(const std::string& keys) {
    for (char k : keys) {
      if (k == 'T') screen->Key(forms::key::Tab, 9);
      if (k == 'S') screen->Key(forms::key::Tab, 9, forms::shift::Shift);
      if (k == 'E') screen->Key(forms::key::Enter, 13);
    }
    Run();
  }
  // Cells [from, from + length) of a picture row are all in the link colour or all not.
  bool InLinkColor(int row, int from, int length) {
    for (int x = from; x < from + length; ++x)
      if (Pct().At(x, row).fg != engine::State().LinkColor) return false;
    return true;
  }
  bool InNormalColor(int row, int from, int length) {
    for (int x = from; x < from + length; ++x)
      if (Pct().At(x, row).fg != Pct().ForeColor()) return false;
    return true;
  }
  // A press inside the text area and a release at text-area cell (x, y), which may lie
  // outside it.
  void Release(int x, int y, int button = forms::button::Left) {
    screen->Push(forms::InputEvent::Press(1 + std::max(x, 0), 4 + std::max(y, 0), button));
    screen->Push(forms::InputEvent::Release(1 + x, 4 + y, button));
    Run();
  }
};

TEST_F(LinkNavigationTest, TabAndShiftTabWalks) {
  const char* noEnd = "No topic end marker found.";
  struct Case {
    const char* topic;
    const char* keys;  // T Tab, S Shift+Tab
    int line, column;
    const char* linkTopic;
    int top, left;
    const char* message;  // the only message shown, or ""
    bool lastKeyRedraws;
  } cases[] = {
      {"Walk", "T", 1, 8, "Alpha", 1, 1, "", true},
      {"Walk", "TT", 1, 20, "Beta", 1, 1, "", true},
      {"Walk", "TTT", 2, 2, "Ab", 1, 1, "", true},
      {"Walk", "TTTT", 2, 6, "Cd", 1, 1, "", true},
      {"Walk", "TTTTT", 3, 2, "Gamma", 1, 1, "", true},
      {"Walk", "TTTTTT", 30, 6, "Delta", 11, 1, "", true},  // line 30 on the bottom row
      {"Walk", "TTTTTTT", 31, 100, "Epsilon123", 12, 33, "", true},
      {"Walk", "TTTTTTTT", 1, 8, "Alpha", 1, 1, "", true},     // wraps to the first
      {"Walk", "S", 31, 100, "Epsilon123", 12, 33, "", true},  // first Shift+Tab: the last
      {"Walk", "SS", 30, 6, "Delta", 12, 1, "", true},         // in view: top stays
      {"Walk", "SSS", 3, 2, "Gamma", 3, 1, "", true},          // above: on the top row
      {"Walk", "SSSS", 2, 6, "Cd", 2, 1, "", true},
      {"Walk", "SSSSS", 2, 2, "Ab", 2, 1, "", true},  // adjacent, right to left
      {"Walk", "SSSSSS", 1, 20, "Beta", 1, 1, "", true},
      {"Walk", "SSSSSSS", 1, 8, "Alpha", 1, 1, "", true},
      {"Walk", "SSSSSSSS", 31, 100, "Epsilon123", 12, 33, "", true},  // wraps to the last
      {"Walk", "TTS", 1, 8, "Alpha", 1, 1, "", true},
      {"Walk", "STT", 1, 20, "Beta", 1, 1, "", true},
      {"Single", "T", 2, 6, "Alpha", 1, 1, "", true},
      {"Single", "TT", 2, 6, "Alpha", 1, 1, "", true},
      {"Single", "SS", 2, 6, "Alpha", 1, 1, "", true},
      {"Single", "TS", 2, 6, "Alpha", 1, 1, "", true},
      {"Plain", "T", 0, 0, "", 1, 1, "", false},
      {"Plain", "S", 0, 0, "", 1, 1, "", false},
      {"Broken", "T", 1, 2, "Alpha", 1, 1, "", true},
      {"Broken", "TT", 1, 2, "Alpha", 1, 1, noEnd, false},  // "bad}": the end is left of it
      {"Broken", "S", 0, 0, "", 1, 1, noEnd, false},
      {"Wide", "T", 1, 70, "Long-Reference-Name!", 1, 1, "", true},  // runs past: no move
      {"Wide", "TT", 2, 2, "Alpha", 1, 1, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.topic) + " " + c.keys);
    StartOn(c.topic);
    std::string keys = c.keys;
    Keys(keys.substr(0, keys.size() - 1));
    Mark();
    Keys(keys.substr(keys.size() - 1));
    const engine::HelpState& s = engine::State();
    EXPECT_EQ(s.LinkLine, c.line);
    EXPECT_EQ(s.LinkColumn, c.column);
    EXPECT_EQ(s.LinkTopic, c.linkTopic);
    EXPECT_EQ(s.TopLine, c.top);
    EXPECT_EQ(s.LeftColumn, c.left);
    EXPECT_EQ(window::frmHelpMain().vscHelp.Value(), c.top);
    EXPECT_EQ(Messages().size(), std::string(c.message).empty() ? 0u : 1u);
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(Marked(), !c.lastKeyRedraws);
    EXPECT_EQ(Caption(), "Help: " + std::string(c.topic));
    Restart();
  }
}

TEST_F(LinkNavigationTest, HighlightIsTheReferenceTextInTheLinkColour) {
  StartOn("Walk");
  ASSERT_NE(engine::State().LinkColor, Pct().ForeColor());
  Keys("T");  // Alpha: marker in cell 6, text in cells 7..11, end marker in cell 12
  EXPECT_TRUE(InLinkColor(0, 7, 5));
  EXPECT_TRUE(InNormalColor(0, 0, 7));
  EXPECT_TRUE(InNormalColor(0, 12, 66));
  EXPECT_EQ(Pct().At(7, 0).bg, Pct().BackColor());
  forms::App().Repaint();
  const forms::Cell& a = screen->Screen().At(1 + 7, 4);
  EXPECT_EQ(a.ch, U'A');
  EXPECT_EQ(a.fg, engine::State().LinkColor);
  EXPECT_EQ(screen->Screen().At(1 + 6, 4).ch, U'\u25C4');
  EXPECT_EQ(screen->Screen().At(1 + 6, 4).fg, Pct().ForeColor());

  Keys("T");  // Beta, cells 19..22; Alpha goes back to normal
  EXPECT_TRUE(InNormalColor(0, 0, 19));
  EXPECT_TRUE(InLinkColor(0, 19, 4));
  EXPECT_TRUE(InNormalColor(0, 23, 55));

  // Back past Alpha to Epsilon123, row 19 seen from column 33: cells 67..76, end marker 77.
  Keys("SS");
  ASSERT_EQ(engine::State().LeftColumn, 33);
  for (int row = 0; row < 19; ++row) EXPECT_TRUE(InNormalColor(row, 0, 78)) << row;
  EXPECT_TRUE(InNormalColor(19, 0, 67));
  EXPECT_TRUE(InLinkColor(19, 67, 10));
  EXPECT_EQ(Pct().At(77, 19).byte, 0x10);
  EXPECT_TRUE(InNormalColor(19, 77, 1));
}

TEST_F(LinkNavigationTest, MouseRelease) {
  struct Case {
    const char* topic;
    const char* keys;       // selects first: T Tab, S Shift+Tab
    int x, y;               // text-area cell of the release
    const char* follows;    // topic followed, or "" for none
    const char* linkTopic;  // LinkTopic when nothing is followed
    int button = forms::button::Left;
  } cases[] = {
      {"Walk", "T", 6, 0, "Alpha", ""},                        // on the start marker
      {"Walk", "T", 9, 0, "Alpha", ""},                        // on the text
      {"Walk", "T", 12, 0, "Alpha", ""},                       // on the end marker
      {"Walk", "T", 20, 0, "Beta", ""},                        // another one than the selected
      {"Walk", "T", 9, 0, "Alpha", "", forms::button::Right},  // any button
      {"Walk", "T", 3, 1, "Ab", ""},                           // end marker of Ab, next to Cd
      {"Walk", "T", 4, 1, "Cd", ""},                           // start marker of Cd, next to Ab
      {"Walk", "S", 70, 19, "Epsilon123", ""},                 // view at line 12, column 33
      {"Walk", "T", 1, 0, "", ""},                             // plain text before a reference
      {"Walk", "T", 14, 0, "", ""},       // between an end marker and the next start
      {"Walk", "T", 26, 0, "", ""},       // after the last reference of the line
      {"Walk", "T", 70, 0, "", ""},       // past the end of the line
      {"Walk", "T", 3, 5, "", ""},        // a line without references
      {"Walk", "S", 0, 19, "", ""},       // dashes left of Epsilon123, view at column 33
      {"Walk", "T", -1, 0, "", "Alpha"},  // left of the text area: ignored
      {"Walk", "T", 9, -1, "", "Alpha"},  // above the text area: ignored
      {"Short", "T", 6, 1, "Alpha", ""},  // on the topic's last line
      {"Short", "T", 2, 2, "", "Alpha"},  // below the last line: nothing changes
      {"Short", "T", 6, 19, "", "Alpha"},
      {"Below", "", 2, 20, "", ""},  // dragged off the bottom edge onto a hidden line
      {"Wide", "", 78, 0, "", ""},   // dragged off the right edge onto hidden text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.topic) + " " + c.keys + " at " + std::to_string(c.x) + "," +
                 std::to_string(c.y));
    StartOn(c.topic);
    Keys(c.keys);
    const engine::HelpState& s = engine::State();
    int line = s.LinkLine, column = s.LinkColumn, count = s.HistoryCount;
    Release(c.x, c.y, c.button);
    if (*c.follows) {
      EXPECT_EQ(Caption(), std::string("Help: ") + c.follows);
      EXPECT_EQ(s.HistoryCount, count + 1);
      EXPECT_EQ(s.History[s.HistoryCount], c.follows);
    } else {
      EXPECT_EQ(Caption(), std::string("Help: ") + c.topic);
      EXPECT_EQ(s.HistoryCount, count);
      EXPECT_EQ(s.LinkTopic, c.linkTopic);
      EXPECT_EQ(s.LinkLine, line);
      EXPECT_EQ(s.LinkColumn, column);
    }
    EXPECT_TRUE(Messages().empty());
    Restart();
  }
}

TEST_F(LinkNavigationTest, MissedClickEmptiesTheTopicButKeepsThePlace) {
  StartOn("Walk");
  Keys("T");
  Release(14, 0);  // between Alpha and Beta
  EXPECT_EQ(engine::State().LinkTopic, "");
  EXPECT_TRUE(InLinkColor(0, 7, 5)) << "nothing is redrawn by a missed click";
  Keys("E");
  EXPECT_EQ(Caption(), "Help: Walk");
  EXPECT_EQ(engine::State().HistoryCount, 2);
  Keys("T");  // goes on from Alpha
  EXPECT_EQ(engine::State().LinkTopic, "Beta");
}

TEST_F(LinkNavigationTest, EnterFollowsTheSelection) {
  StartOn("Walk");
  Keys("E");  // nothing selected yet
  EXPECT_EQ(Caption(), "Help: Walk");
  EXPECT_EQ(engine::State().HistoryCount, 2);

  Keys("TTE");
  const engine::HelpState& s = engine::State();
  EXPECT_EQ(Caption(), "Help: Beta");
  ASSERT_EQ(s.HistoryCount, 3);
  EXPECT_EQ(s.History[3], "Beta");
  EXPECT_EQ(s.LinkTopic, "");
  EXPECT_EQ(s.LinkLine, 0);
  EXPECT_EQ(TextRow(0).substr(0, 14), "the topic Beta");
  Keys("E");  // the new topic has no selection
  EXPECT_EQ(Caption(), "Help: Beta");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(LinkNavigationTest, MissingTopicLeavesTheTopicOnDisplay) {
  StartOn("Walk");
  Keys("TTTTTE");  // Gamma
  const engine::HelpState& s = engine::State();
  EXPECT_EQ(LastMessage(), "Help topic 'Gamma' not found.");
  EXPECT_EQ(Caption(), "Help: Walk");
  EXPECT_EQ(s.HistoryCount, 2);
  EXPECT_EQ(s.LinkTopic, "Gamma");
  EXPECT_EQ(s.LinkLine, 3);
  EXPECT_TRUE(InLinkColor(2, 1, 5));

  Release(3, 2);  // a click on Gamma is told the same
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(LastMessage(), "Help topic 'Gamma' not found.");
  EXPECT_EQ(Caption(), "Help: Walk");
  EXPECT_EQ(TextRow(0).substr(0, 5), "Intro");
  Keys("T");  // the window still takes keys after the message
  EXPECT_EQ(engine::State().LinkTopic, "Delta");
}

// A click on a reference to a missing topic leaves its name in LinkTopic while the selection's
// place stays at the reference selected before: the next drawing must not print that name
// there, and the line keeps its own text.
TEST_F(LinkNavigationTest, HighlightShowsOnlyTheTextThatIsThere) {
  StartOn("Walk");
  Keys("T");      // Alpha, line 1
  Release(3, 2);  // Gamma, line 3: not found
  EXPECT_EQ(engine::State().LinkTopic, "Gamma");
  EXPECT_EQ(engine::State().LinkLine, 1);
  screen->Key(forms::key::Down);
  screen->Key(forms::key::Up);
  Run();
  const std::string line = "Intro ◄Alpha► and ◄Beta► here";
  EXPECT_EQ(TextRow(0).substr(0, line.size()), line);
  EXPECT_TRUE(InNormalColor(0, 0, 30));
}

}  // namespace

/*
 * Checks how the help viewer starts: how the command tail is built from the program's arguments,
 * and how HelpStartup loads a help file and opens the main window centred on the screen. It also
 * covers what happens when the file is missing, invalid or has no Contents topic, and how closing,
 * hiding and resizing behave. Fixture tests pass help-file bytes to Start, queue keys on screen,
 * and let Run process them before checking the form, the engine State and the message log.
 */
#include <string>

#include "support/help_fixture.h"

namespace {

using testing_support::HelpFixture;
using testing_support::HelpText;

// The cases show the rule: arguments after the program name are joined with one blank, leading
// blanks are dropped and trailing ones kept, only ASCII letters are upper-cased (the 0xE4 byte
// stays), and the tail ends at a CR.
TEST(CommandTailTest, UpperCasedWithoutLeadingBlanks) {
  struct Case {
    std::vector<const char*> args;
    std::string tail;
  } cases[] = {
      {{"vantrel"}, ""},
      {{"vantrel", "c:\\docs\\"}, "C:\\DOCS\\"},
      {{"vantrel", "  docs/  "}, "DOCS/  "},
      {{"vantrel", "my", "dir/"}, "MY DIR/"},
      {{"vantrel", "a\rb"}, "A"},
      {{"vantrel", "\xe4x/"}, "\xe4X/"},
  };
  // The arguments go in as argc and argv would reach main.
  for (auto& c : cases)
    EXPECT_EQ(engine::CommandTail(static_cast<int>(c.args.size()), c.args.data()), c.tail);
}

class StartupTest : public HelpFixture {};

TEST_F(StartupTest, ShowsContentsInTheCentredWindow) {
  Start(HelpText({"preamble", ".TOPIC:", "Contents", "Welcome\tto help", ".TOPIC:", "Other"}));
  auto& form = window::frmHelpMain();
  EXPECT_TRUE(form.Visible());
  // On the fixture's default screen the 80-column window sits at the origin.
  EXPECT_EQ(form.Left(), 0);
  EXPECT_EQ(form.Top(), 0);
  // The tab stands in column 8: "to" starts in column 12.
  EXPECT_EQ(Region(0, 0, 80, 6),
            "┌─────────────────────────────── Help: Contents ───────────────────────────────┐\n"
            "│┌──────────┐ ┌──────────┐ ┌──────────┐ ┌──────────┐ ┌──────────┐ ┌──────────┐ │\n"
            "││ Contents │ │Search... │ │   Back   │ │History...│ │ Copy...  │ │   Exit   │ │\n"
            "│└──────────┘ └──────────┘ └──────────┘ └──────────┘ └──────────┘ └──────────┘ │\n"
            "│Welcome    to help                                                            ▲\n"
            "│                                                                              █");
}

TEST_F(StartupTest, WindowIsCentredOnTallerScreens) {
  // The tops match (height - 25) / 2 with integer division: 43 gives 9, 50 gives 12, and 24 gives
  // 0.
  for (auto [height, top] : {std::pair{43, 9}, std::pair{50, 12}, std::pair{24, 0}}) {
    Restart(80, height);
    Start(HelpText({".TOPIC:", "Contents", "x"}));
    EXPECT_EQ(window::frmHelpMain().Top(), top) << height;
  }
}

// Start-up failures show one message and leave no form loaded, so the program ends.
TEST_F(StartupTest, FailuresEndTheProgram) {
  // No help file has been written yet, so the lookup in the tail's directory fails.
  engine::HelpStartup(Tail());
  EXPECT_EQ(LastMessage(), "Help file " + Tail() + "Vantrel.HLP not found.");
  EXPECT_FALSE(forms::App().AnyLoaded());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].title, "Help");

  // Clearing the log lets the second failure be checked on its own.
  forms::App().ClearMessages();
  // These bytes hold no marker line, so the file is rejected rather than not found.
  Start("no topics here\r\n");
  EXPECT_EQ(LastMessage(), Tail() + "Vantrel.HLP is not a valid Help file.");
  EXPECT_FALSE(forms::App().AnyLoaded());
}

TEST_F(StartupTest, WithoutContentsTheEmptyWindowOpens) {
  Start(HelpText({".TOPIC:", "Index", "x"}));
  EXPECT_EQ(LastMessage(), "Help topic 'Contents' not found.");
  auto& form = window::frmHelpMain();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.Caption(), "Help");
  EXPECT_EQ(TextRow(0), std::string(78, ' '));
  // An empty page: nothing to scroll to.
  EXPECT_EQ(form.vscHelp.Max(), 1);
  // Neither Ctrl+End nor PageDown may move past the single line of an empty page.
  screen->Key(forms::key::End, 0, forms::shift::Ctrl);
  screen->Key(forms::key::PageDown);
  Run();
  EXPECT_EQ(form.vscHelp.Value(), 1);
  EXPECT_EQ(engine::State().TopLine, 1);
  // Escape is sent with its character code 27.
  screen->Key(forms::key::Escape, 27);
  Run();
  EXPECT_FALSE(forms::App().AnyLoaded());
}

TEST_F(StartupTest, DirectoryIsFoundWithoutRegardToCase) {
  std::filesystem::create_directories(dir + "/docs");
  // The directory and file are lower case, while CommandTail upper-cases the whole tail, so
  // HelpStartup must find them without regard to case.
  std::ofstream(dir + "/docs/vantrel.hlp", std::ios::binary)
      << HelpText({".TOPIC:", "Contents", "found"});
  std::string tail =
      engine::CommandTail(2, std::vector<const char*>{"vantrel", (dir + "/docs/").c_str()}.data());
  engine::HelpStartup(tail);
  EXPECT_TRUE(Messages().empty()) << LastMessage();
  EXPECT_EQ(TextRow(0).substr(0, 5), "found");
}

TEST_F(StartupTest, ExitAndEscCloseHelp) {
  for (bool useEsc : {false, true}) {
    Restart(80, 25);
    Start(HelpText({".TOPIC:", "Contents", "x"}));
    // The number is kept because State().HelpFileNum drops to 0 once help closes.
    int fileNum = engine::State().HelpFileNum;
    ASSERT_TRUE(forms::IsOpen(fileNum));
    if (useEsc) {
      screen->Key(forms::key::Escape, 27);
    } else {
      // Alt+E is the Exit button.
      screen->Key('E', 0, forms::shift::Alt);
    }
    Run();
    EXPECT_EQ(engine::State().HelpClosing, engine::kTrue);
    EXPECT_EQ(engine::State().HelpFileNum, 0);
    EXPECT_FALSE(forms::IsOpen(fileNum));
    EXPECT_FALSE(forms::App().AnyLoaded());
  }
}

TEST_F(StartupTest, AnUnloadFromElsewhereOnlyHides) {
  Start(HelpText({".TOPIC:", "Contents", "x", ".TOPIC:", "Next", "y"}));
  auto& form = window::frmHelpMain();
  // Unload returns false: the form stays loaded and only hides, and the help file stays open.
  EXPECT_FALSE(forms::App().Unload(form));
  EXPECT_TRUE(window::HelpMainLoaded());
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(forms::IsOpen(engine::State().HelpFileNum));
  // Showing a topic makes the hidden form visible again.
  engine::HelpShowTopic("Next");
  EXPECT_TRUE(form.Visible());
}

}  // namespace

namespace {

// Screens smaller than the window cut it off; it stays usable, and a resize repaints.
TEST_F(StartupTest, SmallScreensAndResize) {
  std::string bytes = HelpText({".TOPIC:", "Contents"});
  for (int i = 1; i <= 40; ++i) bytes += "Line " + std::to_string(i) + "\r\n";
  for (auto [w, h] : {std::pair{60, 20}, std::pair{80, 24}}) {
    Restart(w, h);
    Start(bytes);
    screen->Key(forms::key::PageDown);
    Run();
    EXPECT_EQ(engine::State().TopLine, 21);
    // A 60-column screen gives a left of -10, leaving the window cut off on both sides.
    EXPECT_EQ(window::frmHelpMain().Left(), (w - 80) / 2);
    EXPECT_EQ(screen->Screen().Width(), w);
  }
  screen->Resize(100, 30);
  Run();
  EXPECT_EQ(screen->Screen().Width(), 100);
  EXPECT_EQ(screen->Screen().Height(), 30);
  // The window keeps its place; the rest is desktop.
  EXPECT_EQ(screen->Screen().At(1, 4).ch, U'L');
  // Past the window, the desktop is drawn rather than left blank.
  EXPECT_NE(screen->Screen().At(95, 28).ch, U' ');
}

// On a screen narrower than the text area every row of the area is still cleared when a
// shorter topic follows a wider one, also after the screen has grown.
TEST_F(StartupTest, NarrowScreensClearTheWholeTextArea) {
  std::string bytes = HelpText({".TOPIC:", "Contents"});
  // Twenty lines of 78 bytes fill every row of the text area to its full width.
  for (int i = 1; i <= 20; ++i) bytes += std::string(78, 'W') + "\r\n";
  bytes += HelpText({".TOPIC:", "Short", "s"});
  Restart(40, 25);
  Start(bytes);
  screen->Resize(100, 30);
  Run();
  // Short, then the wide Contents, then Short again, so the second Short paint has to clear the
  // wide rows.
  engine::HelpShowTopic("Short");
  engine::HelpShowTopic("Contents");
  engine::HelpShowTopic("Short");
  const forms::PictureBox& pct = window::frmHelpMain().pctBackground;
  for (int y = 0; y < 20; ++y)
    for (int x = y == 0 ? 1 : 0; x < 78; ++x) ASSERT_EQ(pct.At(x, y).byte, ' ') << x << "," << y;
}

}  // namespace

/*
 * Tests HelpRegister, which opens a help file, splits it into topics at marker lines and fills the
 * shared engine state with topic names, index entries, an empty history, display settings and the
 * button bar. Register writes the file into the fixture's directory and registers it by the path
 * Tail() gives, returning the Registered flag; Names returns TopicNames without entry 0, which
 * stands for the preamble. Tests call forms::CloseAll between registrations, and the random test
 * also resets State, so each round starts with no file open.
 */
#include <string>

#include "support/help_fixture.h"

namespace {

using testing_support::HelpFixture;
using testing_support::HelpText;

class RegisterTest : public HelpFixture {
 protected:
  // Registers dir/Vantrel.HLP; returns the Registered flag.
  int16_t Register(const std::string& bytes) {
    Write("Vantrel.HLP", bytes);
    int16_t registered = 0;
    engine::HelpRegister(Tail() + "Vantrel.HLP", registered);
    return registered;
  }
  // Entry 0 belongs to the preamble and has the name "", so it is left out.
  std::vector<std::string> Names() const {
    auto& n = engine::State().TopicNames;
    return {n.begin() + 1, n.end()};
  }
};

// Which lines open a topic: each case is one candidate marker line between two topics.
TEST_F(RegisterTest, MarkerLines) {
  // A marker is ".TOPIC:" in capitals at the start of the line, followed by nothing or by blanks
  // only; a tab or a name after it, a leading blank or lower case make an ordinary line. A NUL
  // byte inside still makes a marker, as NULs are dropped on reading.
  struct Case {
    std::string line;
    bool marker;
  } cases[] = {
      {".TOPIC:", true},  {".TOPIC:   ", true},    {" .TOPIC:", false},
      {".topic:", false}, {".TOPIC: Name", false}, {".TOPIC:\t", false},
      {".TOPIC", false},  {"x.TOPIC:", false},     {std::string(".TOP\0IC:", 8), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The candidate sits between "body" and "Second": as a marker it makes "Second" the name of a
    // second topic, otherwise both lines stay in First's body.
    ASSERT_EQ(Register(HelpText({".TOPIC:", "First", "body", c.line, "Second", "more"})),
              engine::kTrue);
    EXPECT_EQ(Names().size(), c.marker ? 2u : 1u);
    forms::CloseAll();
  }
}

TEST_F(RegisterTest, IndexHoldsNamesPositionsAndCounts) {
  std::string bytes = HelpText(
      {"preamble 1", "preamble 2", ".TOPIC:", " Contents ", "a", "", "b", ".TOPIC:", "Second"});
  ASSERT_EQ(Register(bytes), engine::kTrue);
  auto& s = engine::State();
  ASSERT_EQ(s.TopicNames.size(), 3u);
  EXPECT_EQ(s.TopicNames[0], "");
  // The name keeps its leading and trailing blanks.
  EXPECT_EQ(s.TopicNames[1], " Contents ");  // the name line is taken whole
  // Entry 0 counts the two preamble lines from position 0.
  EXPECT_EQ(s.TopicIndex[0].LineCount, 2);
  EXPECT_EQ(s.TopicIndex[0].FilePos, 0);
  EXPECT_EQ(s.TopicIndex[1].LineCount, 3);
  // Positions are one-based: topic 1's body begins at the offset of "a\r\n" plus one.
  EXPECT_EQ(s.TopicIndex[1].FilePos, static_cast<int32_t>(bytes.find("a\r\n") + 1));
  EXPECT_EQ(s.TopicIndex[2].LineCount, 0);
  // A topic with no lines gets the position one past the file's last byte.
  EXPECT_EQ(s.TopicIndex[2].FilePos, static_cast<int32_t>(bytes.size() + 1));
  EXPECT_EQ(s.HistorySize, 20);
  // History holds one slot more than HistorySize.
  EXPECT_EQ(s.History.size(), 21u);
  EXPECT_EQ(s.HistoryCount, 0);
  EXPECT_EQ(s.BlankLine, std::string(80, ' '));
  EXPECT_EQ(s.BlankPadLines, 3);
  EXPECT_EQ(s.UtilsBackColor, 7);
  EXPECT_EQ(s.UtilsForeColor, 0);
  EXPECT_NE(s.HelpFileNum, 0);
  EXPECT_EQ(s.HelpFileName, Tail() + "Vantrel.HLP");
  auto& form = window::frmHelpMain();
  // Buttons 0 and 1 start enabled, 2 and 3 disabled; ShowTopicTest shows 2 and 3 being enabled as
  // the history grows.
  EXPECT_TRUE(form.cmdButtonBar(0).Enabled());
  EXPECT_TRUE(form.cmdButtonBar(1).Enabled());
  EXPECT_FALSE(form.cmdButtonBar(2).Enabled());
  EXPECT_FALSE(form.cmdButtonBar(3).Enabled());
  // Registering does not show the window.
  EXPECT_FALSE(form.Visible());
}

TEST_F(RegisterTest, IndexIsTrimmedToTheTopicCount) {
  // Counts on both sides of 50 and 100: each table must end with exactly one entry per topic plus
  // entry 0, the last holding the last topic.
  for (int topics : {1, 50, 51, 101}) {
    std::string bytes;
    for (int i = 1; i <= topics; ++i) bytes += HelpText({".TOPIC:", "T" + std::to_string(i), "x"});
    ASSERT_EQ(Register(bytes), engine::kTrue);
    EXPECT_EQ(engine::State().TopicNames.size(), static_cast<size_t>(topics) + 1);
    EXPECT_EQ(engine::State().TopicIndex.size(), static_cast<size_t>(topics) + 1);
    EXPECT_EQ(engine::State().TopicNames.back(), "T" + std::to_string(topics));
    forms::CloseAll();
  }
}

// Files that hold no topic: the message names the file as it was passed.
TEST_F(RegisterTest, NotValidHelpFiles) {
  // An empty file, text without markers, a file whose lines end in LF alone, and a marker that
  // comes only after Ctrl+Z.
  const std::string cases[] = {
      "", "just text\r\nmore text\r\n",
      ".TOPIC:\nContents\nbody\n",                    // LF alone does not end a line
      "text\r\n\x1A.TOPIC:\r\nContents\r\nbody\r\n",  // nothing after Ctrl+Z is read
  };
  for (const std::string& bytes : cases) {
    // Cleared so LastMessage can only come from this registration.
    forms::App().ClearMessages();
    EXPECT_EQ(Register(bytes), engine::kFalse);
    EXPECT_EQ(LastMessage(), Tail() + "Vantrel.HLP is not a valid Help file.");
    // A failed registration leaves no help file open and the main window unloaded.
    EXPECT_EQ(engine::State().HelpFileNum, 0);
    EXPECT_FALSE(forms::IsOpen(1));
    EXPECT_FALSE(window::HelpMainLoaded());
  }
}

TEST_F(RegisterTest, CtrlZEndsTheLastTopic) {
  // Reading stops at the Ctrl+Z, so "three" and the topic Hidden are never seen and Contents keeps
  // two lines.
  ASSERT_EQ(Register(HelpText({".TOPIC:", "Contents", "one", "two"}) + "\x1A" +
                     HelpText({"three", ".TOPIC:", "Hidden"})),
            engine::kTrue);
  EXPECT_EQ(Names(), std::vector<std::string>{"Contents"});
  EXPECT_EQ(engine::State().TopicIndex[1].LineCount, 2);
}

TEST_F(RegisterTest, MarkerAsTheLastLineMakesAnEmptyTopic) {
  // With or without a line end, a final marker adds a topic named "" with no lines, positioned one
  // past the end of the file.
  for (std::string end : {".TOPIC:", ".TOPIC:\r\n"}) {
    std::string bytes = HelpText({".TOPIC:", "Contents", "x"}) + end;
    ASSERT_EQ(Register(bytes), engine::kTrue);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Contents", ""}));
    EXPECT_EQ(engine::State().TopicIndex[2].LineCount, 0);
    EXPECT_EQ(engine::State().TopicIndex[2].FilePos, static_cast<int32_t>(bytes.size() + 1));
    forms::CloseAll();
  }
}

TEST_F(RegisterTest, MissingFiles) {
  // A name with a separator is shown as passed; one without gets the current directory.
  int16_t registered = -1;
  engine::HelpRegister(Tail() + "Missing.HLP", registered);
  EXPECT_EQ(registered, engine::kFalse);
  EXPECT_EQ(LastMessage(), "Help file " + Tail() + "Missing.HLP not found.");
  EXPECT_EQ(engine::State().HelpFileNum, 0);
  // A missing file leaves HelpClosing set and no form loaded.
  EXPECT_EQ(engine::State().HelpClosing, engine::kTrue);
  EXPECT_FALSE(forms::App().AnyLoaded());

  engine::HelpRegister("NoSuchFile.HLP", registered);
  EXPECT_EQ(LastMessage(),
            "Help file " + forms::CompleteName("NoSuchFile.HLP", forms::CurrentDirectory(), '/') +
                " not found.");

  // A directory under the help file's name is reported as not found too.
  std::filesystem::create_directory(dir + "/Sub.HLP");
  engine::HelpRegister(Tail() + "Sub.HLP", registered);
  EXPECT_EQ(registered, engine::kFalse);
  EXPECT_EQ(LastMessage(), "Help file " + Tail() + "Sub.HLP not found.");
}

TEST_F(RegisterTest, UnreadableFileIsNotFound) {
  Write("Vantrel.HLP", HelpText({".TOPIC:", "Contents"}));
  // The file allows no access at all, while its directory allows everything.
  std::filesystem::permissions(dir + "/Vantrel.HLP", std::filesystem::perms::none);
  // Only the file's own permission may stand in the way, not its directory's.
  std::filesystem::permissions(dir, std::filesystem::perms::all);
  // Root reads anything: check as an ordinary user in a child process.
  EXPECT_EXIT(
      {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::exit(3);
        int16_t registered = -1;
        engine::HelpRegister(Tail() + "Vantrel.HLP", registered);
        bool ok = registered == engine::kFalse &&
                  LastMessage() == "Help file " + Tail() + "Vantrel.HLP not found.";
        std::exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Past the format's limits: the first 32767 topics are kept, with a message; longer topics
// and lines are cut.
TEST_F(RegisterTest, LimitsOfTheFormatAreCutNotWrapped) {
  std::string bytes;
  bytes.reserve(32768 * 16);
  // 32768 topics, one past the limit.
  for (int i = 1; i <= 32768; ++i) bytes += ".TOPIC:\r\nT" + std::to_string(i) + "\r\n";
  ASSERT_EQ(Register(bytes), engine::kTrue);
  // 32767 kept topics plus entry 0.
  EXPECT_EQ(engine::State().TopicNames.size(), 32768u);
  EXPECT_EQ(engine::State().TopicNames.back(), "T32767");
  const std::string file = "Help file " + Tail() + "Vantrel.HLP";
  EXPECT_EQ(LastMessage(),
            file + " holds more than 32767 topics; only the first 32767 are listed.");
  forms::CloseAll();

  // A name of 40000 bytes and 40000 empty body lines; both are cut to 32767.
  std::string longTopic = HelpText({".TOPIC:", std::string(40000, 'N')});
  for (int i = 0; i < 40000; ++i) longTopic += "\r\n";
  ASSERT_EQ(Register(longTopic), engine::kTrue);
  EXPECT_EQ(engine::State().TopicNames[1], std::string(32767, 'N'));
  EXPECT_EQ(engine::State().TopicIndex[1].LineCount, 32767);
  EXPECT_EQ(LastMessage(),
            file + " has topics of more than 32767 lines; only their first 32767 are shown.");
}

// A line cut at the format's limit is reported once for the file, when a topic that holds one
// is first shown; lines of any length up to the limit are not.
TEST_F(RegisterTest, CutLinesAreReportedOnceWhenShown) {
  // Lines of exactly 32767, 32768 and 70000 bytes; showing Contents at Start adds no message,
  // since its line is within the limit.
  Start(HelpText({".TOPIC:", "Contents", std::string(32767, 'a'), ".TOPIC:", "Long",
                  std::string(32768, 'b'), ".TOPIC:", "Longer", std::string(70000, 'c')}));
  EXPECT_TRUE(Messages().empty());
  engine::HelpShowTopic("Long");
  // The shown topic's first line is at index 1.
  EXPECT_EQ(engine::State().TopicLines[1], std::string(32767, 'b'));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(LastMessage(), "Help file " + Tail() +
                               "Vantrel.HLP has lines of more than 32767 characters; they are "
                               "cut there.");
  // Showing Longer and then Long again adds no message: the report is made once for the file.
  engine::HelpShowTopic("Longer");
  engine::HelpShowTopic("Long");
  EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(RegisterTest, RandomBytesNeverCrash) {
  uint32_t seed = 12345;
  for (int round = 0; round < 40; ++round) {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) {
      // A linear congruential generator; each byte is taken from the higher bits of the seed.
      seed = seed * 1103515245 + 12345;
      bytes += static_cast<char>(seed >> 16);
      // After about one byte in 97, a marker line, so most rounds hold several topics.
      if ((seed >> 8) % 97 == 0) bytes += "\r\n.TOPIC:\r\n";
    }
    int16_t registered = Register(bytes);
    // Every topic of a registered file is shown as well, so the reading of topic bodies gets the
    // random bytes too.
    if (registered) {
      for (size_t t = 1; t < engine::State().TopicNames.size(); ++t)
        engine::HelpShowTopic(engine::State().TopicNames[t]);
    }
    forms::CloseAll();
    // The state is reset so the next round registers from scratch.
    engine::State() = engine::HelpState{};
  }
}

}  // namespace

/*
 * Tests HelpShowTopic, which looks a topic up by name, reads its lines from the open help file,
 * records it in the history and redraws the help window. Each test starts the viewer through the
 * fixture with a file built by StartWith or Start, then checks the caption, text rows, history,
 * button bar and scroll bar that showing a topic leaves. Failures show messages: an unknown or
 * empty name, a read error, and a call with no file registered, which makes HelpShowTopic register
 * the file again first.
 */
#include <filesystem>
#include <string>

#include "support/help_fixture.h"

namespace {

using testing_support::HelpFixture;
using testing_support::HelpText;

class ShowTopicTest : public HelpFixture {
 protected:
  // Builds the file from lines joined with CR LF and starts the viewer on it.
  void StartWith(std::initializer_list<std::string> lines) { Start(HelpText(lines)); }
};

TEST_F(ShowTopicTest, LookupIgnoresCaseButNotBlanks) {
  StartWith({".TOPIC:", "Contents", "first page", ".TOPIC:", "Caf\x84", "coffee"});
  for (std::string name : {"contents", "CONTENTS", "Contents"}) {
    // The caption shows the name as passed, while the history records the name stored in the file.
    engine::HelpShowTopic(name);
    EXPECT_EQ(Caption(), "Help: " + name);
    EXPECT_EQ(History().back(), "Contents");
  }
  engine::HelpShowTopic("CAF\x8E");  // code page 850's capital of 0x84
  EXPECT_EQ(History().back(), "Caf\x84");
  EXPECT_EQ(TextRow(0).substr(0, 6), "coffee");

  int count = engine::State().HistoryCount;
  // A trailing blank makes a different name; the failed lookup adds no history entry and leaves
  // the previous caption.
  engine::HelpShowTopic("Contents ");
  EXPECT_EQ(LastMessage(), "Help topic 'Contents ' not found.");
  EXPECT_EQ(engine::State().HistoryCount, count);
  EXPECT_EQ(Caption(), "Help: CAF\x8E");

  engine::HelpShowTopic("");
  EXPECT_EQ(LastMessage(), "A Help topic must be supplied");
}

TEST_F(ShowTopicTest, HistoryKeepsTheLastTwentyAndSetsTheButtons) {
  StartWith({".TOPIC:", "Contents", "x", ".TOPIC:", "A", "a", ".TOPIC:", "B", "b"});
  auto& form = window::frmHelpMain();
  EXPECT_EQ(History(), std::vector<std::string>{"Contents"});
  EXPECT_FALSE(form.cmdButtonBar(2).Enabled());
  EXPECT_FALSE(form.cmdButtonBar(3).Enabled());
  // Button 2 is enabled once the history holds two topics, button 3 once it holds three.
  engine::HelpShowTopic("a");
  EXPECT_TRUE(form.cmdButtonBar(2).Enabled());
  EXPECT_FALSE(form.cmdButtonBar(3).Enabled());
  engine::HelpShowTopic("a");  // the same topic twice is recorded twice
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "A", "A"}));
  EXPECT_TRUE(form.cmdButtonBar(3).Enabled());
  // Eighteen more shows make 21 in all, one past the 20 kept, so the oldest is dropped.
  for (int i = 0; i < 18; ++i) engine::HelpShowTopic(i % 2 ? "A" : "B");
  EXPECT_EQ(engine::State().HistoryCount, 20);
  EXPECT_EQ(History().front(), "A");  // "Contents", the oldest, was dropped
  EXPECT_EQ(History().back(), "A");
}

TEST_F(ShowTopicTest, ScrollBarRangeFollowsTheTopicLength) {
  std::string bytes = HelpText({".TOPIC:", "Contents", "short"});
  bytes += HelpText({".TOPIC:", "Twenty"});
  for (int i = 0; i < 20; ++i) bytes += "line\r\n";
  bytes += HelpText({".TOPIC:", "Long"});
  for (int i = 0; i < 65; ++i) bytes += "line\r\n";
  Start(bytes);
  auto& bar = window::frmHelpMain().vscHelp;
  struct Case {
    const char* topic;
    int max;
  } cases[] = {{"Contents", 1}, {"Twenty", 1}, {"Long", 46}};
  for (auto& c : cases) {
    engine::HelpShowTopic(c.topic);
    EXPECT_EQ(bar.Max(), c.max) << c.topic;
    EXPECT_EQ(bar.Value(), 1);
    EXPECT_EQ(bar.Min(), 1);
    EXPECT_EQ(bar.PageStep(), 20);
  }
}

// After a tab the next character lands on a one-based column that is a multiple of 4, and a tab
// always adds at least one blank: "abc\tx" puts x at column 8.
TEST_F(ShowTopicTest, TabsExpandToMultiplesOfFour) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\tb", "a  b"},
      {"\tx", "   x"},
      {"ab\t\tc", "ab " + std::string(4, ' ') + "c"},
      {"abc\tx", "abc    x"},
      {"no tabs", "no tabs"},
      {"\t", "   "},
  };
  for (auto& c : cases) EXPECT_EQ(engine::ExpandTabs(c.in), c.out) << c.in;
  // The expansion stops at kMaxLineBytes, however many tabs there are.
  EXPECT_EQ(engine::ExpandTabs(std::string(20000, '\t')).size(), forms::kMaxLineBytes);
}

TEST_F(ShowTopicTest, ATopicWithoutLinesShowsAnEmptyPage) {
  StartWith({".TOPIC:", "Contents", "some text", ".TOPIC:", "Empty", ".TOPIC:", "Last"});
  EXPECT_EQ(TextRow(0).substr(0, 9), "some text");
  engine::HelpShowTopic("Empty");
  EXPECT_EQ(Caption(), "Help: Empty");
  EXPECT_EQ(TextRow(0), std::string(78, ' '));
  // The last topic of the file, with no lines, also shows an empty page.
  engine::HelpShowTopic("Last");
  EXPECT_EQ(TextRow(0), std::string(78, ' '));
}

TEST_F(ShowTopicTest, SelectionIsClearedAndMinimisedWindowRestored) {
  StartWith({".TOPIC:", "Contents", "{Other}", ".TOPIC:", "Other", "x"});
  auto& s = engine::State();
  s.LinkTopic = "Other", s.LinkLine = 1, s.LinkColumn = 2;
  // Mode 1 is the minimised window the test expects to be restored to mode 0.
  window::frmHelpMain().SetWindowMode(1);
  // The argument is a reference to LinkTopic, which is cleared during the call, yet Other is still
  // shown.
  engine::HelpShowTopic(s.LinkTopic);  // its own argument is cleared on the way
  EXPECT_EQ(Caption(), "Help: Other");
  EXPECT_EQ(s.LinkTopic, "");
  EXPECT_EQ(s.LinkLine, 0);
  EXPECT_EQ(s.LinkColumn, 0);
  EXPECT_EQ(window::frmHelpMain().WindowMode(), 0);
}

TEST_F(ShowTopicTest, ReadFailureAfterRegistrationIsReported) {
  // The file is larger than the read buffer, so the topic at its end is read afresh.
  std::string bytes = HelpText({".TOPIC:", "Contents", "x", ".TOPIC:", "Filler"});
  // About 2.4 megabytes of filler, so Second lies beyond what is read first.
  for (int i = 0; i < 40000; ++i) bytes += std::string(60, 'f') + "\r\n";
  Start(bytes + HelpText({".TOPIC:", "Second", "1", "2", "3"}));
  std::string path = dir + "/Vantrel.HLP";
  // Cutting eight bytes removes Second's last lines, so reading them fails.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 8);
  engine::HelpShowTopic("Second");
  EXPECT_EQ(LastMessage(), "Help file " + Tail() + "Vantrel.HLP could not be read.");
  // The read failure closes the help file and unloads the window.
  EXPECT_EQ(engine::State().HelpFileNum, 0);
  EXPECT_FALSE(window::HelpMainLoaded());
}

TEST_F(ShowTopicTest, ReRegistersWhenNoFileIsOpen) {
  engine::HelpShowTopic("Contents");
  EXPECT_EQ(LastMessage(),
            "You must call the HelpRegister procedure before calling HelpShowTopic.");

  StartWith({".TOPIC:", "Contents", "x", ".TOPIC:", "Second", "y"});
  auto& s = engine::State();
  // Closing the file and zeroing HelpFileNum makes the next show register the same file again.
  forms::Close(s.HelpFileNum);
  s.HelpFileNum = 0;
  engine::HelpShowTopic("second");
  EXPECT_NE(s.HelpFileNum, 0);
  EXPECT_EQ(s.HistoryCount, 1);  // registering again starts a new history
  EXPECT_EQ(TextRow(0).substr(0, 1), "y");

  forms::Close(s.HelpFileNum);
  s.HelpFileNum = 0;
  std::filesystem::remove(dir + "/Vantrel.HLP");
  forms::App().ClearMessages();
  engine::HelpShowTopic("Second");
  // With the file gone, registering fails first and the show then reports that no file is
  // registered: two messages in that order.
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[0].text, "Help file " + Tail() + "Vantrel.HLP not found.");
  EXPECT_EQ(Messages()[1].text,
            "You must call the HelpRegister procedure before calling HelpShowTopic.");
}

}  // namespace

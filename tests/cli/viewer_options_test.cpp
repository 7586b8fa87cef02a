/*
 * Starts the viewer the way main() does: it parses a command line, then passes the colour
 * directory, help-file path and topic name derived from it to engine::HelpStartupWith. The tests
 * check what was shown as a result: the caption, the history, any messages, which colour file set
 * the desktop fill, and the help-file name that was kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/help_source.h"
#include "cli/options.h"
#include "support/help_fixture.h"

namespace {

using testing_support::HelpText;

// The viewer started as main() starts it, from a command line.
class ViewerOptionsTest : public testing_support::HelpFixture {
 protected:
  // The ASSERT is inside a void helper, so a refused command line ends only this helper.
  // HelpStartupWith is then skipped.
  void StartWith(std::vector<const char*> args) {
    args.insert(args.begin(), "vantrel");
    cli::Options o;
    std::string error;
    ASSERT_TRUE(cli::ParseOptions(static_cast<int>(args.size()), args.data(), o, error)) << error;
    engine::HelpStartupWith(cli::ColorDirectory(o), cli::HelpFilePath(o), cli::TopicName(o));
  }
  // A colour file whose desktop fill is the given byte, the rest as bundled.
  std::string ColorFile(int fill) {
    // Eleven free-text lines, then one "Setting N" line for each of the 18 values. The eighth
    // value is the desktop fill, so two files can be told apart by Fill().
    std::string text;
    for (int i = 0; i < 11; ++i) text += "free text\r\n";
    const int values[] = {4, 7, 0, 1, 0, 1, 3, fill, 8, 7, 0, 1, 15, 7, 1, 0, 1, 15};
    for (int v : values) text += "Setting " + std::to_string(v) + "\r\n";
    return text;
  }
  int Fill() { return forms::App().Colors().Get(forms::ColorPanel::DesktopFill); }
};

const std::string kTopics =
    HelpText({".TOPIC:", "Contents", "x", ".TOPIC:", "Printing", "p", ".TOPIC:", "Caf\x82", "c"});

TEST_F(ViewerOptionsTest, TopicIsShownAfterContents) {
  struct Case {
    const char* name;     // as typed, in UTF-8
    std::string caption;  // the name as passed, in the code page
    std::string topic;    // as the file writes it
  };
  // The typed name matches the topic without regard to case. The caption shows the name as typed,
  // converted to the code page, while the history records the file's own spelling after Contents.
  const std::vector<Case> cases = {{"printing", "Help: printing", "Printing"},
                                   {"CAF\xc3\x89", "Help: CAF\x90", "Caf\x82"}};
  for (const Case& c : cases) {
    Restart(80, 25);
    Write("Vantrel.HLP", kTopics);
    const std::string tail = Tail();
    StartWith({"--topic", c.name, tail.c_str()});
    EXPECT_EQ(Caption(), c.caption);
    EXPECT_EQ(History(), (std::vector<std::string>{"Contents", c.topic})) << c.name;
    EXPECT_TRUE(Messages().empty()) << c.name;
  }
}

TEST_F(ViewerOptionsTest, MissingTopicIsReportedAndContentsStays) {
  Write("Vantrel.HLP", kTopics);
  const std::string tail = Tail();
  StartWith({"--topic", "Nowhere", tail.c_str()});
  EXPECT_EQ(LastMessage(), "Help topic 'Nowhere' not found.");
  EXPECT_EQ(Caption(), "Help: Contents");
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents"}));
}

TEST_F(ViewerOptionsTest, FileIsUsedAsGivenWithTheColourFileBesideIt) {
  std::filesystem::create_directories(dir + "/Docs");
  Write("Docs/app.hlp", kTopics);
  // The file beside the help file gives 177 and the one in the start directory gives 178, so
  // Fill() shows which was read.
  Write("Docs/vantrel.ini", ColorFile(177));
  Write("vantrel.ini", ColorFile(178));
  // Found without regard to case; not upper-cased, and no "Vantrel.HLP" put after it.
  const std::string path = dir + "/docs/APP.hlp";
  StartWith({"--file", path.c_str(), "--topic", "Printing"});
  EXPECT_TRUE(Messages().empty()) << LastMessage();
  EXPECT_EQ(History(), (std::vector<std::string>{"Contents", "Printing"}));
  EXPECT_EQ(Fill(), 177);
  EXPECT_EQ(engine::State().HelpFileName, path);
}

TEST_F(ViewerOptionsTest, MissingFileIsReportedByItsPath) {
  const std::string path = dir + "/none.hlp";
  StartWith({"--file", path.c_str()});
  // The message names the path exactly as given, and nothing is loaded.
  EXPECT_EQ(LastMessage(), "Help file " + path + " not found.");
  EXPECT_FALSE(forms::App().AnyLoaded());
}

}  // namespace

#include "cli/help_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cli/scan_aside.h"
#include "forms/files/file_services.h"
#include "support/temp_dir_fixture.h"

namespace {

using namespace std::string_literals;

// Lines with CR LF ends; "{" and "}" stand for the marker bytes 17 and 16.
std::string Help(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& line : lines) {
    for (char c : line) out += c == '{' ? '\x11' : c == '}' ? '\x10' : c;
    out += "\r\n";
  }
  return out;
}

class HelpCheckTest : public testing_support::TempDirFixture {
 protected:
  void TearDown() override {
    cli::ScanAside::UseThread(true);
    TempDirFixture::TearDown();
  }
  // The diagnostics of a check of bytes, as printed for a file named F.
  std::vector<std::string> Check(const std::string& bytes, cli::CheckSummary* summary = nullptr) {
    WriteFile("Vantrel.HLP", bytes);
    return CheckFile(summary);
  }
  std::string Path() const { return dir_ + "/Vantrel.HLP"; }
  std::vector<std::string> CheckFile(cli::CheckSummary* summary = nullptr) {
    const int num = OpenFile(Path());
    std::vector<std::string> out;
    cli::CheckOutput output;
    output.report = [&](const cli::Diagnostic& d) { out.push_back(cli::FormatDiagnostic("F", d)); };
    cli::CheckSummary s = cli::CheckHelpFile(num, output);
    forms::Close(num);
    if (summary) *summary = s;
    return out;
  }
};

// A small sound file: Contents refers to A, A to B, B back to Contents.
const std::string kSound = Help({"preamble", ".TOPIC:", "Contents", "See {A}.", ".TOPIC:", "A",
                                 "Go to {b}.", ".TOPIC:", "B", "Back to {CONTENTS}."});

TEST_F(HelpCheckTest, ASoundFileHasNoFinding) {
  cli::CheckSummary summary;
  EXPECT_TRUE(Check(kSound, &summary).empty());
  EXPECT_EQ(summary.topics, 3);
  EXPECT_EQ(summary.errors, 0);
}

// One fixture for each finding, with the exact line it gives.
TEST_F(HelpCheckTest, EachFaultWithItsExactLine) {
  const std::string head = Help({".TOPIC:", "Contents", "{A}"});  // lines 1..3
  const std::string a = Help({".TOPIC:", "A", "{Contents}"});     // refers back
  struct Case {
    const char* label;
    std::string bytes;
    std::vector<std::string> want;
  } cases[] = {
      {"reference to a missing topic",
       head + a + Help({"see {Nowhere} now"}),
       {"F:7:6: error: cross-reference to 'Nowhere', but no topic has that name"}},
      {"start marker without an end marker",
       head + a + Help({"ab{c"}),
       {"F:7:3: error: cross-reference without an end marker (byte 16) after it on its line"}},
      {"start marker inside a reference",
       head + a + Help({"{x{A}"}),
       {"F:7:3: error: start marker (byte 17) inside the cross-reference that starts at column 1"}},
      {"two names equal without regard to case",
       head + Help({".TOPIC:", "A", "{Contents}", ".TOPIC:", "a", "x"}),
       {"F:8:1: error: topic 'a' can never be shown: the topic 'A' at line 5 has the same name "
        "without regard to case"}},
      {"no Contents",
       Help({".TOPIC:", "Start", "{A}", ".TOPIC:", "A", "{Start}"}),
       {"F:1:1: error: no topic named 'Contents': the viewer shows it first"}},
      {"LF line ends, one message for the file",
       head + a + "one\ntwo\nthree\r\n",
       {"F:7:4: error: LF without a CR before it (2 in the file): only a CR (or CR LF) ends a "
        "line, so the viewer joins these lines"}},
      {"LF line ends only",
       ".TOPIC:\nContents\nx\n",
       {"F:1:1: error: no topic marker line the viewer can find: the lines of this file end in "
        "LF alone, and only a CR (or CR LF) ends a line"}},
      {"no marker line",
       Help({"just text"}),
       {"F:1:1: error: no topic marker line: a topic starts with a line that reads '.TOPIC:' "
        "from column 1"}},
      {"empty name",
       head + a + Help({".TOPIC:", "", "x"}),
       {"F:8:1: error: empty topic name: the line after a marker line names the topic"}},
      {"name ending in a blank",
       head + Help({".TOPIC:", "A ", "{Contents}"}),
       {"F:5:2: error: topic name 'A ' ends in a blank that cannot be seen: cross-references "
        "written without it never find the topic",
        "F:3:2: error: cross-reference to 'A', but no topic has that name",
        "F:5:1: warning: no other topic refers to topic 'A ': only Search reaches it"}},
      {"name holding a tab",
       head + a + Help({".TOPIC:", "T\tab", "x"}),
       {"F:8:2: error: topic name holds a tab: tabs in topic text are expanded into blanks, so "
        "no cross-reference can match it",
        "F:8:1: warning: no other topic refers to topic 'T\u25CBab': only Search reaches it"}},
      {"marker line at the end of the file",
       head + a + Help({".TOPIC:"}),
       {"F:7:1: error: the file ends with a marker line: its topic has no name line"}},
      {"end marker without a start marker",
       head + a + Help({"x}y {A} z}"}),
       {"F:7:2: warning: end marker (byte 16) without a start marker before it",
        "F:7:10: warning: end marker (byte 16) without a start marker before it"}},
      {"marker in small letters",
       head + a + Help({".topic:", "x"}),
       {"F:7:1: warning: '.topic:' is not a marker line: a marker line reads '.TOPIC:' in "
        "capitals"}},
      {"text after the marker",
       head + a + Help({".TOPIC: Name"}),
       {"F:7:1: warning: text after '.TOPIC:' makes this an ordinary line: a marker line holds "
        "nothing else, and the topic's name goes on the next line"}},
      {"marker without its colon",
       head + a + Help({".TOPIC Name"}),
       {"F:7:1: warning: '.TOPIC ' is not a marker line: a marker line reads '.TOPIC:', with the "
        "colon"}},
      {"indented marker and other dotted lines are fine",
       head + a + Help({" .TOPIC:", ".TOPICS", ".x"}),
       {}},
      {"two marker lines in a row",
       head + a + Help({".TOPIC:", ".TOPIC:", "x"}),
       {"F:8:1: warning: two marker lines in a row: the second one, '.TOPIC:', is taken as the "
        "topic's name",
        "F:8:1: warning: no other topic refers to topic '.TOPIC:': only Search reaches it"}},
      {"line wider than 78 columns",
       head + a + Help({std::string(79, 'w')}),
       {"F:7:79: warning: line is 79 columns wide; the text area shows 78"}},
      {"78 columns after tabs are fine, 79 are not",
       head + a + Help({"\t" + std::string(75, 'w'), "abc\t" + std::string(72, 'w')}),
       {"F:8:76: warning: line is 79 columns wide once its tabs are expanded; the text area "
        "shows 78"}},
      {"a short line that only its tabs make too wide",
       head + a + Help({std::string(8, '\t') + std::string(50, 'w')}),
       {"F:7:56: warning: line is 81 columns wide once its tabs are expanded; the text area "
        "shows 78"}},
      {"text in UTF-8",
       head + a + Help({"caf\xC3\xA9 and \xE2\x80\x93"}),
       {"F:7:4: warning: text reads as UTF-8 ('\xC3\xA9'), but help files are in code page 850: "
        "the viewer shows '\xE2\x94\x9C\xC2\xAE'"}},
      {"code page 850 text is fine", head + a + Help({"caf\x82 \xDA\xC4\xC4\xBF"}), {}},
      {"topic no one refers to",
       head + a + Help({".TOPIC:", "Lonely", "{A}"}),
       {"F:8:1: warning: no other topic refers to topic 'Lonely': only Search reaches it"}},
      {"topic out of reach of Contents",
       head + a + Help({".TOPIC:", "P", "{Q}", ".TOPIC:", "Q", "{P}"}),
       {"F:8:1: warning: topic 'P' cannot be reached from 'Contents' by following "
        "cross-references",
        "F:11:1: warning: topic 'Q' cannot be reached from 'Contents' by following "
        "cross-references"}},
      {"a line longer than the format allows",
       head + a + Help({std::string(40000, 'l')}),
       {"F:7:1: warning: line longer than 32767 bytes: the viewer cuts it there"}},
      {"the preamble is never shown",
       Help({"\x11x", std::string(90, 'p'), ".topic:"}) + head + a,
       {"F:3:1: warning: '.topic:' is not a marker line: a marker line reads '.TOPIC:' in "
        "capitals"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Check(c.bytes), c.want);
  }
}

// Past the format's limits the viewer shows nothing, and neither does the check look there.
TEST_F(HelpCheckTest, LimitsThatCutTheFile) {
  std::string many = Help({".TOPIC:", "Contents", "x"});
  for (int k = 2; k <= 32768; ++k) many += ".TOPIC:\r\nT" + std::to_string(k) + "\r\n";
  many += "{Nowhere}\r\n";  // in the topic that is never indexed
  std::vector<std::string> got = Check(many);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(),
            "F:65536:1: warning: more than 32767 topics: the viewer indexes the first 32767, so "
            "this topic and every one after it are never shown");
  EXPECT_EQ(std::count_if(got.begin(), got.end(),
                          [](const std::string& s) { return s.find("Nowhere") != s.npos; }),
            0);

  // A file larger than the positions the format has: a sparse file of NUL bytes past its
  // first lines, with a reference to a missing topic beyond the limit.
  WriteFile("Vantrel.HLP", Help({".TOPIC:", "Contents", "x"}));
  std::filesystem::resize_file(Path(), uint64_t{forms::kMaxFilePos} - 2);
  std::ofstream(Path(), std::ios::binary | std::ios::app) << "ab\r\n{Nowhere}\r\n";
  EXPECT_EQ(CheckFile(), std::vector<std::string>{
                             "F:4:1: warning: the file is larger than 2 GB: the viewer reads its "
                             "first 2147483647 bytes, so the rest of this line and every line "
                             "after it are never shown"});

  std::string longTopic = Help({".TOPIC:", "Contents"});
  for (int i = 1; i <= 32767; ++i) longTopic += "x\r\n";
  longTopic += "{Nowhere}\r\n";  // line 32770, the 32768th of the topic
  EXPECT_EQ(Check(longTopic),
            std::vector<std::string>{"F:32770:1: warning: topic 'Contents' has 32768 lines: the "
                                     "viewer shows the first 32767, so this line and the ones "
                                     "after it are never shown"});
}

// Bytes the line rule treats specially reach the check as the viewer reads them.
TEST_F(HelpCheckTest, ReadsLinesAsTheViewerDoes) {
  // A NUL is dropped, so the marker holds; a Ctrl+Z ends the file before the broken reference.
  EXPECT_TRUE(Check(".TO\0PIC:\r\nContents\r\nx\r\n\x1a{Nowhere\r\n"s).empty());
  // A reference to a name that differs only in the letter pairs of the code page.
  EXPECT_TRUE(
      Check(Help({".TOPIC:", "Contents", "{\x82t\x82}", ".TOPIC:", "\x90T\x90", "{contents}"}))
          .empty());
}

// The file is read on a thread of its own while its lines are checked: the findings of a file
// of many batches, of every kind and interleaved (a duplicate name's finding among those of the
// lines after it), are the same, in the same order, as when it is read in place.
TEST_F(HelpCheckTest, TheSameFindingsWhetherTheFileIsReadAsideOrNot) {
  std::mt19937 rng(7);
  std::string bytes = Help({".TOPIC:", "Contents", "{T1} {T2}"});
  const std::string bodies[] = {
      "see {T%}",    "{Missing%}", "\x10 stray",         "{open",     ".topic:", "\tx\ty",
      "caf\xC3\xA9", "a\nb",       std::string(90, 'w'), "plain text"};
  for (int k = 1; k <= 5000; ++k) {
    const int name = rng() % 6 == 0 ? static_cast<int>(rng() % k) + 1 : k;  // some twice
    bytes += Help({".TOPIC:", "T" + std::to_string(name)});
    for (int n = static_cast<int>(rng() % 4); n > 0; --n) {
      std::string body = bodies[rng() % std::size(bodies)];
      if (size_t at = body.find('%'); at != std::string::npos)
        body.replace(at, 1, std::to_string(rng() % 6000));
      bytes += Help({body});
    }
  }
  const std::vector<std::string> aside = Check(bytes);
  cli::ScanAside::UseThread(false);
  const std::vector<std::string> here = Check(bytes);
  ASSERT_GT(here.size(), 1000u);
  EXPECT_EQ(aside, here);
}

// Random bytes weighted toward what the line rule, the markers and the check treat apart:
// every finding has a line within the file and a column from 1 (under the sanitizers).
TEST_F(HelpCheckTest, AnyBytesGiveFindingsInsideTheFile) {
  const std::string pieces[] = {"\r\n",
                                "\r",
                                "\n",
                                ".TOPIC:\r\n",
                                ".topic:",
                                "\x11",
                                "\x10",
                                "\t",
                                "\0",
                                "\x1a",
                                " ",
                                "Contents",
                                "A",
                                "a",
                                "\xC3\xA9",
                                "\xE9",
                                std::string(90, 'w')};
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    std::string bytes;
    for (int k = static_cast<int>(rng() % 200); k > 0; --k)
      bytes += pieces[rng() % std::size(pieces)];
    const int64_t lines = static_cast<int64_t>(std::count(bytes.begin(), bytes.end(), '\r')) + 1;
    for (const std::string& line : Check(bytes)) {
      int64_t at = 0;
      int column = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "F:%ld:%d:", &at, &column), 2) << line;
      EXPECT_TRUE(at >= 1 && at <= lines && column >= 1) << line << " (seed " << seed << ")";
    }
  }
}

}  // namespace

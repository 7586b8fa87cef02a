#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/help_source.h"

namespace {

using cli::Mode;

bool Parse(std::vector<const char*> args, cli::Options& o, std::string& error) {
  args.insert(args.begin(), "vantrel");
  return cli::ParseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(OptionsTest, ViewerOptionsCombine) {
  struct Case {
    std::vector<const char*> args;
    Mode mode;
    std::string tail, file, topic, words, colorDir;
  };
  const std::vector<Case> cases = {
      {{}, Mode::View, "", "", "", "", ""},
      {{"docs/"}, Mode::View, "DOCS/", "", "", "", "DOCS/"},
      {{"--topic", "Printing", "docs/"}, Mode::View, "DOCS/", "", "Printing", "", "DOCS/"},
      {{"--file", "my/app.hlp", "--topic", "Printing"},
       Mode::View,
       "",
       "my/app.hlp",
       "Printing",
       "",
       "my/"},
      {{"--topic=Two words", "--file=app.hlp"}, Mode::View, "", "app.hlp", "Two words", "", ""},
      {{"--find", "mouse", "docs/"}, Mode::Find, "DOCS/", "", "", "mouse", "DOCS/"},
      {{"--find=a b", "--file", "x.hlp"}, Mode::Find, "", "x.hlp", "", "a b", ""},
      {{"--", "--odd/"}, Mode::View, "--ODD/", "", "", "", "--ODD/"},
      {{"-x/"}, Mode::View, "-X/", "", "", "", "-X/"},
      {{"-h"}, Mode::Help, "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    cli::Options o;
    std::string error;
    std::string what;
    for (const char* a : c.args) what += std::string(a) + " ";
    ASSERT_TRUE(Parse(c.args, o, error)) << what << error;
    EXPECT_EQ(o.mode, c.mode) << what;
    EXPECT_EQ(o.tail, c.tail) << what;
    EXPECT_EQ(o.file, c.file) << what;
    EXPECT_EQ(o.topic, c.topic) << what;
    EXPECT_EQ(o.words, c.words) << what;
    EXPECT_EQ(cli::ColorDirectory(o), c.colorDir) << what;
  }
}

TEST(OptionsTest, BadUsageSaysWhy) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--x"}, "unknown option --x"},
      {{"--topic"}, "--topic needs a value"},
      {{"--topic", ""}, "--topic needs a topic name"},
      {{"--file="}, "--file needs a path"},
      {{"--find"}, "--find needs a value"},
      {{"--find", "a", "--topic", "b"}, "--topic only goes with the viewer"},
      {{"--file", "a.hlp", "docs/"}, "a directory cannot go with --file or --manual"},
      {{"--help=yes"}, "--help takes no value"},
  };
  for (const Case& c : cases) {
    cli::Options o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(OptionsTest, CommandLineTextGoesIntoTheCodePage) {
  struct Case {
    std::string utf8, codePage;
    bool exact;
  };
  const std::vector<Case> cases = {
      {"Printing", "Printing", true},
      {"\xc3\x89"
       "CLAIR",
       "\x90"
       "CLAIR",
       true},                            // É
      {"caf\xc3\xa9", "caf\x82", true},  // é
      {"\xe2\x82\xac", "?", false},      // € has no byte in the code page
      {"\xe2\x96\xba", "?", false},      // ► is the glyph of a control byte only
      {"a\tb", "a?b", false},            // a control character
      {"caf\x82", "caf\x82", true},      // not UTF-8: taken as code-page bytes
      {"\x82\x1b", "\x82?", false},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(cli::CodePageText(c.utf8, out), c.exact) << c.utf8;
    EXPECT_EQ(out, c.codePage) << c.utf8;
  }
}

}  // namespace

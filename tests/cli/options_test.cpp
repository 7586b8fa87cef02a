/*
 * Checks how the command line becomes cli::Options and what is derived from it. Each case goes
 * through ParseOptions with a program name put in front, then compares fields, the exact refusal
 * text, or the colour directory that ColorDirectory works out. The same file also checks
 * CodePageText, which turns UTF-8 into code-page bytes and reports whether the conversion was
 * exact, and Printable, which turns control characters into '?' before text reaches standard
 * error.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/help_source.h"

namespace {

using cli::Mode;

// The vector is taken by value, so adding the program name as argv[0] leaves the caller's list
// alone. Parsing goes into an Options the caller owns, and the return value is ParseOptions'
// success flag.
bool ParseInto(std::vector<const char*> args, cli::Options& o, std::string& error) {
  args.insert(args.begin(), "vantrel");
  return cli::ParseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

// Holds the parse result together with the options and error it filled, so a test can check all
// three at once.
struct Parsed {
  bool ok;
  cli::Options options;
  std::string error;
};

// Same as ParseInto, but it returns a fresh Parsed, so every call starts from a default Options.
Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "vantrel");
  Parsed p;
  p.ok = cli::ParseOptions(static_cast<int>(args.size()), args.data(), p.options, p.error);
  return p;
}

// Without options the arguments are the viewer's command-line tail, exactly as before.
TEST(OptionsTest, ArgumentsFormTheCommandTail) {
  // Positional arguments are joined with single spaces and upper-cased: {"my", "dir/"} gives "MY
  // DIR/". The value of --topic is consumed and never reaches the tail.
  struct Case {
    std::vector<const char*> args;
    std::string tail;
  } cases[] = {
      {{}, ""},
      {{"docs/"}, "DOCS/"},
      {{"my", "dir/"}, "MY DIR/"},
      {{"-x", "dir/"}, "-X DIR/"},  // a single dash is no option
      {{"--", "--odd/"}, "--ODD/"},
      {{"--topic", "Keys", "docs/"}, "DOCS/"},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.args);
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.tail, c.tail);
  }
}

TEST(OptionsTest, ModesAndTheirValues) {
  Parsed p = Parse({"--find", "two words", "docs/"});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.options.mode, cli::Mode::Find);
  EXPECT_EQ(p.options.words, "two words");
  EXPECT_EQ(p.options.tail, "DOCS/");

  // A value may follow as the next argument (--file app.hlp) or after '=' (--topic=Printing). Both
  // forms fill the same field.
  p = Parse({"--file", "app.hlp", "--topic=Printing"});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.options.mode, cli::Mode::View);
  EXPECT_EQ(p.options.file, "app.hlp");
  EXPECT_EQ(p.options.topic, "Printing");

  p = Parse({"--print", "--all"});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.options.mode, cli::Mode::Print);
  EXPECT_TRUE(p.options.all);
  EXPECT_EQ(p.options.topic, "");

  // A positional right after --print is taken as its topic, even when --file comes later.
  p = Parse({"--print", "Keys", "--file", "x.hlp"});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.options.topic, "Keys");

  p = Parse({"--build", "src.txt", "-o", "out/", "--translit"});
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(p.options.mode, cli::Mode::Build);
  EXPECT_EQ(p.options.source, "src.txt");
  EXPECT_EQ(p.options.outputDir, "out/");
  EXPECT_TRUE(p.options.translit);
  // A flag between --build and its source file still leaves "src.txt" as the source.
  p = Parse({"--build", "--translit", "src.txt"});
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.options.source, "src.txt");
  EXPECT_TRUE(p.options.translit);

  // Unlike "-x", which went into the tail, "-h" is recognised as the help mode.
  EXPECT_EQ(Parse({"-h"}).options.mode, cli::Mode::Help);
  EXPECT_EQ(Parse({"--list", "--sorted"}).options.mode, cli::Mode::List);
  EXPECT_TRUE(Parse({"--list", "--sorted"}).options.sorted);
  EXPECT_TRUE(Parse({"--manual", "--topic", "Keys"}).options.manual);
}

TEST(OptionsTest, BadUsageIsRefusedWithAReason) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--find"}, "--find needs a value"},
      {{"--find", ""}, "--find needs the words to find"},
      {{"--check", "--list"}, "--list cannot be combined with another mode"},
      {{"--sorted"}, "--sorted only goes with --list"},
      {{"--check", "--topic", "X"}, "--topic only goes with the viewer"},
      {{"--print", "X", "--all"}, "--print takes a topic name or --all, not both"},
      {{"-o", "x/"}, "-o and --translit only go with --build"},
      {{"--build", "a.txt", "dir/"}, "--build takes its source file and -o DIR/ only"},
      {{"--build", "-o", "out/", "a.txt"}, "--build needs its source file after it, not -o"},
      {{"--manual", "--file", "x"}, "--manual and --file name two help files"},
      {{"--file", "x", "dir/"}, "a directory cannot go with --file or --manual"},
      {{"--check=yes"}, "--check takes no value"},
      {{"--help=yes"}, "--help takes no value"},
      {{"--topic"}, "--topic needs a value"},
      {{"--topic", ""}, "--topic needs a topic name"},
      {{"--file="}, "--file needs a path"},
      {{"--find", "a", "--topic", "b"}, "--topic only goes with the viewer"},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.args);
    // The case's own message is streamed, so a failure names the input that was wrongly accepted.
    // The next line then requires the reason to match word for word.
    EXPECT_FALSE(p.ok) << c.error;
    EXPECT_EQ(p.error, c.error);
  }
}

TEST(OptionsTest, ViewerOptionsCombine) {
  struct Case {
    std::vector<const char*> args;
    Mode mode;
    std::string tail, file, topic, words, colorDir;
  };
  // The colour directory follows the tail when there is one, otherwise the directory part of
  // --file: "my/app.hlp" gives "my/". A bare "app.hlp" gives "".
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
    // Collects the arguments, separated by spaces, so every failure message shows the command line
    // of its case.
    for (const char* a : c.args) what += std::string(a) + " ";
    ASSERT_TRUE(ParseInto(c.args, o, error)) << what << error;
    EXPECT_EQ(o.mode, c.mode) << what;
    EXPECT_EQ(o.tail, c.tail) << what;
    EXPECT_EQ(o.file, c.file) << what;
    EXPECT_EQ(o.topic, c.topic) << what;
    EXPECT_EQ(o.words, c.words) << what;
    EXPECT_EQ(cli::ColorDirectory(o), c.colorDir) << what;
  }
}

TEST(OptionsTest, CommandLineTextGoesIntoTheCodePage) {
  struct Case {
    std::string utf8, codePage;
    bool exact;
  };
  // exact is false whenever a character had no code-page byte and became '?'. A byte that is not
  // valid UTF-8 is kept as a code-page byte.
  const std::vector<Case> cases = {
      {"Printing", "Printing", true},
      {"\xc3\x89"
       "CLAIR",
       "\x90"
       "CLAIR",
       true},                            // É
      {"caf\xc3\xa9", "caf\x82", true},  // é
      {"\xe2\x82\xac", "?", false},      // € has no byte in the code page
      // The glyphs printed for control bytes: the markers, a smiley (byte 1), DEL; a tab, a CR
      // and a Ctrl+Z never print as theirs.
      {"\xe2\x97\x84Mouse\xe2\x96\xba", "\x11Mouse\x10", true},
      {"\xe2\x98\xba\xe2\x8c\x82", "\x01\x7f", true},
      {"\xe2\x97\x8b\xe2\x99\xaa\xe2\x86\x92", "???", false},
      {"a\tb", "a?b", false},        // a control character
      {"caf\x82", "caf\x82", true},  // not UTF-8: taken as code-page bytes
      {"\x82\x1b", "\x82?", false},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(cli::CodePageText(c.utf8, out), c.exact) << c.utf8;
    EXPECT_EQ(out, c.codePage) << c.utf8;
  }
}

// Nothing from the command line or the environment reaches standard error as a control
// sequence; printable UTF-8 passes unchanged.
TEST(PrintableTest, ControlCharactersBecomeQuestionMarks) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain é ☺", "plain é ☺"},
      {"a\x1b[2Jb", "a?[2Jb"},
      {"\x7f\x9b\x85", "???"},  // DEL and raw C1 bytes
      {"x\xc2\x9b"
       "y",
       "x?y"},                   // C1 encoded in UTF-8
      {"\xc2\xa0", "\xc2\xa0"},  // U+00A0 is no control character
      {"\xff\xc3", "??"},        // invalid UTF-8
  };
  // Each invalid byte becomes its own '?': "\xff\xc3" gives two. A C1 control written in UTF-8
  // takes two bytes but gives one '?'.
  for (const Case& c : cases) EXPECT_EQ(cli::Printable(c.in), c.out) << c.in;
}

}  // namespace

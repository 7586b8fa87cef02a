/*
 * Checks cli::SourceBuild, which turns a UTF-8 source with "# Name" topics and [[...]] references
 * into help-file bytes. Build runs a conversion and collects every diagnostic, formatted as for a
 * source named S. The tests compare the output bytes, the faults with their line and byte column,
 * the ASCII spellings used when transliteration is on, and SourcePlace, which maps a place in the
 * help file back to the source. A final randomized test builds arbitrary sources and requires
 * every help-file place to map to a valid source place.
 */
#include "cli/source_build.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cli/translit.h"

namespace {

// What one conversion produced: the help-file bytes and the faults in the order they were
// reported.
struct Built {
  std::string help;
  std::vector<std::string> faults;  // as printed for a source named S
};

// The callback turns each diagnostic into its printed form as it arrives. Help() is read only
// after construction, which has already reported every fault.
Built Build(const std::string& source, bool translit = false) {
  Built out;
  cli::SourceBuild build(source, translit, [&](const cli::Diagnostic& d) {
    out.faults.push_back(cli::FormatDiagnostic("S", d));
  });
  out.help = build.Help();
  // Requires Errors() to equal the number of reported diagnostics, so each error is counted once
  // and reported once.
  EXPECT_EQ(build.Errors(), static_cast<int64_t>(out.faults.size()));
  return out;
}

TEST(SourceBuildTest, WritesTheHelpFileFormat) {
  struct Case {
    const char* label;
    std::string source, help;
  } cases[] = {
      {"preamble, topics, CR LF", "notes\n# Contents\nline\n\n# Next\nmore",
       "notes\r\n.TOPIC:\r\nContents\r\nline\r\n\r\n.TOPIC:\r\nNext\r\nmore\r\n"},
      {"a reference", "# A\nsee [[B c]] and [[D]].\n",
       ".TOPIC:\r\nA\r\nsee \x11"
       "B c\x10 and \x11"
       "D\x10.\r\n"},
      {"escapes: \\[[ and \\# at the start", "# A\n\\# not a topic \\[[x]] a\\#b \\x\n",
       ".TOPIC:\r\nA\r\n# not a topic [[x]] a\\#b \\x\r\n"},
      {"only '# ' opens a topic", "#A\n## B\n# \n", "#A\r\n## B\r\n.TOPIC:\r\n\r\n"},
      {"a tab stays, a name is taken as it is", "# A [[x]]\n\tb\n",
       ".TOPIC:\r\nA [[x]]\r\n\tb\r\n"},
      {"CR LF and CR line ends, a byte order mark", "\xEF\xBB\xBF# A\r\nb\rc\r\n",
       ".TOPIC:\r\nA\r\nb\r\nc\r\n"},
      {"code page 850 letters and lines", "# Caf\xC3\xA9\n\xE2\x94\x8C\xE2\x94\x80 \xC2\xA0\n",
       ".TOPIC:\r\nCaf\x82\r\n\xDA\xC4 \xFF\r\n"},
  };
  // The output always uses CR LF, and the last line gets one even without a trailing newline
  // ("more" gives "more\r\n"). A backslash is removed only before "[[" or before '#' at the start
  // of a line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Built b = Build(c.source);
    EXPECT_EQ(b.help, c.help);
    // gtest streams the message only when the check fails, so front() is read only when faults is
    // not empty.
    EXPECT_TRUE(b.faults.empty()) << b.faults.front();
  }
}

// Columns count bytes, not characters. In "x \xE2\x80\x93 y \xE2\x82\xAC" the second character
// starts at byte 9: x, a space, three bytes, a space, y and a space come first.
TEST(SourceBuildTest, FaultsAtTheirSourceLineAndByteColumn) {
  struct Case {
    const char* label;
    std::string source;
    std::vector<std::string> faults;
  } cases[] = {
      {"a character outside code page 850",
       "# A\nx \xE2\x80\x93 y \xE2\x82\xAC\n",
       {"S:2:3: error: '\xE2\x80\x93' (U+2013) not in code page 850",
        "S:2:9: error: '\xE2\x82\xAC' (U+20AC) not in code page 850"}},
      {"in a name and in a reference",
       "# \xE2\x80\x9C"
       "A\n[[\xCE\xA9]]\n",
       {"S:1:3: error: '\xE2\x80\x9C' (U+201C) not in code page 850",
        "S:2:3: error: '\xCE\xA9' (U+03A9) not in code page 850"}},
      {"an invisible character is named by its code point",
       "# A\na\xE2\x80\x8F\n",
       {"S:2:2: error: U+200F not in code page 850"}},
      {"invalid UTF-8",
       "# A\nab\xE9z\n",
       {"S:2:3: error: invalid UTF-8 (byte 0xE9): the source must be UTF-8"}},
      {"control characters",
       "# A\na\x1B[0m\x10 \xC2\x85\n",
       {"S:2:2: error: control character U+001B cannot be written in a help file",
        "S:2:6: error: control character U+0010 cannot be written in a help file",
        "S:2:8: error: control character U+0085 cannot be written in a help file"}},
      {"the glyph of a marker byte is no marker",
       "# A\n\xE2\x97\x84x\xE2\x96\xBA\n",
       {"S:2:1: error: '\xE2\x97\x84' (U+25C4) not in code page 850",
        "S:2:5: error: '\xE2\x96\xBA' (U+25BA) not in code page 850"}},
      {"an unclosed and an empty reference",
       "# A\n[[x] and [[]]\n",
       {"S:2:1: error: '[[' without ']]' after it on its line",
        "S:2:10: error: empty cross-reference '[[]]'"}},
      {"a body line that would open a topic",
       "pre\n.TOPIC:  \n# A\n.TOPIC:\n .TOPIC:\n",
       {"S:2:1: error: this line would open a topic in the help file: a topic starts with a line "
        "'# Name' (indent the line to show it as text)",
        "S:4:1: error: this line would open a topic in the help file: a topic starts with a line "
        "'# Name' (indent the line to show it as text)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Build(c.source).faults, c.faults);
  }
}

TEST(SourceBuildTest, TranslitSpellsInAscii) {
  Built b = Build(
      "# A\n\xE2\x80\x93 \xE2\x82\xAC \xE2\x80\x99 \xC5\x81\xC3\xB3"
      "d\xC5\xBA e\xCC\x81 "
      "\xF0\x9F\x98\x80\n",
      true);
  // The combining mark after e is dropped, leaving "e". The emoji has no spelling and is left out,
  // so only the space before it remains.
  EXPECT_EQ(b.help,
            ".TOPIC:\r\nA\r\n- EUR ' L\xA2"
            "dz e \r\n");
  EXPECT_EQ(b.faults, std::vector<std::string>{"S:2:25: error: '\xF0\x9F\x98\x80' (U+1F600) not in "
                                               "code page 850, and it has no ASCII spelling"});
  // The table is looked up by halving: it must be in order.
  for (char32_t c = 0; c < 0x3000; ++c)
    if (auto s = cli::AsciiSpelling(c)) {
      // Every byte of every spelling must be printable ASCII, from 0x20 to 0x7E.
      for (char ch : *s)
        EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << std::hex << static_cast<unsigned>(c);
    }
  EXPECT_EQ(cli::AsciiSpelling(0x2264), "<=");
  EXPECT_EQ(cli::AsciiSpelling(0x0132), "IJ");
  // A character with no ASCII spelling gives an empty optional, not an empty string.
  EXPECT_FALSE(cli::AsciiSpelling(0x03A9).has_value());
}

// A place in the help file found back in the source: lines shift by one for each topic (the
// marker and the name come from one line) and columns by the bytes that UTF-8 and the
// "[[" "]]" of references take.
TEST(SourceBuildTest, MapsHelpFilePlacesBackToTheSource) {
  cli::SourceBuild build("pre\n# Caf\xC3\xA9 x\n\xC3\xA9[[Ab]] z\n\n# B\nq\n", false, nullptr);
  ASSERT_EQ(build.Errors(), 0);
  struct Case {
    int64_t line;
    int column;
    std::pair<int64_t, int> want;
  } cases[] = {
      {1, 2, {1, 2}},                    // preamble
      {2, 5, {2, 1}},                    // marker line: the "# " line
      {3, 4, {2, 6}},                    // name "Caf\x82 x": its 4th byte is the é at bytes 6..7
      {3, 6, {2, 9}},                    // the x
      {4, 1, {3, 1}},                    // é
      {4, 2, {3, 3}},                    // the start marker: "[["
      {4, 3, {3, 5}},                    // A
      {4, 5, {3, 7}},                    // the end marker: "]]"
      {4, 7, {3, 10}},                   // z
      {4, 40, {3, 11}},                  // past the end of the line
      {5, 1, {4, 1}},   {7, 1, {5, 3}},  // the name B {8, 1, {6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "help line " << c.line << ", column " << c.column);
    EXPECT_EQ(build.SourcePlace(c.line, c.column), c.want);
  }
}

// Any source converts without harm, and every place of what it gives maps back into it.
TEST(SourceBuildTest, AnySourceMapsBack) {
  const std::string pieces[] = {
      "\n", "\r\n", "\r",       "# ",           "[[",   "]]",      "\\[[", "\\#",
      "\t", "x",    "\xC3\xA9", "\xE2\x80\x93", "\xE9", ".TOPIC:", "\x01", "\xEF\xBB\xBF"};
  // Even seeds also turn on transliteration, so both paths run on the same kinds of source.
  for (uint32_t seed = 1; seed <= 500; ++seed) {
    std::mt19937 rng(seed);
    std::string source;
    for (int k = static_cast<int>(rng() % 60); k > 0; --k)
      source += pieces[rng() % std::size(pieces)];
    cli::SourceBuild build(source, seed % 2 == 0, nullptr);
    const std::string& help = build.Help();
    // A source of n bytes has at most n+1 lines, so no mapped line may be larger.
    const int64_t sourceLines = static_cast<int64_t>(source.size()) + 1;
    int64_t line = 1;
    int column = 1;
    // Walks every help byte and the place one past the end, moving to the next line after each LF.
    // Every place must map to a source line in range and a positive column.
    for (size_t i = 0; i <= help.size(); ++i) {
      const auto [l, c] = build.SourcePlace(line, column);
      ASSERT_TRUE(l >= 1 && l <= sourceLines && c >= 1)
          << "seed " << seed << " help " << line << ":" << column;
      if (i < help.size() && help[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
  }
}

}  // namespace

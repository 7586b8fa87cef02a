#include "engine/links.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/names.h"

namespace {

// "{" and "}" stand for the marker bytes 17 and 16.
std::string Line(std::string text) {
  for (char& c : text) c = c == '{' ? '\x11' : c == '}' ? '\x10' : c;
  return text;
}

// The references of a line as Tab visits them: (start, end), end -1 for none.
TEST(LinksTest, ReferencesAsTabFindsThem) {
  const int none = -1;
  struct Case {
    const char* line;
    std::vector<std::pair<int, int>> want;
  } cases[] = {
      {"plain", {}},
      {"{A} and {B}", {{0, 2}, {8, 10}}},
      {"x{A", {{1, none}}},
      {"{}", {{0, none}}},          // the end marker is looked for from the second byte
      {"{}x}", {{0, 3}}},           // ... so the text is "}x"
      {"{a{b}", {{0, 4}, {2, 4}}},  // a start marker inside: Tab goes on to it
      {"{{b}", {{0, 3}}},           // ... but not to the byte right after the start
      {"}{A}}", {{1, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::pair<int, int>> got;
    engine::ForEachLink(Line(c.line), [&](const engine::LinkMarkers& m) {
      got.emplace_back(static_cast<int>(m.start),
                       m.end == std::string_view::npos ? none : static_cast<int>(m.end));
    });
    EXPECT_EQ(got, c.want);
  }
}

TEST(LinksTest, MissingLinksOfATopic) {
  const std::vector<std::string> names = {"", "Contents", "Keys"};
  const std::vector<std::string> lines = {"",  // entry 0 is not a line
                                          Line("{contents} {Nowhere} {KEYS"),
                                          Line("   {Keys} {x{Keys}"), Line("{Keys }")};
  const std::vector<engine::LinkSpan> want = {{1, 13, 7}, {2, 12, 6}, {3, 2, 5}};
  EXPECT_EQ(engine::MissingLinks(lines, names), want);
  EXPECT_TRUE(
      engine::MissingLinks(lines, {"", "CONTENTS", "nowhere", "keys ", Line("x{keys"), "keys"})
          .empty());
}

// The width the check measures is the length the viewer's tab expansion gives.
TEST(LinksTest, ExpandedWidthIsTheExpandedLength) {
  const std::string lines[] = {"",
                               "abc",
                               "\t",
                               "a\tb",
                               "abc\tx",
                               "\t\t\t",
                               "ab\t\tcd\te",
                               "xxxxxx\t",
                               std::string(100, 'w') + "\t"};
  for (const std::string& line : lines) {
    size_t past = 0;
    EXPECT_EQ(engine::ExpandedWidth(line, 1000, past), engine::ExpandTabs(line).size()) << line;
    EXPECT_EQ(past, line.size());
  }
  struct Case {
    std::string line;
    size_t limit, past;
  } cases[] = {{"abcdef", 4, 4}, {"ab\tcd", 3, 3}, {"ab\tcd", 4, 4}, {"\tx", 3, 1}, {"\tx", 2, 0}};
  for (const Case& c : cases) {
    size_t past = 0;
    engine::ExpandedWidth(c.line, c.limit, past);
    EXPECT_EQ(past, c.past) << c.line << " limit " << c.limit;
  }
}

}  // namespace

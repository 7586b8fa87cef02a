#include "engine/topic_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "forms/files/file_services.h"
#include "support/temp_dir_fixture.h"
#include "tests/fuzz/plain_reading.h"

namespace {

using namespace std::string_literals;
std::string Shown(const std::string& bytes);

}  // namespace

namespace plain {

void PrintTo(const Topic& t, std::ostream* os) {
  std::string name = t.name.size() > 60 ? t.name.substr(0, 60) + "..." : t.name;
  *os << "{\"" << Shown(name) << "\" (" << t.name.size() << " bytes), pos " << t.filePos << ", "
      << t.lineCount << " lines}";
}

void PrintTo(const Index& x, std::ostream* os) {
  *os << "preamble " << x.preamble << " lines";
  for (const Topic& t : x.topics) {
    *os << "\n  ";
    PrintTo(t, os);
  }
}

}  // namespace plain

namespace {

// What an index records: the preamble's line count and every topic (name, position, lines).
using Topic = plain::Topic;
using Index = plain::Index;

// Control bytes spelled out, so that a failing input can be pasted back into a test.
std::string Shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    switch (c) {
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (c >= 32 && c <= 126) {
          out += static_cast<char>(c);
        } else {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        }
    }
  }
  return out;
}

// The index built the slow way: the file read line by line, as registration describes it.
Index ReadIndex(const std::string& path) {
  const int num = forms::FreeFile();
  EXPECT_TRUE(forms::OpenForInput(num, path));
  Index x;
  int64_t n = 0;
  std::string line;
  while (!forms::Eof(num)) {
    forms::LineInput(num, line);
    if (!plain::IsMarker(line)) {
      ++n;
      continue;
    }
    (x.topics.empty() ? x.preamble : x.topics.back().lineCount) = n;
    n = 0;
    Topic t;
    forms::LineInput(num, t.name);
    t.filePos = forms::Seek(num);
    x.topics.push_back(std::move(t));
  }
  (x.topics.empty() ? x.preamble : x.topics.back().lineCount) = n;
  forms::Close(num);
  return x;
}

// Block sizes to feed, given the file's bytes: the next block's length at each offset.
struct Split {
  const char* label;
  std::function<size_t(const std::string& bytes, size_t at, std::mt19937& rng)> next;
};

size_t Fixed(size_t n, const std::string& bytes, size_t at) {
  return std::min(n, bytes.size() - at);
}

const std::vector<Split>& Splits() {
  static const std::vector<Split> splits = {
      {"1 byte", [](auto& b, size_t at, auto&) { return Fixed(1, b, at); }},
      {"2 bytes", [](auto& b, size_t at, auto&) { return Fixed(2, b, at); }},
      {"15 bytes", [](auto& b, size_t at, auto&) { return Fixed(15, b, at); }},
      {"16 bytes", [](auto& b, size_t at, auto&) { return Fixed(16, b, at); }},
      {"17 bytes", [](auto& b, size_t at, auto&) { return Fixed(17, b, at); }},
      {"random up to 40",
       [](auto& b, size_t at, auto& rng) { return Fixed(1 + rng() % 40, b, at); }},
      {"random up to 4096",
       [](auto& b, size_t at, auto& rng) { return Fixed(1 + rng() % 4096, b, at); }},
      // Every CR ends a block, so each LF that belongs to it starts the next one.
      {"after each CR",
       [](auto& b, size_t at, auto&) {
         size_t cr = b.find('\r', at);
         return cr == std::string::npos ? b.size() - at : cr + 1 - at;
       }},
      {"whole", [](auto& b, size_t at, auto&) { return b.size() - at; }},
  };
  return splits;
}

// What a check is shown of a file, one entry a line: "M" marker, "N" name or "L" a line that
// onLine got, with its line number and text.
struct Shown_ {
  std::string kind;
  int64_t line;
  std::string text;
  bool operator==(const Shown_&) const = default;
};
using LineReport = std::vector<Shown_>;

void PrintTo(const Shown_& x, std::ostream* os) {
  *os << x.kind << x.line << " \"" << Shown(x.text) << "\"";
}

// Every line of the file by the line rule, worked out from the raw bytes: marker and name
// lines as "M" and "N", each other line as "L" with its text as the line rule reads it. The
// lines a check must be shown are put in must: markers, names and each line that holds a byte
// below 32 other than a tab or above 127, starts with "." or is longer than 78 bytes with 3
// added for each tab.
LineReport AllLines(const std::string& bytes, LineReport& must) {
  std::vector<std::string> raw{""};
  for (size_t i = 0; i < bytes.size() && bytes[i] != '\x1a'; ++i) {
    if (bytes[i] == '\r') {
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      raw.emplace_back();
    } else {
      raw.back() += bytes[i];
    }
  }
  if (raw.back().empty()) raw.pop_back();
  LineReport out;
  for (size_t k = 0; k < raw.size(); ++k) {
    std::string text;
    for (char c : raw[k])
      if (c != '\0' && text.size() < 32767) text += c;
    const int64_t line = static_cast<int64_t>(k) + 1;
    if (plain::IsMarker(text)) {
      out.push_back({"M", line, ""});
      if (++k < raw.size()) {
        std::string name;
        for (char c : raw[k])
          if (c != '\0' && name.size() < 32767) name += c;
        out.push_back({"N", line + 1, name});
      } else {
        out.push_back({"N", line, ""});  // no name line: the marker's number
      }
      must.insert(must.end(), out.end() - 2, out.end());
      continue;
    }
    const size_t tabs = std::count(raw[k].begin(), raw[k].end(), '\t');
    bool notable = raw[k].size() + 3 * tabs > 78 || (!raw[k].empty() && raw[k][0] == '.');
    for (unsigned char c : raw[k]) notable = notable || (c < 32 && c != '\t') || c > 127;
    out.push_back({"L", line, text});
    if (notable) must.push_back(out.back());
  }
  return out;
}

// The index the scanner reports for the file's bytes, fed in blocks until it says the file
// has ended (at a Ctrl+Z). Each block is a separate allocation, so that a read outside it
// trips the address sanitizer. With lines, the scan also hands over lines for a check.
Index ScanIndex(const std::string& bytes, const Split& split, uint32_t seed,
                LineReport* lines = nullptr) {
  std::mt19937 rng(seed);
  Index x;
  size_t names = 0;
  engine::TopicScanner scanner;
  if (lines) {
    scanner.onLine = [&](std::string_view text, bool) {
      lines->push_back({"L", scanner.LineNumber(), std::string(text)});
    };
  }
  scanner.onMarker = [&](int64_t count) {
    if (lines) lines->push_back({"M", scanner.LineNumber(), ""});
    EXPECT_EQ(names, x.topics.size()) << "a marker came before the name of the one before it";
    (x.topics.empty() ? x.preamble : x.topics.back().lineCount) = count;
    x.topics.push_back(Topic{"<no name reported>", -1, 0});
    return true;
  };
  scanner.onName = [&](std::string&& name, int64_t nextPos) {
    if (lines) lines->push_back({"N", scanner.LineNumber(), name});
    EXPECT_EQ(names + 1, x.topics.size()) << "a name without a marker before it";
    if (names++ >= x.topics.size()) return;
    x.topics[names - 1].name = std::move(name);
    x.topics[names - 1].filePos = nextPos;
  };
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = split.next(bytes, at, rng);
    auto block = std::make_unique<char[]>(n);
    std::copy_n(bytes.data() + at, n, block.get());
    at += n;
    if (!scanner.Feed(std::string_view(block.get(), n))) {
      EXPECT_NE(bytes.find('\x1a'), std::string::npos) << "stopped without a Ctrl+Z";
      break;
    }
  }
  const int64_t last = scanner.Finish();
  (x.topics.empty() ? x.preamble : x.topics.back().lineCount) = last;
  return x;
}

class TopicScannerTest : public testing_support::TempDirFixture {
 protected:
  Index Reference(const std::string& bytes) { return ReadIndex(WriteFile("Vantrel.HLP", bytes)); }
};

std::string Repeat(char c, size_t n) {
  return std::string(n, c);
}

TEST_F(TopicScannerTest, MatchesLineReaderOnHandWrittenFiles) {
  const std::string longName = Repeat('n', 40000);
  struct Case {
    const char* label;
    std::string bytes;
    Index want;
  };
  const std::vector<Case> cases = {
      {"CR LF line ends", "pre\r\n.TOPIC:\r\nA\r\nx\r\ny\r\n", {1, {{"A", 18, 2}}}},
      {"CR line ends", "pre\r.TOPIC:\rA\rx\ry\r", {1, {{"A", 15, 2}}}},
      {"LF line ends: one long line, no topic", "pre\n.TOPIC:\nA\nx\n", {1, {}}},
      {"an LF after CR LF is text, so no marker follows it", "\r\n\n.TOPIC:\r\nA\r\n", {3, {}}},
      {"trailing blanks and a name that reads like a marker",
       ".TOPIC:   \r\n.TOPIC:\r\n.TOPIC:\t\r\n .TOPIC:\r\n.topic:\r\n",
       {0, {{".TOPIC:", 22, 3}}}},
      {"Ctrl+Z in the middle of a topic",
       ".TOPIC:\r\nA\r\nx\r\ny\x1az\r\n.TOPIC:\r\nB\r\n",
       {0, {{"A", 13, 2}}}},
      {"NUL bytes in the marker, ahead of it and in the name",
       ".TO\0PIC:\r\nA\0B\r\nx\r\n\0.TOPIC:\r\nC\r\n"s,
       {0, {{"AB", 16, 1}, {"C", 32, 0}}}},
      {"a marker behind a long run of NUL bytes",
       "p\r\n" + Repeat('\0', 200000) + ".TOPIC:\r\nA\r\n" + Repeat('\0', 70000) + "x\r\n",
       {1, {{"A", 200016, 1}}}},
      {"marker as the last line with CR LF",
       ".TOPIC:\r\nA\r\nx\r\n.TOPIC:\r\n",
       {0, {{"A", 13, 1}, {"", 25, 0}}}},
      {"marker as the last line with CR",
       ".TOPIC:\r\nA\r\nx\r\n.TOPIC:\r",
       {0, {{"A", 13, 1}, {"", 24, 0}}}},
      {"marker as the last line without CR",
       ".TOPIC:\r\nA\r\nx\r\n.TOPIC:",
       {0, {{"A", 13, 1}, {"", 23, 0}}}},
      {"name line as the last line without CR", "p\r.TOPIC:\r\nLast", {1, {{"Last", 16, 0}}}},
      {"name line as the last line with CR", "p\r.TOPIC:\r\nLast\r", {1, {{"Last", 17, 0}}}},
      {"a 40,000-byte name is cut to 32767 bytes",
       ".TOPIC:\r\n" + longName + "\r\nbody\r\n",
       {0, {{Repeat('n', 32767), 40012, 1}}}},
      {"a last body line without CR counts", ".TOPIC:\r\nA\r\nx\r\ny", {0, {{"A", 13, 2}}}},
      {"an empty file", "", {0, {}}},
      // Far more line ends than a byte counter holds, with no marker candidate among them.
      {"5000 empty lines ahead of the first topic",
       Repeat('\r', 5000) + ".TOPIC:\rA\rx",
       {5000, {{"A", 5011, 1}}}},
      {"40,000 body lines are reported unclamped",
       ".TOPIC:\r\nA\r\n" + Repeat('\r', 40000),
       {0, {{"A", 13, 40000}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Reference(c.bytes), c.want);
    for (const Split& split : Splits()) {
      SCOPED_TRACE(split.label);
      EXPECT_EQ(ScanIndex(c.bytes, split, 1), c.want);
    }
  }
}

// A random help file from pieces weighted toward the bytes the line rule and the marker
// test treat specially.
std::string RandomFile(std::mt19937& rng) {
  static const std::vector<std::pair<int, std::string>> pieces = {
      {6, "\r"},          {6, "\n"},       {8, "\r\n"},     {3, std::string(1, '\0')},
      {4, "."},           {4, " "},        {2, "\t"},       {1, "\x1a"},
      {2, "\x11"},        {2, "\x10"},     {2, "\xe9"},     {5, ".TOPIC:"},
      {3, ".TOPIC: "},    {2, ".topic:"},  {2, " .TOPIC:"}, {6, "\r\n.TOPIC:\r\n"},
      {2, "\r.TOPIC:\r"}, {10, "letters"},
  };
  static const int total = [] {
    int t = 0;
    for (auto& p : pieces) t += p.first;
    return t;
  }();
  std::string out;
  const int count = static_cast<int>(rng() % 120);
  for (int i = 0; i < count; ++i) {
    int pick = static_cast<int>(rng() % total);
    size_t k = 0;
    while (pick >= pieces[k].first) pick -= pieces[k++].first;
    if (pieces[k].second == "letters") {
      // Runs long enough for the 16-byte steps, now and then longer than the small blocks.
      const size_t len = rng() % 8 == 0 ? 1 + rng() % 100 : 1 + rng() % 20;
      for (size_t j = 0; j < len; ++j) out += static_cast<char>('a' + rng() % 26);
    } else {
      out += pieces[k].second;
    }
  }
  return out;
}

TEST_F(TopicScannerTest, MatchesLineReaderOnRandomFiles) {
  for (bool wide : {false, true}) {
    if (engine::UseWideScan(wide) != wide) continue;  // no 32-byte scan on this processor
    SCOPED_TRACE(wide ? "32-byte scan" : "16-byte scan");
    for (uint32_t seed = 1; seed <= 2000; ++seed) {
      std::mt19937 rng(seed);
      const std::string bytes = RandomFile(rng);
      const Index want = Reference(bytes);
      for (const Split& split : Splits()) {
        const Index got = ScanIndex(bytes, split, seed);
        ASSERT_EQ(got, want) << "seed " << seed << ", blocks " << split.label << ", file \""
                             << Shown(bytes) << "\"";
      }
    }
  }
  engine::UseWideScan(true);
}

// With onLine set the scan looks at every line: the index stays the same, and it hands over
// every line a check needs, with its line number (and now and then a plain one, when it runs
// across two blocks).
TEST_F(TopicScannerTest, HandsOverTheLinesACheckNeeds) {
  const std::string longLine = Repeat('x', 79) + "\r\n" + Repeat('y', 78) + "\r\n";
  std::vector<std::string> files = {longLine, ".TOPIC:\r\nA\r\n" + longLine + "a\tb\r\n\x11X\x10",
                                    ".TOPIC:\r\n", "x\r\n.TOPIC:"};
  // Lines that only their tabs make too wide, among ones that stay within the width.
  std::string tabbed;
  for (int k = 0; k < 40; ++k)
    tabbed += Repeat('\t', k % 9) + Repeat('t', 40 + k % 23) + (k % 3 ? "\r\n" : "\r");
  files.push_back(tabbed);
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    std::mt19937 rng(seed);
    files.push_back(RandomFile(rng));
    // Now and then a longer one, across many of the scan's 64-byte steps.
    if (seed % 10 == 0)
      for (int k = 0; k < 8; ++k) files.back() += RandomFile(rng);
  }
  for (bool wide : {false, true}) {
    if (engine::UseWideScan(wide) != wide) continue;  // no 32-byte scan on this processor
    SCOPED_TRACE(wide ? "32-byte scan" : "16-byte scan");
    for (const std::string& bytes : files) {
      const Index want = Reference(bytes);
      LineReport must;
      const LineReport all = AllLines(bytes, must);
      for (const Split& split : Splits()) {
        SCOPED_TRACE(std::string("blocks ") + split.label + ", file \"" + Shown(bytes) + "\"");
        LineReport got;
        ASSERT_EQ(ScanIndex(bytes, split, 7, &got), want);
        LineReport gotMust, plain;
        for (const Shown_& x : got) {
          const bool needed = std::find(must.begin(), must.end(), x) != must.end();
          (needed ? gotMust : plain).push_back(x);
        }
        ASSERT_EQ(gotMust, must);
        for (const Shown_& x : plain)
          ASSERT_NE(std::find(all.begin(), all.end(), x), all.end()) << "no such line: " << x.line;
      }
    }
  }
  engine::UseWideScan(true);
}

// Asserts that the scan of bytes in every way of splitting them indexes what the plain reading
// does and hands over every line a check needs, each with its line number and text.
void ExpectScanFor(const std::string& bytes, const Index& want) {
  LineReport must;
  const LineReport all = AllLines(bytes, must);
  for (const Split& split : Splits()) {
    SCOPED_TRACE(std::string("blocks ") + split.label);
    LineReport got;
    ASSERT_EQ(ScanIndex(bytes, split, 11, &got), want);
    for (const Shown_& x : got) {
      if (std::find(must.begin(), must.end(), x) != must.end()) continue;
      ASSERT_NE(std::find(all.begin(), all.end(), x), all.end()) << "no such line: " << x.line;
    }
    for (const Shown_& x : must)
      ASSERT_NE(std::find(got.begin(), got.end(), x), got.end()) << "not handed over: " << x.line;
  }
}

// Long runs of plain lines, which the scan only counts, with every kind of line a check needs
// among them: line ends, marker lines and lines that start with "." at every place in the
// scan's steps, lines just within and just past the width, with and without tabs.
TEST_F(TopicScannerTest, HandsOverTheLinesACheckNeedsAmongPlainOnes) {
  const std::string kinds[] = {
      ".TOPIC:\r\nName",        ".x",      "\x11Ref\x10", Repeat('w', 79), "\t" + Repeat('t', 75),
      "\t\t" + Repeat('t', 72), "caf\xe9", "a\nb"};
  std::vector<std::string> files;
  for (const char* end : {"\r\n", "\r"}) {
    for (const std::string& kind : kinds) {
      for (size_t shift = 0; shift < 66; ++shift) {
        // The line of that kind at every place in a step, after a step of plain lines, then
        // lengths around the step and the width, so that the line ends fall everywhere.
        std::string bytes = Repeat('p', shift) + end + Repeat('x', 70) + end + "y" + end;
        bytes += kind + end;
        for (int k = 0; k < 8; ++k)
          bytes += (k % 3 == 0 ? "\t" : "") + Repeat('z', 55 + (k * 7 + shift) % 25) + end;
        files.push_back(bytes);
      }
    }
  }
  std::vector<Index> wants;
  for (const std::string& bytes : files) wants.push_back(Reference(bytes));
  for (int width : {16, 32, 64}) {
    if (engine::UseScanWidth(width) != width) continue;  // not on this processor
    SCOPED_TRACE(std::to_string(width) + "-byte scan");
    for (size_t f = 0; f < files.size(); ++f) {
      SCOPED_TRACE("file \"" + Shown(files[f]) + "\"");
      ExpectScanFor(files[f], wants[f]);
      if (HasFatalFailure()) return;
    }
  }
  engine::UseScanWidth(64);
}

}  // namespace

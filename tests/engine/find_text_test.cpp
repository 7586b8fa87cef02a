/*
 * Checks the engine's text search against a plain reference search over help files of many shapes.
 * Each test writes a file to a temporary directory, opens it, builds the topic index and name
 * list, then drives a TextFinder through Start or StartAfter and then Run or Step, collecting
 * every hit the callback receives. Reference finds the expected hits a second, independent way: it
 * folds case through the name capitals, skips shadowed topics, searches each name and then each
 * body line read with the file services' line reader, and reports columns after tab expansion.
 */
#include "engine/find_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/help_index.h"
#include "engine/names.h"
#include "forms/files/file_services.h"
#include "forms/files/read_buffer.h"
#include "support/temp_dir_fixture.h"

namespace {

using engine::FindHit;
using namespace std::string_literals;

// A hit as the tests compare it: topic, line, column, length and the line's text.
struct Hit {
  int topic, line, column, length;
  std::string text;
  // The defaulted comparison makes EXPECT_EQ compare all five fields, the text included.
  bool operator==(const Hit&) const = default;
};

// Lets gtest print a Hit in failure messages; the text is cut to 50 bytes plus "..." because lines
// in the large-file tests can run to thousands of bytes.
void PrintTo(const Hit& h, std::ostream* os) {
  std::string text = h.text.size() > 50 ? h.text.substr(0, 50) + "..." : h.text;
  *os << "{" << h.topic << ":" << h.line << ":" << h.column << "+" << h.length << " \"" << text
      << "\"}";
}

// Copies the five fields the tests compare out of a FindHit.
Hit Brief(const FindHit& h) {
  return {h.topic, h.line, h.column, h.length, h.text};
}

// A help file written to a temporary directory, opened and indexed as the viewer does it.
class FindTextTest : public testing_support::TempDirFixture {
 protected:
  // CloseAll first, so a case never runs with the previous case's file still open.
  void Open(const std::string& bytes) {
    forms::CloseAll();
    fileNum_ = OpenFile(WriteFile("Vantrel.HLP", bytes));
    // Fills index_ and names_ with the same entry numbering the finder and Reference both use.
    engine::BuildIndex(fileNum_, index_, names_);
  }
  // The callback returns true after each hit so the search runs to the end; each hit is copied
  // because the callback only gets a reference.
  std::vector<FindHit> FindAll(const std::string& words) {
    engine::TextFinder finder(fileNum_, index_, names_, words);
    finder.Start();
    std::vector<FindHit> hits;
    finder.Run([&](FindHit& h) {
      hits.push_back(h);
      return true;
    });
    return hits;
  }
  std::vector<Hit> Find(const std::string& words) {
    std::vector<Hit> out;
    for (const FindHit& h : FindAll(words)) out.push_back(Brief(h));
    return out;
  }

  // The same search the plain way: every topic's lines read one by one with the file
  // services' line reader, each searched byte by byte.
  std::vector<Hit> Reference(const std::string& words) {
    // The table maps every byte, so the search matches letters of the code page's upper half as
    // well, for example \x82 against \x90.
    const auto& capitals = engine::NameCapitals();
    auto fold = [&](std::string s) {
      for (char& c : s) c = static_cast<char>(capitals[static_cast<uint8_t>(c)]);
      return s;
    };
    const std::string w = fold(words);
    std::vector<Hit> out;
    // Empty words give no hits, as the "no words, no hits" case expects of the finder too.
    if (w.empty()) return out;
    // Starting at 1 skips entry 0, so the preamble is never searched.
    for (size_t k = 1; k < names_.size(); ++k) {
      // A topic whose name lookup lands on an earlier entry is shadowed: with Contents and
      // contents, only the first is searched.
      if (engine::FindTopic(names_, names_[k]) != static_cast<int>(k)) continue;
      if (size_t at = fold(names_[k]).find(w); at != std::string::npos)
        out.push_back({static_cast<int>(k), 0, static_cast<int>(at) + 1, static_cast<int>(w.size()),
                       names_[k]});
      // Reads at most LineCount lines from the topic's body position; a failed read ends the topic
      // early.
      forms::Seek(fileNum_, index_[k].FilePos);
      std::string raw;
      for (int line = 1; line <= index_[k].LineCount; ++line) {
        if (!forms::LineInput(fileNum_, raw)) break;
        size_t at = fold(raw).find(w);
        if (at == std::string::npos) continue;
        // The column is the expanded width of the bytes before the match, plus one. For
        // "\tab\tword" the prefix "\tab\t" expands to "   ab  " (7 cells), so word is at column 8.
        const int column = static_cast<int>(engine::ExpandTabs(raw.substr(0, at)).size()) + 1;
        // A match whose last byte would fall past kMaxLineBytes is dropped, since the viewer does
        // not keep that part of a line.
        if (column + static_cast<int>(w.size()) - 1 > static_cast<int>(forms::kMaxLineBytes))
          continue;
        out.push_back({static_cast<int>(k), line, column, static_cast<int>(w.size()),
                       engine::ExpandTabs(raw)});
      }
    }
    return out;
  }

  std::string dir_;
  // The file number of the open help file, shared by the finder and Reference.
  int fileNum_ = 0;
  std::vector<engine::TopicEntry> index_;
  std::vector<std::string> names_;
};

// Lines joined with CR LF after each.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TEST_F(FindTextTest, FindsWordsByTheLineRuleAndTheNameCapitals) {
  struct Case {
    const char* what;
    std::string file, words;
    std::vector<Hit> hits;
  };
  // Three bytes short of the limit: cut+"wo" ends exactly at kMaxLineBytes and is found at column
  // kMaxLineBytes-2, while cut+"xxwo" ends one byte past it and is not.
  const std::string cut(forms::kMaxLineBytes - 3, 'x');
  const std::vector<Case> cases = {
      {"letter case aside, one hit a line at its first match",
       Lines({".TOPIC:", "Contents", "a Megabyte and a megabyte", "none", "MEGABYTE"}),
       "megabyte",
       {{1, 1, 3, 8, "a Megabyte and a megabyte"}, {1, 3, 1, 8, "MEGABYTE"}}},
      {"names before their bodies, in file order",
       Lines({".TOPIC:", "Contents", "see the mouse", ".TOPIC:", "Mouse", "mouse keys"}),
       "MOUSE",
       {{1, 1, 9, 5, "see the mouse"}, {2, 0, 1, 5, "Mouse"}, {2, 1, 1, 5, "mouse keys"}}},
      {"accented capitals of the code page (\x82 \x90), and \x98 folded to Y",
       Lines({".TOPIC:", "Contents",
              "un \x82"
              "clair",
              "\x90"
              "CLAIR",
              "ba\x98"}),
       "\x90"
       "clair",
       {{1, 1, 4, 6,
         "un \x82"
         "clair"},
        {1, 2, 1, 6,
         "\x90"
         "CLAIR"}}},
      {"columns after tab expansion",
       Lines({".TOPIC:", "Contents", "\tab\tword"}),
       "word",
       {{1, 1, 8, 4, "   ab  word"}}},
      {"the preamble, marker lines and a later topic of the same name are not searched",
       Lines({"word in preamble", ".TOPIC:", "Contents", "x", ".TOPIC:", "contents",
              "word in a shadowed topic", ".TOPIC:  ", "Last", "word"}),
       "word",
       {{3, 1, 1, 4, "word"}}},
      {"marker lines do not match", Lines({".TOPIC:", "Contents", "x"}), ".topic:", {}},
      {"NUL bytes are dropped, a lone LF is a character, Ctrl+Z ends the file",
       Lines({".TOPIC:", "Contents", "me\0\0gabyte"s, "a\nmegabyte", "megabyte\x1a", "megabyte"}),
       "megabyte",
       {{1, 1, 1, 8, "megabyte"}, {1, 2, 3, 8, "a\nmegabyte"}, {1, 3, 1, 8, "megabyte"}}},
      {"a last line without a line end",
       Lines({".TOPIC:", "Contents", "x"}) + "the end",
       "END",
       {{1, 2, 5, 3, "the end"}}},
      {"a match past the longest line the viewer keeps is not found",
       Lines({".TOPIC:", "Contents", cut + "xxwo", cut + "wo", std::string(8200, '\t') + "wo"}),
       "wo",
       {{1, 2, static_cast<int>(forms::kMaxLineBytes) - 2, 2, cut + "wo"}}},
      {"no words, no hits", Lines({".TOPIC:", "Contents", "x"}), "", {}},
  };
  // Each case opens its own file, and the hits are checked against the written expectation and
  // against Reference, which tests Reference as well.
  for (const Case& c : cases) {
    Open(c.file);
    EXPECT_EQ(Find(c.words), c.hits) << c.what;
    EXPECT_EQ(Find(c.words), Reference(c.words)) << c.what;
  }
}

// Files of several read buffers, with lines, line ends, NULs and matches across the buffer
// boundaries, against the plain line-by-line search.
TEST_F(FindTextTest, LargeFilesMatchThePlainSearch) {
  // A fixed seed, so every run builds the same files.
  std::mt19937 rng(20240611);
  // Mostly plain text; the rest are pieces of the words, line ends of every kind, tabs, NULs
  // and a byte of the upper half.
  const std::vector<std::string> pieces = {"word", "WoRd", "wo", "rd",  "\t", "\x82",
                                           "\r\n", "\r",   "\n", "\0"s, " "};
  // Rounds 0 and 1 differ only in their random bytes; round 2 also ends the file with Ctrl+Z and
  // text after it.
  for (int round = 0; round < 3; ++round) {
    std::string file = Lines({"preamble word", ".TOPIC:", "Contents"});
    // The search reads from the first topic's body on, a buffer at a time.
    const size_t start = file.size();
    int topic = 0;
    // Grows the file past two read buffers plus 300000 bytes, so the body spans at least three
    // buffers.
    while (file.size() < 2 * forms::kReadBufferBytes + 300000) {
      // About one iteration in 2000 starts a new topic whose name holds "word", so name hits are
      // mixed in with body hits.
      if (rng() % 2000 == 0) file += Lines({".TOPIC:", "T" + std::to_string(++topic) + "word"});
      // Now and then a line end exactly at a buffer boundary, or words across it.
      const size_t buffers = (file.size() - start) / forms::kReadBufferBytes + 1;
      // The next buffer boundary counted from the first body byte: with 1.5 buffers written,
      // buffers is 2 and boundary is start plus two buffers. It is always beyond the current size.
      const size_t boundary = start + forms::kReadBufferBytes * buffers;
      // Within 8 bytes of the boundary, half the time pads with 'w' to one byte before it; then
      // "\r\nword" puts CR and LF on either side of the boundary, or "word" splits its w from
      // "ord".
      if (boundary - file.size() < 8 && rng() % 2) {
        file.append(boundary - file.size() - 1, 'w');
        file += rng() % 2 ? "\r\nword" : "word";
      }
      // One iteration in eight adds a piece; otherwise a run of 1 to 12 copies of x, y or z.
      if (rng() % 8 == 0)
        file += pieces[rng() % pieces.size()];
      else
        file.append(1 + rng() % 12, "xyz"[rng() % 3]);
    }
    // Nothing after the Ctrl+Z may be found by either search.
    if (round == 2) file += "\x1a word after the end";
    Open(file);
    // "d\x90" only matches the \x82 piece through case folding, and "rd w" spans the blank between
    // two words.
    for (const char* words : {"word", "wo", "d\x90", "rd w"}) {
      std::vector<Hit> hits = Find(words);
      EXPECT_EQ(hits, Reference(words)) << "round " << round << " words " << words;
      // words[1] == 'o' picks "word" and "wo"; the bound keeps the comparison from passing with
      // both sides empty.
      if (round == 0 && words[1] == 'o') {
        EXPECT_GT(hits.size(), 1000u) << words;
      }
    }
  }
}

// For each of the six hits, a fresh finder started after it must yield exactly the later hits,
// across a hit in a topic name, an empty topic and a tab-expanded line.
TEST_F(FindTextTest, StartAfterAHitFindsTheRest) {
  std::string file = Lines({".TOPIC:", "Contents", "word 1", "x", "word 2", ".TOPIC:", "word",
                            "word 3", ".TOPIC:", "Empty", ".TOPIC:", "Words", "\tword 4"});
  Open(file);
  const std::vector<FindHit> all = FindAll("word");
  ASSERT_EQ(all.size(), 6u);
  for (size_t i = 0; i < all.size(); ++i) {
    engine::TextFinder finder(fileNum_, index_, names_, "word");
    finder.StartAfter(all[i]);
    std::vector<Hit> rest;
    finder.Run([&](FindHit& h) {
      rest.push_back(Brief(h));
      return true;
    });
    std::vector<Hit> expected;
    for (size_t j = i + 1; j < all.size(); ++j) expected.push_back(Brief(all[j]));
    EXPECT_EQ(rest, expected) << "after hit " << i;
  }
}

// The first Step calls the callback twice and stops when it returns false; a second Step then
// returns false without calling it at all.
TEST_F(FindTextTest, ReturningFalseStopsTheSearch) {
  Open(Lines({".TOPIC:", "Contents", "a", "a", "a"}));
  engine::TextFinder finder(fileNum_, index_, names_, "a");
  finder.Start();
  int calls = 0;
  EXPECT_FALSE(finder.Step([&](FindHit&) { return ++calls < 2; }));
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(finder.Step([&](FindHit&) { return ++calls, true; }));
  EXPECT_EQ(calls, 2);
}

// Words built so that nearly every place passes the first test must not make the search
// slow: it stays linear in the file.
TEST_F(FindTextTest, WordsThatDefeatTheScanStillEnd) {
  // Every position of these lines matches a 5000-byte run of a before the b fails; a search that
  // compared the whole words at each position would make about 1.2 million comparisons of up to
  // 5000 bytes.
  std::string line(30000, 'a');
  std::string file = Lines({".TOPIC:", "Contents"});
  for (int i = 0; i < 40; ++i) file += line + "\r\n";
  Open(file);
  std::string words = std::string(5000, 'a') + "b" + std::string(5000, 'a');
  EXPECT_TRUE(Find(words).empty());
}

}  // namespace

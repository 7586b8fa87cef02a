#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/find_hit.h"
#include "engine/help_state.h"

namespace engine {

// Where the block scan of a TextFinder looks first: two places of the words and, for each, up
// to four bytes that fold onto the capital there (a shorter list repeats its last byte).
struct ScanProbe {
  size_t offA = 0, offB = 0;
  uint8_t a[4] = {}, b[4] = {};
};

// Finds words in the topics of a help file, in file order, without regard to case (by the
// capitals topic names are compared by), in one pass through the file's read buffer. The file
// is read by the line rule and cut into topics at the index's positions, so a hit lies on a
// line the viewer shows: never in the preamble, on a marker line, past a topic's or a line's
// cut, or in a topic that a lookup by name never reaches (a later one of two with the same
// name). A topic's name is searched before its body.
class TextFinder {
 public:
  // words are code-page bytes; index and names describe the file open under fileNum and must
  // outlive the finder.
  TextFinder(int fileNum, const std::vector<TopicEntry>& index,
             const std::vector<std::string>& names, std::string_view words);

  // Starts from the first topic, or from the line after `after` (a hit of the same file).
  void Start();
  void StartAfter(const FindHit& after);
  // Searches the next block of the file and hands each hit to onHit, which returns false to
  // stop. Returns false once the search is over (the end of the file, or stopped). Throws
  // forms::FileError on a read error.
  bool Step(const std::function<bool(FindHit&)>& onHit);
  // Searches to the end (or until onHit returns false).
  void Run(const std::function<bool(FindHit&)>& onHit);

 private:
  using ScanFn = size_t (*)(const uint8_t* p, size_t i, size_t n, const ScanProbe& probe);

  void EnterTopic(int k);
  void AdvanceTo(const char* block, size_t n, int64_t base, int64_t to);
  void ExamineLine(std::string_view bytes);
  int MatchIn(std::string_view text) const;
  bool Verify(const uint8_t* p, size_t n, size_t i) const;
  size_t NextEvent(const uint8_t* p, size_t i, size_t n) const;
  void Emit(FindHit& hit);
  void Finish();

  int fileNum_;
  const std::vector<TopicEntry>& index_;
  const std::vector<std::string>& names_;
  std::string folded_;           // the words through the capitals
  std::vector<int> fail_;        // where a partial match goes on after a mismatch
  std::vector<bool> reachable_;  // per topic: a lookup of its name finds it
  // The block scan tests the two rarest letters of the words first: their places, the bytes
  // that fold onto each, and the wide scan for them (nullptr: the byte loop alone).
  ScanProbe probe_;
  bool inA_[256] = {}, inB_[256] = {};
  ScanFn scan_ = nullptr;

  const std::function<bool(FindHit&)>* onHit_ = nullptr;
  bool hasAfter_ = false;
  FindHit after_;
  bool done_ = true, stopped_ = false;
  int k_ = 0;                 // the topic the scan is in
  int64_t nextStart_ = 0;     // where the next topic's body starts (0-based)
  int64_t next_ = 0;          // 0-based offset of the next block
  int64_t countedTo_ = 0;     // line ends are counted up to here
  int64_t lineStart_ = 0;     // where the line holding countedTo_ starts
  int64_t lineNo_ = 1;        // that line's number within the topic
  bool skipLf_ = false;       // the last block ended with a CR: an LF first belongs to it
  bool carrying_ = false;     // the line at lineStart_ began in an earlier block
  std::string carry_, line_;  // its bytes so far; the line being examined
  mutable int64_t verifyWork_ = 0;
};

}  // namespace engine

#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/help_state.h"

namespace engine {

// Most topics an index can number; the rest of a larger file is left out.
constexpr int kMaxTopics = 32767;
// Most lines a topic can hold; the rest of a longer topic is left out.
constexpr int kMaxTopicLines = 32767;

// What indexing found besides the topics themselves.
struct IndexReport {
  int topics = 0;             // T, the number of marker lines indexed
  bool cappedTopics = false;  // the file holds more than kMaxTopics topics
  bool cutTopics = false;     // some topic holds more than kMaxTopicLines lines
};

// Reads the file open under fileNum once, from its current position to its end, and fills
// entries 0..T of index and names (entry 0: the lines before the first topic). Both grow 50
// entries at a time and end trimmed to T + 1 entries. Throws forms::FileError on a read
// error and std::bad_alloc when memory runs out.
IndexReport BuildIndex(int fileNum, std::vector<TopicEntry>& index,
                       std::vector<std::string>& names);

// The first topic, from 1, whose name equals name without regard to case; 0 when none does.
int FindTopic(const std::vector<std::string>& names, std::string_view name);

// The topics Search lists (from 1, in file order): every one but a topic with an empty name,
// which cannot be chosen by name.
std::vector<int> ListedTopics(const std::vector<std::string>& names);

// The body lines of one topic at indices 1..LineCount (a topic without lines gives one empty
// line), read from the open file by the line rule with their tabs expanded. Sets cutLine when
// a line was longer than the format allows and was cut. Throws forms::FileError when a line
// cannot be read and std::bad_alloc when memory runs out.
std::vector<std::string> ReadTopicLines(int fileNum, const TopicEntry& entry, bool& cutLine);

// A topic's whole text as Copy... takes it: its lines (indices 1..) each followed by a CR.
size_t TopicTextSize(const std::vector<std::string>& lines);
std::string TopicText(const std::vector<std::string>& lines);

}  // namespace engine

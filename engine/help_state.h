#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/find_hit.h"
#include "engine/links.h"

namespace engine {

// Where a topic's body starts in the help file (1-based) and how many lines it has.
struct TopicEntry {
  int32_t FilePos = 0;
  int16_t LineCount = 0;
};

// The one state the help engine, the help window and the utility dialog share. Arrays keep
// their index 0: TopicIndex/TopicNames 0..T, TopicLines 1..L (entry 0 unused), History 0..20.
struct HelpState {
  // Help file and topic index.
  int16_t HelpFileNum = 0;
  std::string HelpFileName;
  std::vector<TopicEntry> TopicIndex;
  std::vector<std::string> TopicNames;
  // Current topic.
  std::vector<std::string> TopicLines;
  int16_t TopLine = 0;
  int16_t LeftColumn = 0;
  // Selected cross-reference.
  std::string LinkTopic;
  int16_t LinkLine = 0;
  int16_t LinkColumn = 0;
  // History.
  std::vector<std::string> History;
  int16_t HistoryCount = 0;
  int16_t HistorySize = 0;
  // Display settings.
  int16_t LinkColor = 0;
  std::string BlankLine;
  int16_t BlankPadLines = 0;
  int16_t UtilsBackColor = 0;
  int16_t UtilsForeColor = 0;
  // Closing.
  int16_t HelpClosing = 0;
  // Whether the user has been told that the registered file has lines cut at the format's
  // limit (told once per registration, when a topic with such a line is first shown).
  int16_t LongLinesReported = 0;
  // Find: the words searched last (code page), their first hits in file order, each with the
  // text its row in the Find dialog shows, and whether that list holds every hit; the hit
  // shown last (FindShown) for F3 and Shift+F3.
  std::string FindWords;
  std::vector<FindHit> FindHits;
  int16_t FindComplete = 0;
  int16_t FindShown = 0;
  FindHit FindAt;
  // The match of the hit shown, marked in the link colour until the next scroll or key.
  int16_t FindLine = 0;
  int16_t FindColumn = 0;
  int16_t FindLength = 0;
  // A key press has been handled: the key's release keeps what it did.
  int16_t FindKeyPressSeen = 0;
  // The cross-references of the current topic whose topic does not exist, found once when
  // the topic is loaded; drawn in the disabled-text colour.
  std::vector<LinkSpan> MissingTopicLinks;
};

HelpState& State();

// The upper bound of an array kept with its index 0 (0 when it is not allocated).
inline int UpperBound(const std::vector<std::string>& v) {
  return v.empty() ? 0 : static_cast<int>(v.size()) - 1;
}

// A number cut into the 16-bit range instead of wrapping around.
inline int16_t Clamp16(int64_t v) {
  return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

}  // namespace engine

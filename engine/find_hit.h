#pragma once
#include <cstdint>
#include <string>

namespace engine {

// A line of a help file that holds the words looked for (a line holding them more than once
// is one hit, at the first of them).
struct FindHit {
  int topic = 0;          // 1..T
  int line = 0;           // within the topic, from 1; 0 when the topic's name holds the words
  int column = 0;         // of the match's first character, from 1, after tab expansion
  int length = 0;         // of the match, in columns
  int64_t lineStart = 0;  // 0-based file offset of the line's first byte (body lines)
  std::string text;       // the line as the viewer shows it (tabs expanded), or the name
};

// True when a comes before b in file order.
inline bool HitBefore(const FindHit& a, const FindHit& b) {
  return a.topic != b.topic ? a.topic < b.topic : a.line < b.line;
}

}  // namespace engine

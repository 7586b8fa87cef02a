#pragma once
// The help file format read the plain way, byte by byte, for the fuzz targets to check the
// fast readers against: the line rule, the marker rule and the index they give.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plain {

constexpr size_t kMaxLine = 32767;

struct Line {
  std::string text;
  int64_t next = 0;  // 1-based position of the byte after the line and its line end
};

// CR ends a line and an LF right after it belongs to it; NUL bytes are dropped; Ctrl+Z ends
// the file; a last line without CR ends at the end; lines are cut at kMaxLine bytes.
inline std::vector<Line> Lines(std::string_view bytes) {
  std::vector<Line> lines;
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n && bytes[i] != '\x1a') {
    Line line;
    while (i < n && bytes[i] != '\r' && bytes[i] != '\x1a') {
      if (bytes[i] != '\0' && line.text.size() < kMaxLine) line.text += bytes[i];
      ++i;
    }
    if (i < n && bytes[i] == '\r') {
      ++i;
      if (i < n && bytes[i] == '\n') ++i;
    }
    line.next = static_cast<int64_t>(i) + 1;
    lines.push_back(std::move(line));
  }
  return lines;
}

inline bool IsMarker(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line == ".TOPIC:";
}

struct Topic {
  std::string name;
  int64_t filePos = 0;
  int64_t lineCount = 0;
  bool operator==(const Topic&) const = default;
};

struct Index {
  int64_t preamble = 0;
  std::vector<Topic> topics;
  bool operator==(const Index&) const = default;
};

// Marker lines open topics, the line after each is its name, the rest are counted.
inline Index ReadIndex(std::string_view bytes) {
  const std::vector<Line> lines = Lines(bytes);
  Index x;
  int64_t count = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!IsMarker(lines[i].text)) {
      ++count;
      continue;
    }
    (x.topics.empty() ? x.preamble : x.topics.back().lineCount) = count;
    count = 0;
    Topic t;
    if (i + 1 < lines.size()) {
      t.name = lines[++i].text;
      t.filePos = lines[i].next;
    } else {
      t.filePos = lines[i].next;  // a marker as the last line: no name line
    }
    x.topics.push_back(std::move(t));
  }
  (x.topics.empty() ? x.preamble : x.topics.back().lineCount) = count;
  return x;
}

}  // namespace plain

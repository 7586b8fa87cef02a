#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/name_table.h"

namespace engine {

constexpr char kLinkStart = '\x11';
constexpr char kLinkEnd = '\x10';

// A start marker of a line and the end marker Tab pairs it with: indices from 0; end is npos
// when the line holds no end marker from the second byte of the reference's text on.
struct LinkMarkers {
  size_t start;
  size_t end;
};

// ForEachLink for a line of size bytes whose marker bytes find(marker, from) finds: the index of
// the first one at or after from, npos when there is none.
template <class Find, class Visit>
void ForEachLinkIn(size_t size, Find&& find, Visit&& visit) {
  for (size_t from = 0;;) {
    const size_t start = find(kLinkStart, from);
    if (start == std::string_view::npos) return;
    const size_t end = start + 2 <= size ? find(kLinkEnd, start + 2) : std::string_view::npos;
    visit(LinkMarkers{start, end});
    from = start + 2;
  }
}

// Calls visit(LinkMarkers) for each start marker of line, left to right, the way Tab selects
// them: the text runs from the byte after the start marker up to the end marker, and the next
// start marker is looked for from the second byte of the text on.
template <class Visit>
void ForEachLink(std::string_view line, Visit&& visit) {
  ForEachLinkIn(
      line.size(), [line](char marker, size_t from) { return line.find(marker, from); }, visit);
}

// Where a cross-reference's text stands in a topic: line and column from 1, length in bytes.
struct LinkSpan {
  int line = 0;
  int column = 0;
  int length = 0;
  bool operator==(const LinkSpan&) const = default;
};

// The cross-references of a topic's lines (indices 1..L) whose text names none of the topics
// names 1..T (compared as lookup does). The names are gone through once, whatever the number
// of references.
std::vector<LinkSpan> MissingLinks(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& names);

}  // namespace engine

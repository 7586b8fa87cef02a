#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cli {

// What a line holds that a check has to look at more closely.
enum LineClass : uint8_t { kTab = 1, kMarker = 2, kHigh = 4, kLf = 8 };

// The classes of a line and where its marker bytes are, one bit a byte in words of 64, read in
// one pass over the line.
class LineMap {
 public:
  // Reads line; returns its classes.
  uint8_t Read(std::string_view line);
  // The index of the first marker byte (kLinkStart or kLinkEnd) at or after from, or npos.
  size_t Next(char marker, size_t from) const;
  // True for the usual line with markers: one start marker and one end marker at least two
  // bytes after it, at start and end.
  bool SoleLink(size_t& start, size_t& end) const;

  // Chooses whether a line of up to 128 bytes is read in 64-byte steps where the processor has
  // them (the default); returns whether they are used. Tests read lines both ways.
  static bool UseWide(bool on);

 private:
  size_t size_ = 0;
  std::vector<uint64_t> starts_{0, 0}, ends_{0, 0};  // two words at the least
};

}  // namespace cli

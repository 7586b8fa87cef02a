#include "cli/line_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace {

// A line read both ways gives what its bytes say, one by one: its classes, each marker found
// from every place, and whether it holds just one whole reference.
TEST(LineMapTest, ReadsWhatTheBytesSay) {
  const char bytes[] = {'a', ' ', '.', '\t', '\n', '\x11', '\x10', '\x82', '\xff', '\0', '\r'};
  std::mt19937 rng(5);
  for (int round = 0; round < 3000; ++round) {
    // Mostly near the sizes the reading steps in, now and then much longer.
    const size_t size = round % 50 == 0 ? rng() % 400 : rng() % 140;
    // A line of its own on the heap, so that a read past its end trips the address sanitizer.
    auto buffer = std::make_unique<char[]>(size + 1);
    const int special = 1 + static_cast<int>(rng() % 12);  // one byte in that many is special
    for (size_t i = 0; i < size; ++i)
      buffer[i] = rng() % special == 0 ? bytes[1 + rng() % (std::size(bytes) - 1)] : 'a';
    const std::string_view line(buffer.get(), size);
    uint8_t want = 0;
    for (char c : line) {
      const auto b = static_cast<uint8_t>(c);
      want |= c == '\t' ? cli::kTab : c == '\n' ? cli::kLf : b > 127 ? cli::kHigh : 0;
      if (c == '\x11' || c == '\x10') want |= cli::kMarker;
    }
    const size_t starts = std::count(line.begin(), line.end(), '\x11');
    const size_t ends = std::count(line.begin(), line.end(), '\x10');
    for (bool wide : {false, true}) {
      if (cli::LineMap::UseWide(wide) != wide) continue;  // not on this processor
      SCOPED_TRACE(std::string(wide ? "64-byte steps" : "16-byte steps") + ", round " +
                   std::to_string(round) + ", " + std::to_string(size) + " bytes");
      cli::LineMap map;
      ASSERT_EQ(map.Read(line), want);
      for (size_t from = 0; from <= size + 1; ++from)
        for (char marker : {'\x11', '\x10'})
          ASSERT_EQ(map.Next(marker, from), line.find(marker, from)) << "from " << from;
      size_t start = 0, end = 0;
      const bool sole = starts == 1 && ends == 1 && line.find('\x10') >= line.find('\x11') + 2;
      ASSERT_EQ(map.SoleLink(start, end), sole && size <= 128);
      if (map.SoleLink(start, end)) {
        EXPECT_EQ(start, line.find('\x11'));
        EXPECT_EQ(end, line.find('\x10'));
      }
    }
  }
  cli::LineMap::UseWide(true);
}

}  // namespace

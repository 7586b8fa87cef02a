#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The capitals topic names are compared by: code page 850's letter pairs, except that the help
// file format maps ÿ (0x98) to Y, ª (0xA6) to A and º (0xA7) to O, and leaves ð (0xD0) as it is.
const std::array<uint8_t, 256>& NameCapitals();

// Topic names compare equal without regard to case, by NameCapitals.
bool SameName(std::string_view a, std::string_view b);

// Tabs become blanks up to the next column that is a multiple of 4 (columns from 1); the result
// is cut at the longest line the format allows.
std::string ExpandTabs(const std::string& line);

// How wide line is once its tabs are expanded (the length ExpandTabs gives), without building
// it. past is set to the index of the first byte that reaches beyond column limit, or to the
// line's length when none does.
size_t ExpandedWidth(std::string_view line, size_t limit, size_t& past);

}  // namespace engine

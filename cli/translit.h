#pragma once
#include <optional>
#include <string_view>

namespace cli {

// The closest ASCII spelling of a character that code page 850 lacks ("-" for a dash, "EUR"
// for the euro sign, "'" for a curly quote, the plain letter for one with a mark); "" for one
// that is best left out (a zero-width space, a combining mark); none when there is no good one.
std::optional<std::string_view> AsciiSpelling(char32_t ch);

}  // namespace cli

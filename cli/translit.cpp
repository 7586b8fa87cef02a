/*
 * Finds an ASCII spelling for a character that code page 850 lacks, trying three sources in turn:
 * a table of single characters sorted by code point, the Latin Extended-A block looked up by
 * position, and a set of marks and invisible characters that are spelt as nothing. Anything else
 * gives no spelling.
 */
#include "cli/translit.h"

#include <algorithm>
#include <array>
#include <utility>

namespace cli {
namespace {

// The letters of U+0100..U+017F without their marks; "?" where a spelling of its own follows.
constexpr std::string_view kLatinExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLlNnNnNn?NnOoOoOo??RrRrRr"
    "SsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// Sorted by code point.
constexpr std::array<std::pair<char32_t, std::string_view>, 52> kSpellings = {{
    {0x0132, "IJ"},  {0x0133, "ij"},   {0x0149, "'n"}, {0x0152, "OE"}, {0x0153, "oe"},
    {0x02C6, "^"},   {0x02DC, "~"},    {0x2002, " "},  {0x2003, " "},  {0x2004, " "},
    {0x2005, " "},   {0x2006, " "},    {0x2007, " "},  {0x2008, " "},  {0x2009, " "},
    {0x200A, " "},   {0x200B, ""},     {0x200C, ""},   {0x200D, ""},   {0x2010, "-"},
    {0x2011, "-"},   {0x2012, "-"},    {0x2013, "-"},  {0x2014, "-"},  {0x2015, "-"},
    {0x2018, "'"},   {0x2019, "'"},    {0x201A, "'"},  {0x201B, "'"},  {0x201C, "\""},
    {0x201D, "\""},  {0x201E, "\""},   {0x201F, "\""}, {0x2022, "*"},  {0x2026, "..."},
    {0x202F, " "},   {0x2032, "'"},    {0x2033, "\""}, {0x2039, "<"},  {0x203A, ">"},
    {0x20AC, "EUR"}, {0x2122, "(TM)"}, {0x2190, "<-"}, {0x2192, "->"}, {0x2194, "<->"},
    {0x21D0, "<="},  {0x21D2, "=>"},   {0x2212, "-"},  {0x2248, "~"},  {0x2260, "!="},
    {0x2264, "<="},  {0x2265, ">="},
}};

}  // namespace

std::optional<std::string_view> AsciiSpelling(char32_t ch) {
  // A binary search, so it only works while kSpellings stays sorted by code point; the comparator
  // weighs an entry's code point against the character.
  auto it = std::lower_bound(kSpellings.begin(), kSpellings.end(), ch,
                             [](const auto& entry, char32_t c) { return entry.first < c; });
  // The table is tried first, so the '?' places of the Latin string (U+0132, U+0152 and the like)
  // get their own spellings here.
  if (it != kSpellings.end() && it->first == ch) return it->second;
  // The index is the offset from U+0100: U+0101 gives index 1 and the one-letter view "a". A '?'
  // there falls through to the later checks.
  if (ch >= 0x0100 && ch <= 0x017F && kLatinExtendedA[ch - 0x100] != '?')
    return kLatinExtendedA.substr(ch - 0x100, 1);
  // Combining marks U+0300..U+036F, U+2060 and U+FEFF map to an empty spelling, so they are
  // dropped instead of being refused.
  if ((ch >= 0x0300 && ch <= 0x036F) || ch == 0x2060 || ch == 0xFEFF) return "";
  return std::nullopt;
}

}  // namespace cli

#include "engine/color_file.h"

#include <string_view>

namespace engine {
namespace {

// The value text of a colour line: what follows its first blank, or the whole line.
std::string_view ValueText(std::string_view line) {
  size_t blank = line.find(' ');
  return blank == std::string_view::npos ? line : line.substr(blank + 1);
}

// The leading whole number of text, after blanks; 0 when there is none. A sign is taken;
// digits after a decimal point are not. Nothing when it is too large for 16 bits.
std::optional<int> LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 32768) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 32767) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

std::optional<ColorValues> ParseColorFile(const std::vector<std::string>& lines) {
  if (lines.size() < static_cast<size_t>(kColorFileLines)) return std::nullopt;
  ColorValues values{};
  for (int i = 0; i < forms::ColorPanel::kCount; ++i) {
    std::optional<int> v = LeadingNumber(ValueText(lines[kColorFileFreeLines + i]));
    if (!v || !forms::ColorPanel::Accepts(i, *v)) return std::nullopt;
    values[i] = *v;
  }
  return values;
}

}  // namespace engine

// libFuzzer target: any bytes as a colour file. The parse must take all 18 values or none,
// exactly as a plain reading of the colour file's rules does.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color_file.h"
#include "tests/fuzz/plain_reading.h"

namespace {

// The plain reading: line 12 + i holds setting i's value after its first blank (the whole
// line without one): blanks and tabs, an optional sign, decimal digits; nothing gives 0.
std::optional<engine::ColorValues> PlainColors(const std::vector<plain::Line>& lines) {
  if (lines.size() < 29) return std::nullopt;
  engine::ColorValues values{};
  for (int i = 0; i < 18; ++i) {
    std::string text = lines[11 + i].text;
    if (size_t blank = text.find(' '); blank != std::string::npos) text = text.substr(blank + 1);
    size_t k = 0;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
    long long v = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
      v = v * 10 + (text[k] - '0');
      if (v > 40000) return std::nullopt;  // far past 16 bits
    }
    if (negative) v = -v;
    if (v > 32767 || v < -32768) return std::nullopt;
    const bool onOff = i == 3 || i == 15;
    const long long high = i == 7 ? 255 : 15;
    if (!onOff && (v < 0 || v > high)) return std::nullopt;
    values[i] = static_cast<int>(v);
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<plain::Line> lines = plain::Lines({reinterpret_cast<const char*>(data), size});
  std::vector<std::string> texts;
  for (const plain::Line& l : lines) texts.push_back(l.text);
  if (engine::ParseColorFile(texts) != PlainColors(lines)) std::abort();
  return 0;
}

/*
 * Holds the rules that topic names and topic lines share. A case-folding table is built once from
 * the code page's capitals with four entries overridden, and names are compared byte by byte
 * through it. Tabs are expanded to stops every four columns, either in full by ExpandTabs or only
 * measured by ExpandedWidth.
 */
#include "engine/names.h"

#include "forms/core/code_page.h"
#include "forms/files/file_services.h"

namespace engine {

const std::array<uint8_t, 256>& NameCapitals() {
  // The lambda runs once, on the first call, and every later call returns the same table.
  static const std::array<uint8_t, 256> table = [] {
    std::array<uint8_t, 256> t = forms::Capitals();
    t[0x98] = 'Y';
    t[0xA6] = 'A';
    t[0xA7] = 'O';
    t[0xD0] = 0xD0;
    return t;
  }();
  return table;
}

bool SameName(std::string_view a, std::string_view b) {
  // Folding maps one byte to one byte, so names of different lengths never match.
  if (a.size() != b.size()) return false;
  const auto& capitals = NameCapitals();
  for (size_t i = 0; i < a.size(); ++i)
    if (capitals[static_cast<uint8_t>(a[i])] != capitals[static_cast<uint8_t>(b[i])]) return false;
  return true;
}

std::string ExpandTabs(const std::string& line) {
  if (line.find('\t') == std::string::npos) return line;
  std::string out;
  out.reserve(line.size() + 16);
  for (char c : line) {
    if (out.size() >= forms::kMaxLineBytes) break;
    if (c == '\t') {
      // A tab at output size 0 (column 1) adds 3 blanks and the next byte lands in column 4. A tab
      // at size 3 adds 4 blanks.
      size_t p = out.size() + 1;  // the tab's column
      out.append(4 - p % 4, ' ');
    } else {
      out += c;
    }
  }
  // The check before each byte stops adding bytes, but a tab can still go past the limit, so the
  // result is cut here.
  if (out.size() > forms::kMaxLineBytes) out.resize(forms::kMaxLineBytes);
  return out;
}

size_t ExpandedWidth(std::string_view line, size_t limit, size_t& past) {
  size_t width = 0, i = 0;
  past = line.size();
  // Runs without a tab add their length; a tab adds the blanks up to the next tab stop.
  for (;;) {
    const size_t tab = line.find('\t', i);
    const size_t run = (tab == std::string_view::npos ? line.size() : tab) - i;
    if (width + run > limit && past == line.size()) past = i + (limit - width);
    width += run;
    if (tab == std::string_view::npos) break;
    // This uses the same stop rule as ExpandTabs, written with the width before the tab.
    width += 4 - (width + 1) % 4;
    if (width > limit && past == line.size()) past = tab;
    i = tab + 1;
  }
  return width < forms::kMaxLineBytes ? width : forms::kMaxLineBytes;
}

}  // namespace engine

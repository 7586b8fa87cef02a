#include "engine/names.h"

#include "forms/core/code_page.h"
#include "forms/files/file_services.h"

namespace engine {

const std::array<uint8_t, 256>& NameCapitals() {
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
      size_t p = out.size() + 1;  // the tab's column
      out.append(4 - p % 4, ' ');
    } else {
      out += c;
    }
  }
  if (out.size() > forms::kMaxLineBytes) out.resize(forms::kMaxLineBytes);
  return out;
}

}  // namespace engine

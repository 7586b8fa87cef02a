#include "forms/terminal/typed_key.h"

#include <unordered_map>

#include "forms/core/code_page.h"

namespace forms {
namespace {

const std::unordered_map<char32_t, int>& ReverseCodePage() {
  static const std::unordered_map<char32_t, int> table = [] {
    std::unordered_map<char32_t, int> t;
    for (int b = 0x20; b <= 0xFF; ++b)
      if (b != 0x7F) t.emplace(Glyph(static_cast<uint8_t>(b)), b);
    return t;
  }();
  return table;
}

}  // namespace

int CodePageByte(char32_t ch) {
  const auto& table = ReverseCodePage();
  auto it = table.find(ch);
  return it == table.end() ? 0 : it->second;
}

InputEvent TypedKey(char32_t ch, bool alt) {
  InputEvent ev;
  ev.kind = InputKind::Key;
  if (ch == 8 || ch == 127) {
    ev.keyCode = ev.charCode = key::Backspace;
  } else if (ch == key::Tab || ch == key::Enter || ch == key::Escape) {
    ev.keyCode = ev.charCode = static_cast<int>(ch);
  } else if (ch == 0) {
    ev.keyCode = key::Space;  // Ctrl+Space
    ev.shift = shift::Ctrl;
  } else if (ch < 0x20) {
    // Ctrl+A..Ctrl+Z, then Ctrl+\ ] ^ _: the key is the character 64 places up.
    ev.keyCode = static_cast<int>(ch) + 64;
    ev.charCode = static_cast<int>(ch);
    ev.shift = shift::Ctrl;
  } else {
    int byte = CodePageByte(ch);
    ev.charCode = byte;
    if (ch >= U'a' && ch <= U'z') {
      ev.keyCode = static_cast<int>(ch) - 32;
    } else {
      ev.keyCode = byte;
      if (ch >= U'A' && ch <= U'Z') ev.shift = shift::Shift;
    }
  }
  if (alt) {
    // Alt+key types nothing; the key code alone says which key it was.
    ev.shift |= shift::Alt;
    ev.charCode = 0;
  }
  return ev;
}

}  // namespace forms

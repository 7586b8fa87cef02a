#include "forms/terminal/typed_key.h"

#include <algorithm>

#include "forms/core/code_page.h"

namespace forms {

InputEvent TypedKey(char32_t ch, bool alt) {
  const int code = static_cast<int>(ch);
  InputEvent ev;
  if (ch == 8 || ch == 127) {
    ev = InputEvent::Key(key::Backspace, key::Backspace);
  } else if (ch == key::Tab || ch == key::Enter || ch == key::Escape) {
    ev = InputEvent::Key(code, code);
  } else if (ch == 0) {
    ev = InputEvent::Key(key::Space, 0, shift::Ctrl);  // Ctrl+Space
  } else if (ch < 0x20) {
    // Ctrl+A..Ctrl+Z, then Ctrl+\ ] ^ _: the key is the character 64 places up.
    ev = InputEvent::Key(code + 64, code, shift::Ctrl);
  } else {
    // A character the code page has no printable byte for types nothing.
    const int byte = std::max(0, GlyphByte(ch));
    if (ch >= U'a' && ch <= U'z')
      ev = InputEvent::Key(code - 32, byte);
    else
      ev = InputEvent::Key(byte, byte, ch >= U'A' && ch <= U'Z' ? shift::Shift : 0);
  }
  if (alt) {
    // Alt+key types nothing; the key code alone says which key it was.
    ev.shift |= shift::Alt;
    ev.charCode = 0;
  }
  return ev;
}

}  // namespace forms

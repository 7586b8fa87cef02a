#pragma once
#include "forms/core/input.h"

namespace forms {

// The key event for a character the terminal delivered as text rather than as a function key:
// printable characters, control characters, and either of them after Esc (Alt held). A
// character stands for the printable code page byte whose glyph it is (GlyphByte: a typed
// smiley must not arrive as Ctrl+A).
InputEvent TypedKey(char32_t ch, bool alt);

}  // namespace forms

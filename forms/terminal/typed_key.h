#pragma once
#include "forms/core/input.h"

namespace forms {

// The code page byte a typed character stands for, or 0 when the code page has no printable
// byte for it (the glyphs of control bytes never count: a typed smiley must not arrive as Ctrl+A).
int CodePageByte(char32_t ch);

// The key event for a character the terminal delivered as text rather than as a function key:
// printable characters, control characters, and either of them after Esc (Alt held).
InputEvent TypedKey(char32_t ch, bool alt);

}  // namespace forms

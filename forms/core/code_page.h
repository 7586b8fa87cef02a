#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

// The glyph every byte of the DOS code page is shown as; control bytes have visible glyphs too.
char32_t Glyph(uint8_t byte);

// Text of the code page turned into UTF-8 glyph by glyph (for the terminal's clipboard).
std::string ToUtf8(std::string_view bytes);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace forms

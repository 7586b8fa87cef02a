#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace forms {

// The glyph every byte of the DOS code page is shown as; control bytes have visible glyphs too.
char32_t Glyph(uint8_t byte);

// Text of the code page turned into UTF-8 glyph by glyph, CR and LF included.
std::string ToUtf8(std::string_view bytes);

// Lines of text turned into UTF-8 as a clipboard or a text file wants them: as ToUtf8 does,
// except that CR, LF and CR LF each become one LF.
std::string TextToUtf8(std::string_view text);
// The size TextToUtf8 gives, without building it.
size_t TextUtf8Size(std::string_view text);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t cp);

// Decodes the UTF-8 sequence at s[i] into cp and moves i past it. An invalid or cut sequence
// (overlong forms, surrogates and values past U+10FFFF included) gives false and moves i by one.
bool NextUtf8(std::string_view s, size_t& i, char32_t& cp);

// The printable byte of the code page whose glyph is ch (0x20..0xFF without 0x7F), or -1. The
// glyphs of control bytes never count: a typed or written "►" must not become a marker byte.
int GlyphByte(char32_t ch);

// Capitals of code page 850's letter pairs: a..z and every accented letter that has a capital
// form in the code page map onto it; all other bytes stay.
const std::array<uint8_t, 256>& Capitals();

}  // namespace forms

#include "forms/core/code_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CodePageTest, NextUtf8DecodesValidSequencesAndRefusesTheRest) {
  struct Case {
    std::string in;
    std::vector<long> points;  // -1 for a refused byte
  } cases[] = {
      {"aZ", {'a', 'Z'}},
      {"\xc3\xa9", {0xE9}},
      {"\xe2\x80\x93", {0x2013}},
      {"\xf0\x9f\x98\x80", {0x1F600}},
      {"\xc0\xaf", {-1, -1}},                  // overlong
      {"\xed\xa0\x80", {-1, -1, -1}},          // a surrogate
      {"\xe2\x80", {-1, -1}},                  // cut short
      {"\xf4\x90\x80\x80", {-1, -1, -1, -1}},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    std::vector<long> got;
    for (size_t i = 0; i < c.in.size();) {
      char32_t cp = 0;
      got.push_back(forms::NextUtf8(c.in, i, cp) ? static_cast<long>(cp) : -1);
    }
    EXPECT_EQ(got, c.points) << c.in;
  }
}

TEST(CodePageTest, GlyphByteIsTheInverseOfGlyphForPrintableBytes) {
  for (int b = 0x20; b <= 0xFF; ++b) {
    if (b == 0x7F) continue;
    EXPECT_EQ(forms::GlyphByte(forms::Glyph(static_cast<uint8_t>(b))), b) << b;
  }
  EXPECT_EQ(forms::GlyphByte(U'►'), -1);  // the glyph of byte 16, a marker
  EXPECT_EQ(forms::GlyphByte(U'⌂'), -1);  // the glyph of DEL
  EXPECT_EQ(forms::GlyphByte(U'–'), -1);  // not in the code page
}

TEST(CodePageTest, TextToUtf8EndsLinesWithLf) {
  const std::string text = "a\r\nb\rc\n\x11X\x10\x82";
  EXPECT_EQ(forms::TextToUtf8(text), "a\nb\nc\n◄X►é");
  EXPECT_EQ(forms::TextUtf8Size(text), forms::TextToUtf8(text).size());
  // Glyph by glyph, a line end is a glyph like any other byte: one line of text stays one.
  EXPECT_EQ(forms::ToUtf8(text), "a♪◙b♪c◙◄X►é");
}

}  // namespace

#include <string>

#include "support/help_fixture.h"

namespace {

using testing_support::HelpFixture;
using testing_support::HelpText;

class DrawTopicTest : public HelpFixture {
 protected:
  forms::PictureBox& Picture() { return window::frmHelpMain().pctBackground; }
  // The foreground colour of each cell of a text-area row, as digits (hex for 10..15).
  std::string Colors(int row, int from, int count) {
    std::string out;
    for (int x = from; x < from + count; ++x) out += "0123456789abcdef"[Picture().At(x, row).fg];
    return out;
  }
};

TEST_F(DrawTopicTest, DrawsFromTheGivenLineAndColumn) {
  std::string bytes = HelpText({".TOPIC:", "Contents"});
  for (int i = 1; i <= 30; ++i) bytes += "Line " + std::to_string(i) + " abcdefghij\r\n";
  Start(bytes);
  EXPECT_EQ(TextRow(0).substr(0, 17), "Line 1 abcdefghij");
  EXPECT_EQ(TextRow(19).substr(0, 7), "Line 20");
  auto& s = engine::State();
  engine::HelpDrawTopic(5, 4);
  EXPECT_EQ(s.TopLine, 5);
  EXPECT_EQ(s.LeftColumn, 4);
  EXPECT_EQ(window::frmHelpMain().vscHelp.Value(), 5);
  EXPECT_EQ(TextRow(0).substr(0, 14), "e 5 abcdefghij");
  engine::HelpDrawTopic(1, 40);  // every line is shorter than the left column
  for (int r = 0; r < 20; ++r) EXPECT_EQ(TextRow(r), std::string(78, ' '));

  int16_t beyond = 31, left = 1;
  engine::HelpDrawTopic(beyond, left);  // past the last line: nothing happens
  EXPECT_EQ(s.TopLine, 1);
  EXPECT_EQ(s.LeftColumn, 40);
}

TEST_F(DrawTopicTest, ShortTopicLeavesBlankRowsBelow) {
  Start(HelpText({"preamble", ".TOPIC:", "Contents", "one", "two"}));
  EXPECT_EQ(TextRow(1).substr(0, 3), "two");
  for (int r = 2; r < 20; ++r) EXPECT_EQ(TextRow(r), std::string(78, ' '));
}

// The selected cross-reference in the link colour, its markers in the normal colour.
TEST_F(DrawTopicTest, HighlightOfTheSelectedReference) {
  Start(HelpText({".TOPIC:", "Contents", "xxxx{Reference}yyy", "second line"}));
  auto& s = engine::State();
  int link = s.LinkColor;
  ASSERT_NE(link, 0);
  std::string normal(3, '0');
  struct Case {
    int linkLine, linkColumn, left;
    std::string topic, expect;  // colours of cells 0..19
  } cases[] = {
      {0, 6, 1, "Reference", std::string(20, '0')},                        // nothing selected
      {1, 6, 1, "", std::string(20, '0')},                                 // emptied by a miss
      {1, 6, 1, "Reference", "00000" + std::string(9, 'L') + "000000"},    // in view
      {1, 6, 8, "Reference", std::string(7, 'L') + std::string(13, '0')},  // begins left of view
      {1, 6, 16, "Reference", std::string(20, '0')},                       // ends just left of it
  };
  for (auto& c : cases) {
    s.LinkLine = static_cast<int16_t>(c.linkLine);
    s.LinkColumn = static_cast<int16_t>(c.linkColumn);
    s.LinkTopic = c.topic;
    engine::HelpDrawTopic(1, static_cast<int16_t>(c.left));
    std::string expect = c.expect;
    for (char& ch : expect)
      if (ch == 'L') ch = "0123456789abcdef"[link];
    EXPECT_EQ(Colors(0, 0, 20), expect) << c.left << " " << c.topic;
  }
  // The screen shows the glyphs of the marker bytes.
  engine::HelpDrawTopic(1, 1);
  std::string expect = "xxxx◄Reference►yyy  ";
  EXPECT_EQ(TextRow(0).substr(0, expect.size()), expect);
}

TEST_F(DrawTopicTest, LargerOfAndSmallerOf) {
  struct Case {
    int16_t a, b, larger, smaller;
  } cases[] = {{3, 3, 3, 3}, {-2, 1, 1, -2}, {5, 9, 9, 5}, {-32768, 32767, 32767, -32768}};
  for (auto& c : cases) {
    EXPECT_EQ(engine::LargerOf(c.a, c.b), c.larger);
    EXPECT_EQ(engine::SmallerOf(c.a, c.b), c.smaller);
  }
}

// Every byte of a topic reaches the screen as a printable glyph, never as a control code.
TEST_F(DrawTopicTest, EveryByteShowsAsAGlyph) {
  std::string all;
  for (int b = 1; b < 256; ++b)
    if (b != '\r' && b != 26) all += static_cast<char>(b);
  std::string bytes = ".TOPIC:\r\nContents\r\n";
  for (size_t i = 0; i < all.size(); i += 70) bytes += all.substr(i, 70) + "\r\n";
  bytes += ".TOPIC:\r\n" + all + "\r\nbody\r\n";
  Start(bytes);
  engine::HelpShowTopic(all);  // a name made of every byte
  EXPECT_EQ(Caption(), "Help: " + all);
  engine::HelpShowTopic("Contents");
  forms::App().Repaint();
  const forms::Grid& g = screen->Screen();
  for (int y = 0; y < g.Height(); ++y)
    for (int x = 0; x < g.Width(); ++x) {
      char32_t ch = g.At(x, y).ch;
      EXPECT_TRUE(ch >= 0x20 && !(ch >= 0x7F && ch < 0xA0)) << x << "," << y;
    }
  EXPECT_EQ(TextRow(0).substr(0, 9), "☺☻♥");
}

}  // namespace

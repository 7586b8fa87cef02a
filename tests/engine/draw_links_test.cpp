#include <string>
#include <vector>

#include "support/help_fixture.h"

namespace {

using testing_support::HelpFixture;
using testing_support::HelpText;

// References to topics that do not exist, in the disabled-text colour (setting 8, here 12).
class DrawLinksTest : public HelpFixture {
 protected:
  void SetUp() override {
    HelpFixture::SetUp();
    std::string ini;
    for (int i = 1; i <= 11; ++i) ini += "free\r\n";
    const int values[18] = {4, 7, 0, 0, 0, 3, 15, 176, 12, 7, 0, 1, 15, 7, 1, 0, 1, 15};
    for (int v : values) ini += "Setting " + std::to_string(v) + "\r\n";
    Write("vantrel.ini", ini);
  }
  forms::PictureBox& Picture() { return window::frmHelpMain().pctBackground; }
  // The foreground colour of cells of a text-area row, as hex digits.
  std::string Colors(int row, int from, int count) {
    std::string out;
    for (int x = from; x < from + count; ++x) out += "0123456789abcdef"[Picture().At(x, row).fg];
    return out;
  }
  void Keys(const std::string& keys) {
    for (char k : keys) {
      if (k == 'T') screen->Key(forms::key::Tab, 9);
      if (k == 'E') screen->Key(forms::key::Enter, 13);
    }
    Run();
  }
};

TEST_F(DrawLinksTest, MissingTopicsInTheDisabledColourWhereverShown) {
  const std::string wide = std::string(80, '.') + "{Gone}";  // text at columns 82..85
  Start(HelpText({".TOPIC:", "Contents", "{Keys} {Nowhere} {keys}", wide, ".TOPIC:", "Keys", "k"}));
  ASSERT_EQ(Caption(), "Help: Contents");
  // "{Keys} {Nowhere} {keys}": only the text of Nowhere, not its markers.
  EXPECT_EQ(Colors(0, 0, 23), "00000000ccccccc00000000");
  EXPECT_EQ(Colors(1, 0, 78), std::string(78, '0'));  // Gone lies right of the view

  struct Case {
    int left;
    std::string colors;  // of cells 0..9
  } cases[] = {
      {80, "00cccc0000"},  // all of it in view
      {84, "cc00000000"},  // its last two letters at the left edge
      {86, "0000000000"},  // only the end marker
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    engine::HelpDrawTopic(1, static_cast<int16_t>(c.left));
    EXPECT_EQ(Colors(1, 0, 10), c.colors);
  }
  engine::HelpDrawTopic(1, 10);  // Nowhere (columns 9..15) half out of view on the left
  EXPECT_EQ(Colors(0, 0, 8), "cccccc00");
}

// Selected, a missing one is in the link colour like any other; following it still says so.
TEST_F(DrawLinksTest, SelectedAndFollowed) {
  Start(HelpText({".TOPIC:", "Contents", "{Nowhere} {Contents}"}));
  Keys("T");
  EXPECT_EQ(Colors(0, 0, 10), "0444444400");
  Keys("T");
  EXPECT_EQ(Colors(0, 0, 20), "0ccccccc000444444440");
  Keys("TE");
  EXPECT_EQ(LastMessage(), "Help topic 'Nowhere' not found.");
  EXPECT_EQ(Colors(0, 0, 10), "0444444400");
}

// A topic that refers to many topics of a large file: every reference found or not as lookup
// would, from the names gone through once.
TEST_F(DrawLinksTest, ManyReferencesInALargeFile) {
  std::string bytes = ".TOPIC:\r\nContents\r\n";
  for (int k = 1; k <= 1100; ++k) bytes += "\x11T" + std::to_string(k) + "\x10\r\n";
  bytes += "\x11t1100\x10 \x11T1101\x10\r\n";
  for (int k = 1; k <= 1100; ++k) bytes += ".TOPIC:\r\nT" + std::to_string(k) + "\r\nx\r\n";
  Start(bytes);
  const engine::HelpState& s = engine::State();
  EXPECT_EQ(s.MissingTopicLinks, (std::vector<engine::LinkSpan>{{1101, 10, 5}}));
  engine::HelpShowTopic("T5");
  EXPECT_TRUE(s.MissingTopicLinks.empty());
}

}  // namespace

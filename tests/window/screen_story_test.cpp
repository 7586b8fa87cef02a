#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/help_fixture.h"

namespace {

using testing_support::HelpFixture;
using testing_support::HelpText;

// Keystrokes in the help window and the picture they leave: the first three rows of the text
// area (screen rows 4..6, columns 1..26) as text, and their foreground colours as a grid of
// hex digits (with the bundled colour file: 0 text, 4 the selected reference, 8 a reference
// to a missing topic).
class ScreenStoryTest : public HelpFixture {
 protected:
  // Contents: 50 lines "Line 01".."Line 50"; line 2 refers to Alpha, line 25 to Beta and to
  // Gone, which does not exist.
  void StartContents() {
    std::string bytes = HelpText({".TOPIC:", "Contents"});
    for (int i = 1; i <= 50; ++i) {
      std::string line = "Line " + std::string(i < 10 ? "0" : "") + std::to_string(i);
      if (i == 2) line += " see {Alpha}";
      if (i == 25) line += " {Beta} {Gone}";
      bytes += HelpText({line});
    }
    bytes += HelpText({".TOPIC:", "Alpha", "the Alpha page", ".TOPIC:", "Beta", "the Beta page"});
    std::ifstream bundled(VANTREL_SOURCE_DIR "/examples/vantrel.ini", std::ios::binary);
    Write("vantrel.ini", std::string(std::istreambuf_iterator<char>(bundled), {}));
    Start(bytes);
  }
  // Keys by name, separated by blanks: Down Up PgDn PgUp C-End C-Home Tab S-Tab Enter B.
  void Press(const std::string& keys) {
    using namespace forms;
    size_t at = 0;
    while (at < keys.size()) {
      size_t end = keys.find(' ', at);
      if (end == std::string::npos) end = keys.size();
      const std::string k = keys.substr(at, end - at);
      at = end + 1;
      if (k == "Down")
        screen->Key(key::Down);
      else if (k == "Up")
        screen->Key(key::Up);
      else if (k == "PgDn")
        screen->Key(key::PageDown);
      else if (k == "PgUp")
        screen->Key(key::PageUp);
      else if (k == "C-End")
        screen->Key(key::End, 0, shift::Ctrl);
      else if (k == "C-Home")
        screen->Key(key::Home, 0, shift::Ctrl);
      else if (k == "Tab")
        screen->Key(key::Tab, key::Tab);
      else if (k == "S-Tab")
        screen->Key(key::Tab, key::Tab, shift::Shift);
      else if (k == "Enter")
        screen->Key(key::Enter, key::Enter);
      else if (k == "B")
        screen->Char('b');
      else
        ADD_FAILURE() << "no such key in a story: '" << k << "'";
    }
    Run();
  }
};

TEST_F(ScreenStoryTest, KeystrokesAndThePictureTheyLeave) {
  struct Case {
    const char* keys;
    const char* text;
    const char* colours;
  } cases[] = {
      // start-up: Contents from line 1, nothing selected
      {"",
       "Line 01                   \n"
       "Line 02 see ◄Alpha►       \n"
       "Line 03                   ",
       "00000000000000000000000000\n"
       "00000000000000000000000000\n"
       "00000000000000000000000000"},
      {"Down",
       "Line 02 see ◄Alpha►       \n"
       "Line 03                   \n"
       "Line 04                   ",
       "00000000000000000000000000\n"
       "00000000000000000000000000\n"
       "00000000000000000000000000"},
      // the first reference, in the link colour (4); its markers keep the text colour
      {"Tab",
       "Line 01                   \n"
       "Line 02 see ◄Alpha►       \n"
       "Line 03                   ",
       "00000000000000000000000000\n"
       "00000000000004444400000000\n"
       "00000000000000000000000000"},
      // Beta on line 25 comes into view on the bottom row: lines 6..25
      {"Tab Tab",
       "Line 06                   \n"
       "Line 07                   \n"
       "Line 08                   ",
       "00000000000000000000000000\n"
       "00000000000000000000000000\n"
       "00000000000000000000000000"},
      // the last page: lines 31..50
      {"C-End",
       "Line 31                   \n"
       "Line 32                   \n"
       "Line 33                   ",
       "00000000000000000000000000\n"
       "00000000000000000000000000\n"
       "00000000000000000000000000"},
      {"PgDn Up Up",
       "Line 19                   \n"
       "Line 20                   \n"
       "Line 21                   ",
       "00000000000000000000000000\n"
       "00000000000000000000000000\n"
       "00000000000000000000000000"},
      // Gone names no topic: disabled-text colour (8); Beta as text
      {"PgDn Down Down Down Down",
       "Line 25 ◄Beta► ◄Gone►     \n"
       "Line 26                   \n"
       "Line 27                   ",
       "00000000000000008888000000\n"
       "00000000000000000000000000\n"
       "00000000000000000000000000"},
      // the last reference, Gone, on the bottom row
      {"S-Tab",
       "Line 06                   \n"
       "Line 07                   \n"
       "Line 08                   ",
       "00000000000000000000000000\n"
       "00000000000000000000000000\n"
       "00000000000000000000000000"},
      // Gone selected: the link colour covers the missing colour
      {"S-Tab PgDn Up",
       "Line 25 ◄Beta► ◄Gone►     \n"
       "Line 26                   \n"
       "Line 27                   ",
       "00000000000000004444000000\n"
       "00000000000000000000000000\n"
       "00000000000000000000000000"},
      // the view goes back up to the first reference
      {"PgDn Down Down Down Down Tab",
       "Line 02 see ◄Alpha►       \n"
       "Line 03                   \n"
       "Line 04                   ",
       "00000000000004444400000000\n"
       "00000000000000000000000000\n"
       "00000000000000000000000000"},
      // Alpha shown
      {"Tab Enter",
       "the Alpha page            \n"
       "                          \n"
       "                          ",
       "00000000000000000000000000\n"
       "00000000000000000000000000\n"
       "00000000000000000000000000"},
      // Back: Contents again from its first line, nothing selected
      {"Tab Enter B",
       "Line 01                   \n"
       "Line 02 see ◄Alpha►       \n"
       "Line 03                   ",
       "00000000000000000000000000\n"
       "00000000000000000000000000\n"
       "00000000000000000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("keys: ") + c.keys);
    Restart();
    StartContents();
    Press(c.keys);
    EXPECT_EQ(Region(1, 4, 26, 3), c.text);
    EXPECT_EQ(Colours(1, 4, 26, 3), c.colours);
  }
}

}  // namespace

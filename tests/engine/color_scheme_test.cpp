#include <array>
#include <string>

#include "support/help_fixture.h"

namespace {

using testing_support::HelpFixture;

constexpr std::array<int, 18> kFileValues = {1, 2, 3, 0, 5, 6, 7, 177, 9, 10, 11, 12, 13, 14, 4, 1, 2, 14};

// A colour file: 11 free lines, then "Label value" lines; `values` replaces lines from 12 on.
std::string ColorFile(std::vector<std::string> valueLines) {
  std::string out;
  for (int i = 1; i <= 11; ++i) out += "comment " + std::to_string(i) + "\r\n";
  for (auto& l : valueLines) out += l + "\r\n";
  return out;
}

std::vector<std::string> GoodLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 18; ++i) lines.push_back("Setting" + std::to_string(i) + " " +
                                               std::to_string(kFileValues[i]));
  return lines;
}

class ColorSchemeTest : public HelpFixture {
 protected:
  std::array<int, 18> Panel() {
    std::array<int, 18> out{};
    for (int i = 0; i < 18; ++i) out[i] = forms::App().Colors().Get(i);
    return out;
  }
  // The panel after LoadColorScheme with no colour file at all.
  std::array<int, 18> Fallback() {
    forms::App().Reset();
    engine::LoadColorScheme(Tail() + "absent/");
    return Panel();
  }
  std::array<int, 18> Load(const std::string& bytes) {
    forms::App().Reset();
    Write("vantrel.ini", bytes);
    engine::LoadColorScheme(Tail());
    return Panel();
  }
};

TEST_F(ColorSchemeTest, WithoutAFileOnlyTheFixedSettingsChange) {
  forms::ColorPanel defaults;
  auto panel = Fallback();
  for (int i = 0; i < 18; ++i) {
    int expect = i == 5 ? 3 : i == 6 ? 15 : i == 8 ? 0 : i == 15 ? 0 : defaults.Get(i);
    EXPECT_EQ(panel[i], expect) << "setting " << i;
  }
}

TEST_F(ColorSchemeTest, AGoodFileSetsAllEighteen) {
  auto panel = Load(ColorFile(GoodLines()));
  for (int i = 0; i < 18; ++i) {
    int expect = (i == 3 || i == 15) ? (kFileValues[i] ? -1 : 0) : kFileValues[i];
    EXPECT_EQ(panel[i], expect) << "setting " << i;
  }
  int16_t registered;
  Write("Vantrel.HLP", ".TOPIC:\r\nContents\r\n");
  engine::HelpRegister(Tail() + "Vantrel.HLP", registered);
  EXPECT_EQ(engine::State().LinkColor, kFileValues[0]);
}

// Any failure puts back every setting: the result is all or nothing.
TEST_F(ColorSchemeTest, FailuresLeaveTheFallback) {
  auto fallback = Fallback();
  auto replace = [](int line, std::string text) {
    auto lines = GoodLines();
    lines[line - 12] = text;
    return ColorFile(lines);
  };
  auto first = GoodLines();
  first.resize(9);  // 20 lines in all
  const std::pair<const char*, std::string> cases[] = {
      {"20 lines", ColorFile(first)},
      {"16 for a colour", replace(16, "ButtonText 16")},
      {"-1 for a colour", replace(12, "AccessKey -1")},
      {"256 for the fill", replace(19, "Fill 256")},
      {"too large for 16 bits", replace(19, "Fill 70000")},
      {"LF line ends", [] {
         std::string s = ColorFile(GoodLines());
         std::string out;
         for (char c : s)
           if (c != '\r') out += c;
         return out;
       }()},
  };
  for (auto& [what, bytes] : cases) EXPECT_EQ(Load(bytes), fallback) << what;
  std::filesystem::remove(dir + "/vantrel.ini");
  std::filesystem::create_directory(dir + "/vantrel.ini");
  forms::App().Reset();
  engine::LoadColorScheme(Tail());
  EXPECT_EQ(Panel(), fallback);
  EXPECT_FALSE(forms::IsOpen(1));
}

TEST_F(ColorSchemeTest, ValueText) {
  struct Case {
    std::string line;
    int setting, expect;
  } cases[] = {
      {"Menu Text 7", 0, 0},     // the value text is "Text 7", which has no number
      {"Access    12", 0, 12},  // blanks before the number are skipped
      {"12", 0, 12},            // a line without a blank is the value text
      {"Access 9 apples", 0, 9},
      {"Shadow 5", 3, -1},      // switches: any non-zero value is on
      {"Shadow 0", 3, 0},
      {"ThreeD -7", 15, -1},
      {"Fill 219", 7, 219},
  };
  for (auto& c : cases) {
    auto lines = GoodLines();
    lines[c.setting] = c.line;
    EXPECT_EQ(Load(ColorFile(lines))[c.setting], c.expect) << c.line;
  }
}

}  // namespace

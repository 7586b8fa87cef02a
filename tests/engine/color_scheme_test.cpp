#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/help_fixture.h"

namespace {

using testing_support::HelpFixture;

constexpr std::array<int, 18> kFileValues = {1,  2,  3,  0,  5,  6, 7, 177, 9,
                                             10, 11, 12, 13, 14, 4, 1, 2,   14};

// A colour file: 11 free lines, then "Label value" lines; `values` replaces lines from 12 on.
std::string ColorFile(std::vector<std::string> valueLines) {
  std::string out;
  for (int i = 1; i <= 11; ++i) out += "comment " + std::to_string(i) + "\r\n";
  for (auto& l : valueLines) out += l + "\r\n";
  return out;
}

std::vector<std::string> GoodLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 18; ++i)
    lines.push_back("Setting" + std::to_string(i) + " " + std::to_string(kFileValues[i]));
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
      {"LF line ends",
       [] {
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
      {"Menu Text 7", 0, 0},    // the value text is "Text 7", which has no number
      {"Access    12", 0, 12},  // blanks before the number are skipped
      {"12", 0, 12},            // a line without a blank is the value text
      {"Access 9 apples", 0, 9},
      {"Shadow 5", 3, -1},  // switches: any non-zero value is on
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

namespace {

// The panel a colour file should give, read the plain way; nullopt when it should fail.
std::optional<std::array<int, 18>> Expected(const std::string& path) {
  int num = forms::FreeFile();
  if (!forms::OpenForInput(num, path)) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (lines.size() < 29 && forms::LineInput(num, line)) lines.push_back(line);
  forms::Close(num);
  if (lines.size() < 29) return std::nullopt;
  std::array<int, 18> out{};
  for (int i = 0; i < 18; ++i) {
    const std::string& l = lines[11 + i];
    size_t blank = l.find(' ');
    std::string text = blank == std::string::npos ? l : l.substr(blank + 1);
    long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < -32768 || v > 32767) return std::nullopt;
    bool toggle = i == 3 || i == 15;
    if (toggle)
      v = v ? -1 : 0;
    else if (v < 0 || v > (i == 7 ? 255 : 15))
      return std::nullopt;
    out[i] = static_cast<int>(v);
  }
  return out;
}

// Whatever the bytes, the panel ends either as the fallback or with every value from the file.
TEST_F(ColorSchemeTest, RandomFilesAreAllOrNothing) {
  auto fallback = Fallback();
  uint32_t seed = 7;
  auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
  // Colour files of about the right shape, with a value or a stray byte now and then wrong.
  const std::string values[] = {"0",   "1",  "7",  "15",    "3", "2",   "0",  "12",  "9",
                                "255", "16", "-1", "99999", "x", "\t7", " 3", "4 5", ""};
  const std::string strays[] = {"\r", "\n", "\x1A", std::string(1, '\0'), " ", "Label "};
  int applied = 0;
  for (int round = 0; round < 400; ++round) {
    std::string bytes;
    for (int line = 0; line < 29 + static_cast<int>(next() % 3) - 1; ++line) {
      bytes += line < 11 ? "free text" : "Label " + values[next() % (round % 4 ? 10 : 18)];
      if (next() % 40 == 0) bytes += strays[next() % std::size(strays)];
      bytes += "\r\n";
    }
    auto panel = Load(bytes);
    auto expected = Expected(dir + "/vantrel.ini");
    EXPECT_EQ(panel, expected.value_or(fallback)) << "round " << round;
    applied += expected.has_value();
  }
  EXPECT_GT(applied, 0);  // the cases where the file is taken are exercised too
}

}  // namespace

#pragma once
#include <array>

namespace forms {

// The screen's 18 colour settings. Settings 3 and 15 are switches (0 off, -1 on), 7 is the
// desktop's fill character, every other one a colour number 0..15.
class ColorPanel {
 public:
  static constexpr int kCount = 18;
  enum Setting {
    AccessKey = 0,
    BorderBack,
    BorderFore,
    Shadow,
    ButtonText,
    DesktopBack,
    DesktopFore,
    DesktopFill,
    DisabledText,
    MenuBack,
    MenuFore,
    MenuSelBack,
    MenuSelFore,
    ScrollBack,
    ScrollFore,
    ThreeD,
    TitleBack,
    TitleFore
  };
  ColorPanel() { Reset(); }
  void Reset();
  int Get(int setting) const;
  // Throws forms::Error when the setting or the value is refused.
  void Set(int setting, int value);
  // Whether Set takes value for setting.
  static bool Accepts(int setting, int value);

 private:
  std::array<int, kCount> values_{};
};

}  // namespace forms

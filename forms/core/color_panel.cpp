/*
 * Holds the 18 colour settings, restores their defaults and checks each against its range.
 * Out-of-range setting numbers and refused values throw forms::Error. Accepts is the range check
 * that Set uses for every setting except the two switches.
 */
#include "forms/core/color_panel.h"

#include <string>

#include "forms/core/error.h"

namespace forms {

void ColorPanel::Reset() {
  // In Setting order, so Shadow starts on (-1) and ThreeD off (0); the constructor runs this.
  values_ = {4, 7, 0, -1, 0, 3, 15, 176, 8, 7, 0, 0, 7, 7, 0, 0, 1, 15};
}

int ColorPanel::Get(int setting) const {
  if (setting < 0 || setting >= kCount)
    throw Error("Invalid colour setting " + std::to_string(setting));
  return values_[setting];
}

bool ColorPanel::Accepts(int setting, int value) {
  if (setting < 0 || setting >= kCount) return false;
  if (setting == Shadow || setting == ThreeD) return true;
  return value >= 0 && value <= (setting == DesktopFill ? 255 : 15);
}

void ColorPanel::Set(int setting, int value) {
  if (setting < 0 || setting >= kCount)
    throw Error("Invalid colour setting " + std::to_string(setting));
  if (setting == Shadow || setting == ThreeD) {
    // The switches take any value, and any nonzero one is stored as -1.
    values_[setting] = value ? -1 : 0;
    return;
  }
  if (!Accepts(setting, value)) {
    throw Error("Invalid value " + std::to_string(value) + " for colour setting " +
                std::to_string(setting));
  }
  values_[setting] = value;
}

}  // namespace forms

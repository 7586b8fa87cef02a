#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "forms/core/color_panel.h"

namespace engine {

// Lines of a colour file that count: 11 lines of free text come first, then one line for
// each of the 18 settings in order; later lines are ignored.
constexpr int kColorFileFreeLines = 11;
constexpr int kColorFileLines = kColorFileFreeLines + forms::ColorPanel::kCount;

using ColorValues = std::array<int, forms::ColorPanel::kCount>;

// The 18 setting values a colour file's lines give, or nothing when they do not give all of
// them: fewer lines than kColorFileLines, a number too large for 16 bits, or a value the
// colour panel refuses. The value of a line is the leading whole number of the text after
// its first blank (the whole line when it has none), after blanks; no number gives 0.
std::optional<ColorValues> ParseColorFile(const std::vector<std::string>& lines);

}  // namespace engine

#pragma once
#include <string_view>

#include "forms/core/grid.h"

namespace forms {

// Writes code-page bytes from (x, y) rightwards through the glyph table; returns the next x.
int DrawText(Grid& g, int x, int y, std::string_view bytes, int fg, int bg, const Rect& clip);

// A single-line frame around r. With three-dimensional colours the top and left edges take
// `light` and the bottom and right ones `dark`.
void DrawFrame(Grid& g, const Rect& r, int fg, int bg, const Rect& clip, int light = -1,
               int dark = -1);

// A caption with its "&" access-key mark removed into out; returns the index in out of the
// access-key character, or -1 when it has none ("&&" stands for a plain "&").
int StripAccessKey(std::string_view caption, std::string& out);

}  // namespace forms

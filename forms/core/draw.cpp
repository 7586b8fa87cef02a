/*
 * Drawing helpers over Grid: code-page text through the glyph table, single-line frames, and
 * parsing of "&" access-key marks. Every cell goes through Grid::Put with the caller's clip.
 */
#include "forms/core/draw.h"

#include <string>

#include "forms/core/code_page.h"

namespace forms {

int DrawText(Grid& g, int x, int y, std::string_view bytes, int fg, int bg, const Rect& clip) {
  for (char c : bytes) {
    // Cells left of the clip still advance x, so the returned x stays correct for text partly
    // scrolled off to the left.
    if (x >= clip.right) break;
    g.Put(x, y, Glyph(static_cast<uint8_t>(c)), fg, bg, clip);
    ++x;
  }
  return x;
}

void DrawFrame(Grid& g, const Rect& r, int fg, int bg, const Rect& clip, int light, int dark) {
  // Anything narrower or shorter than 2 cells has no room for corners.
  if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
  int hi = light >= 0 ? light : fg;
  int lo = dark >= 0 ? dark : fg;
  int x1 = r.right - 1, y1 = r.bottom - 1;
  for (int x = r.left + 1; x < x1; ++x) {
    g.Put(x, r.top, U'─', hi, bg, clip);
    g.Put(x, y1, U'─', lo, bg, clip);
  }
  for (int y = r.top + 1; y < y1; ++y) {
    g.Put(r.left, y, U'│', hi, bg, clip);
    g.Put(x1, y, U'│', lo, bg, clip);
  }
  g.Put(r.left, r.top, U'┌', hi, bg, clip);
  g.Put(x1, r.top, U'┐', hi, bg, clip);
  g.Put(r.left, y1, U'└', hi, bg, clip);
  // The bottom-left corner takes the light colour; only the bottom-right one takes the dark.
  g.Put(x1, y1, U'┘', lo, bg, clip);
}

int StripAccessKey(std::string_view caption, std::string& out) {
  out.clear();
  int key = -1;
  for (size_t i = 0; i < caption.size(); ++i) {
    // A lone "&" at the end is kept literally, and only the first mark counts. Example: "&&Save
    // &As" gives "&Save As" with key 6, the A.
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&' && key < 0) key = static_cast<int>(out.size());
    }
    out += caption[i];
  }
  return key;
}

}  // namespace forms

/*
 * Maps a scroll bar's value onto its track and back, tells which part a cell belongs to, and draws
 * the bar. ThumbCell scales value proportionally onto track cells 1..length-2, rounding down.
 * ValueAt inverts that, rounding up, so a dragged thumb maps back to the same cell. PartAt and
 * Draw both place the thumb through ThumbCell, and BarStep turns a pressed part into a signed
 * change of the value.
 */
#include "forms/core/bar_geometry.h"

#include <algorithm>

#include "forms/core/application.h"

namespace forms {

int BarGeometry::ThumbCell() const {
  const int track = Track();
  // With one track cell or none, or an empty range, the thumb cannot move; this also keeps both
  // divisors below from being zero.
  if (track <= 1 || max == min) return 1;
  // Example: length 12 gives track 10; with min 0, max 100 and value 50, 50*9/100 = 4, so the
  // thumb is on cell 5. When min > max, both differences are negative and the quotient stays
  // positive.
  long pos = static_cast<long>(value - min) * (track - 1) / (max - min);
  return 1 + static_cast<int>(std::clamp<long>(pos, 0, track - 1));
}

BarPart BarGeometry::PartAt(int at) const {
  if (at < 0 || at >= length) return BarPart::None;
  if (at == 0) return BarPart::LineBack;
  if (at == length - 1) return BarPart::LineForward;
  const int thumb = ThumbCell();
  if (at < thumb) return BarPart::PageBack;
  if (at > thumb) return BarPart::PageForward;
  return BarPart::Thumb;
}

// The first value whose thumb stands on cell at, so that a dragged thumb stays under the
// pointer (ThumbCell rounds down).
int BarGeometry::ValueAt(int at) const {
  const int track = Track();
  if (track <= 1 || max == min) return value;
  // at counts along the whole bar; cell counts from the first track cell, and presses on the
  // arrows are taken onto the track.
  const long cell = std::clamp(at - 1, 0, track - 1);
  const long span = static_cast<long>(max) - min, size = span >= 0 ? span : -span;
  // Ceiling division. With track 10, size 100 and at 5 (cell 4), (400+8)/9 = 45, and ThumbCell(45)
  // is 45*9/100 = 4, so the cell is 5 again.
  const long steps = (cell * size + track - 2) / (track - 1);
  long v = min + (span >= 0 ? steps : -steps);
  return static_cast<int>(std::clamp<long>(v, std::min(min, max), std::max(min, max)));
}

void BarGeometry::Draw(Grid& g, int x, int y, bool vertical, const Rect& clip) const {
  if (length <= 0) return;
  const ColorPanel& panel = App().Colors();
  const int fg = panel.Get(ColorPanel::ScrollFore), bg = panel.Get(ColorPanel::ScrollBack);
  auto put = [&](int at, char32_t ch) {
    g.Put(x + (vertical ? 0 : at), y + (vertical ? at : 0), ch, fg, bg, clip);
  };
  put(0, vertical ? U'▲' : U'◄');
  for (int at = 1; at < length - 1; ++at) put(at, U'░');
  // A bar of length 2 has no track, so no thumb is drawn.
  if (Track() > 0) put(ThumbCell(), U'█');
  // The guard keeps a one-cell bar from overwriting its only arrow.
  if (length > 1) put(length - 1, vertical ? U'▼' : U'►');
}

int BarStep(BarPart part, int line, int page) {
  switch (part) {
    case BarPart::LineBack:
      return -line;
    case BarPart::LineForward:
      return line;
    case BarPart::PageBack:
      return -page;
    case BarPart::PageForward:
      return page;
    case BarPart::Thumb:
    case BarPart::None:
      break;
  }
  return 0;
}

}  // namespace forms

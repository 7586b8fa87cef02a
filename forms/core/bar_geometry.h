#pragma once
#include "forms/core/grid.h"

namespace forms {

// The part of a scroll bar that a press lands on.
enum class BarPart { None, LineBack, PageBack, Thumb, PageForward, LineForward };

// Where the parts of a scroll bar `length` cells long lie: an arrow in the first and the last
// cell, a track between them, and on it the thumb, which stands for value in min..max (min may
// be the larger end). Cells count along the bar from 0, the first arrow. Every scroll bar, the
// stand-alone one and those that list and text boxes draw inside their border, uses this.
struct BarGeometry {
  int length = 0;
  int min = 0, max = 0, value = 0;

  int Track() const { return length - 2; }
  // The thumb's cell: 1 at min, length - 2 at max.
  int ThumbCell() const;
  // The part at cell `at`; None off the bar.
  BarPart PartAt(int at) const;
  // The value whose thumb stands at cell `at` (taken onto the track), for dragging the thumb.
  int ValueAt(int at) const;
  // Draws the bar from (x, y) downwards or rightwards in the scroll bar colours.
  void Draw(Grid& g, int x, int y, bool vertical, const Rect& clip) const;
};

// How far a press on part moves the value: a line or a page back (negative) or forward, and
// nothing for the thumb or off the bar.
int BarStep(BarPart part, int line, int page);

}  // namespace forms

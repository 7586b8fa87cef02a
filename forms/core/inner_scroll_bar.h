#pragma once
#include "forms/core/grid.h"

namespace forms {

// The part of a scroll bar that a press lands on.
enum class BarPart { None, LineBack, PageBack, Thumb, PageForward, LineForward };

// A scroll bar that a list box or a text box draws inside its own border: an arrow at each
// end, a track and a thumb. Coordinates are cells from the owning control's top-left; the
// value runs from 0 to max.
struct InnerScrollBar {
  bool vertical = true;
  int x = 0, y = 0, length = 0;
  int value = 0, max = 0;

  void Draw(Grid& g, int originX, int originY, const Rect& clip) const;
  BarPart PartAt(int px, int py) const;
  // The value whose thumb stands at (px, py), for dragging the thumb.
  int ValueAt(int px, int py) const;

 private:
  int Track() const { return length - 2; }
  int ThumbCell() const;
  // How far along the bar (px, py) lies, or -1 when it is beside it.
  int Along(int px, int py) const;
};

}  // namespace forms

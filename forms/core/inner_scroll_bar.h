#pragma once
#include "forms/core/bar_geometry.h"
#include "forms/core/control.h"

namespace forms {

// A scroll bar that a list box or a text box draws inside its own border, beside a view of
// `view` rows (or columns) of content `total` long whose first shown is `first`; the value is
// that first one, from 0 to total - view. Coordinates are cells from the owning control's
// top-left.
struct InnerScrollBar {
  // Inside the right border, from the top border down.
  static InnerScrollBar Vertical(const Control& owner, int view, int total, int first);
  // Inside the bottom border, from the left border rightwards.
  static InnerScrollBar Horizontal(const Control& owner, int view, int total, int first);

  bool vertical = true;
  int x = 0, y = 0;
  BarGeometry geometry;

  int Value() const { return geometry.value; }
  int Max() const { return geometry.max; }
  void Draw(Grid& g, int originX, int originY, const Rect& clip) const;
  BarPart PartAt(int px, int py) const;
  // How far a press on part scrolls: a line, or a view less one line.
  int Step(BarPart part) const;
  // The value whose thumb stands at (px, py), for dragging the thumb.
  int ValueAt(int px, int py) const;

 private:
  // How far along the bar (px, py) lies, or -1 when it is beside it.
  int Along(int px, int py) const;
};

}  // namespace forms

/*
 * Builds and queries a scroll bar that sits inside a control's border. Vertical and Horizontal
 * place it one cell in from the right or bottom edge, and store view, range and value in the bar
 * geometry. The other methods turn cells relative to the owner into a position along the bar
 * before asking that geometry.
 */
#include "forms/core/inner_scroll_bar.h"

#include <algorithm>

namespace forms {
namespace {

InnerScrollBar Make(bool vertical, int x, int y, int view, int total, int first) {
  InnerScrollBar bar;
  bar.vertical = vertical;
  bar.x = x;
  bar.y = y;
  // The maximum value is total - view, floored at 0: a view of 8 over 20 items gives 12, and over
  // 5 items gives 0.
  bar.geometry = {view, 0, std::max(0, total - view), first};
  return bar;
}

}  // namespace

InnerScrollBar InnerScrollBar::Vertical(const Control& owner, int view, int total, int first) {
  return Make(true, owner.Width() - 2, 1, view, total, first);
}

InnerScrollBar InnerScrollBar::Horizontal(const Control& owner, int view, int total, int first) {
  return Make(false, 1, owner.Height() - 2, view, total, first);
}

int InnerScrollBar::Along(int px, int py) const {
  int across = vertical ? px - x : py - y;
  int along = vertical ? py - y : px - x;
  // A point off the bar's line gives -1, whatever its distance along.
  return across == 0 ? along : -1;
}

void InnerScrollBar::Draw(Grid& g, int originX, int originY, const Rect& clip) const {
  geometry.Draw(g, originX + x, originY + y, vertical, clip);
}

BarPart InnerScrollBar::PartAt(int px, int py) const {
  return geometry.PartAt(Along(px, py));
}

int InnerScrollBar::Step(BarPart part) const {
  return BarStep(part, 1, std::max(1, geometry.length - 1));
}

int InnerScrollBar::ValueAt(int px, int py) const {
  return geometry.ValueAt(vertical ? py - y : px - x);
}

}  // namespace forms

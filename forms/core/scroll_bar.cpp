/*
 * Implements the vertical scroll bar's properties and its key, mouse and wheel input. Setters
 * check their value and repaint through Changed. SetMin and SetMax then pull Value back into the
 * new range through SetValue, so Change fires. Key, click and wheel steps go through StepBy, which
 * clamps so that stepping past an end stops there. Min may exceed Max: Low and High give the true
 * bounds, and the mouse works on the rows left visible after clipping, the same ones Draw shows.
 */
#include "forms/core/scroll_bar.h"

#include <algorithm>
#include <string>
#include <utility>

#include "forms/core/error.h"
#include "forms/core/form.h"

namespace forms {
namespace {

// Min and Max must fit a signed 16-bit value; anything else throws rather than being clamped.
int Check16(int v) {
  if (v < -32768 || v > 32767) throw Error("Invalid property value " + std::to_string(v));
  return v;
}

}  // namespace

VScrollBar::VScrollBar(Form& form, std::string name) : Control(form, std::move(name)) {}

void VScrollBar::SetMin(int v) {
  min_ = Check16(v);
  Force();
}

void VScrollBar::SetMax(int v) {
  max_ = Check16(v);
  Force();
}

// A new range moves a value that no longer fits to the nearest end, with a Change.
void VScrollBar::Force() {
  Changed();
  // Low and High allow Min above Max. Example: Min 0, Max 100, Value 80, then SetMax(50) gives v
  // 50, and SetValue raises Change.
  int v = std::clamp(value_, Low(), High());
  if (v != value_) SetValue(v);
}

void VScrollBar::SetValue(int v) {
  // Out of range throws; an equal value returns before Changed, so Change fires only on a real
  // change.
  if (v < Low() || v > High()) throw Error("Invalid property value " + std::to_string(v));
  if (v == value_) return;
  value_ = v;
  Changed();
  if (Change) Change();
}

void VScrollBar::SetSmallStep(int v) {
  if (v < 0 || v > 32767) throw Error("Invalid property value " + std::to_string(v));
  smallStep_ = v;
}

void VScrollBar::SetPageStep(int v) {
  if (v < 0 || v > 32767) throw Error("Invalid property value " + std::to_string(v));
  pageStep_ = v;
}

void VScrollBar::StepBy(int delta) {
  // Widened to long so a value plus a step near the 16-bit limits cannot overflow before the
  // clamp. When Min is above Max the sign turns, so a positive delta still heads toward Max: Min
  // 10, Max 0, Value 5 and delta 1 give 4.
  long target = static_cast<long>(value_) + (min_ <= max_ ? delta : -delta);
  SetValue(static_cast<int>(std::clamp<long>(target, Low(), High())));
}

BarGeometry VScrollBar::Geometry(int length) const {
  return {length, min_, max_, value_};
}

void VScrollBar::Draw(Grid& g, const Rect& area, const Rect& clip) const {
  // The bar's visible height: the form may have cut it to its interior.
  const Rect r = area.Intersect(clip);
  const BarGeometry bar = Geometry(r.bottom - r.top);
  for (int x = r.left; x < r.right; ++x) bar.Draw(g, x, r.top, true, clip);
}

bool VScrollBar::OnKey(const InputEvent& ev) {
  switch (ev.keyCode) {
    case key::Up:
      StepBy(-smallStep_);
      break;
    case key::Down:
      StepBy(smallStep_);
      break;
    case key::PageUp:
      StepBy(-pageStep_);
      break;
    case key::PageDown:
      StepBy(pageStep_);
      break;
    case key::Home:
      SetValue(min_);
      break;
    case key::End:
      SetValue(max_);
      break;
    default:
      return false;
  }
  return true;
}

bool VScrollBar::OnMouse(const MouseInfo& m) {
  Rect area, clip;
  Parent().Place(*this, area, clip);
  const Rect r = area.Intersect(clip);
  const BarGeometry bar = Geometry(r.bottom - r.top);
  const int at = m.y - (r.top - area.top);  // from the first row Draw shows
  // Releasing ends a drag and reports whether one was under way.
  if (m.kind == InputKind::MouseUp) return std::exchange(dragging_, false);
  if (m.kind == InputKind::MouseMove) {
    if (dragging_ && bar.Track() > 0) SetValue(bar.ValueAt(at));
    return dragging_;
  }
  if (m.kind != InputKind::MouseDown || m.button != button::Left) return false;
  const BarPart part = bar.PartAt(at);
  if (part == BarPart::Thumb)
    dragging_ = true;
  else if (part != BarPart::None)
    StepBy(BarStep(part, smallStep_, pageStep_));
  // A press on any part of the bar is consumed; on the thumb it only starts a drag and leaves the
  // value alone.
  return part != BarPart::None;
}

bool VScrollBar::OnWheel(int notches) {
  // Each wheel notch moves three small steps, clamped at the ends like a key press.
  StepBy(notches * 3 * smallStep_);
  return true;
}

}  // namespace forms

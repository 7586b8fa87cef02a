#include "forms/core/scroll_bar.h"

#include <algorithm>
#include <string>

#include "forms/core/application.h"
#include "forms/core/error.h"
#include "forms/core/form.h"

namespace forms {
namespace {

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
  int v = std::clamp(value_, Low(), High());
  if (v != value_) SetValue(v);
}

void VScrollBar::SetValue(int v) {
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
  long target = static_cast<long>(value_) + (min_ <= max_ ? delta : -delta);
  SetValue(static_cast<int>(std::clamp<long>(target, Low(), High())));
}

int VScrollBar::ThumbRow(int track) const {
  if (track <= 1 || High() == Low()) return 0;
  long pos = static_cast<long>(value_ - min_) * (track - 1) / (max_ - min_);
  return static_cast<int>(std::clamp<long>(pos, 0, track - 1));
}

int VScrollBar::ValueAtRow(int row, int track) const {
  if (track <= 1) return value_;
  row = std::clamp(row, 0, track - 1);
  long span = static_cast<long>(max_) - min_;
  long v = min_ + (span * row + (span >= 0 ? 1 : -1) * (track - 1) / 2) / (track - 1);
  return static_cast<int>(std::clamp<long>(v, Low(), High()));
}

void VScrollBar::Draw(Grid& g, const Rect& area, const Rect& clip) const {
  const ColorPanel& panel = App().Colors();
  int bg = panel.Get(ColorPanel::ScrollBack), fg = panel.Get(ColorPanel::ScrollFore);
  Rect r = area.Intersect(clip);
  int h = r.bottom - r.top;
  if (h <= 0) return;
  for (int x = r.left; x < r.right; ++x) {
    g.Put(x, r.top, U'▲', fg, bg, clip);
    int track = h - 2;
    for (int i = 0; i < track; ++i) g.Put(x, r.top + 1 + i, U'░', fg, bg, clip);
    if (track > 0) g.Put(x, r.top + 1 + ThumbRow(track), U'█', fg, bg, clip);
    if (h > 1) g.Put(x, r.bottom - 1, U'▼', fg, bg, clip);
  }
}

void VScrollBar::OnKey(const InputEvent& ev) {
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
      break;
  }
}

void VScrollBar::OnMouse(const MouseInfo& m) {
  // The bar's visible height: the form may have cut it to its interior.
  Rect area, clip;
  Parent().Place(*this, area, clip);
  Rect r = area.Intersect(clip);
  int h = r.bottom - r.top, track = h - 2;
  int y = m.y - (r.top - area.top);
  if (m.kind == InputKind::MouseUp) {
    dragging_ = false;
  } else if (m.kind == InputKind::MouseMove) {
    if (dragging_ && track > 0) SetValue(ValueAtRow(y - 1, track));
  } else if (m.kind == InputKind::MouseDown && m.button == button::Left && h > 0) {
    if (y <= 0) {
      StepBy(-smallStep_);
    } else if (y >= h - 1) {
      StepBy(smallStep_);
    } else {
      int thumb = ThumbRow(track);
      if (y - 1 < thumb)
        StepBy(-pageStep_);
      else if (y - 1 > thumb)
        StepBy(pageStep_);
      else
        dragging_ = true;
    }
  }
}

bool VScrollBar::OnWheel(int notches) {
  StepBy(notches * 3 * smallStep_);
  return true;
}

}  // namespace forms

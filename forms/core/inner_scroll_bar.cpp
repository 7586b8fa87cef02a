#include "forms/core/inner_scroll_bar.h"

#include <algorithm>

#include "forms/core/application.h"

namespace forms {

int InnerScrollBar::ThumbCell() const {
  if (Track() <= 1 || max <= 0) return 0;
  long cell = static_cast<long>(std::clamp(value, 0, max)) * (Track() - 1) / max;
  return static_cast<int>(cell);
}

int InnerScrollBar::Along(int px, int py) const {
  int across = vertical ? px - x : py - y;
  int along = vertical ? py - y : px - x;
  if (across != 0 || along < 0 || along >= length) return -1;
  return along;
}

void InnerScrollBar::Draw(Grid& g, int originX, int originY, const Rect& clip) const {
  if (length <= 0) return;
  const ColorPanel& panel = App().Colors();
  int fg = panel.Get(ColorPanel::ScrollFore), bg = panel.Get(ColorPanel::ScrollBack);
  auto put = [&](int i, char32_t ch) {
    int cx = originX + x + (vertical ? 0 : i), cy = originY + y + (vertical ? i : 0);
    g.Put(cx, cy, ch, fg, bg, clip);
  };
  put(0, vertical ? U'▲' : U'◄');
  for (int i = 1; i < length - 1; ++i) put(i, U'░');
  if (Track() > 0) put(1 + ThumbCell(), U'█');
  if (length > 1) put(length - 1, vertical ? U'▼' : U'►');
}

BarPart InnerScrollBar::PartAt(int px, int py) const {
  int at = Along(px, py);
  if (at < 0) return BarPart::None;
  if (at == 0) return BarPart::LineBack;
  if (at == length - 1) return BarPart::LineForward;
  int thumb = 1 + ThumbCell();
  if (at < thumb) return BarPart::PageBack;
  if (at > thumb) return BarPart::PageForward;
  return BarPart::Thumb;
}

int InnerScrollBar::ValueAt(int px, int py) const {
  if (Track() <= 1 || max <= 0) return value;
  int cell = std::clamp((vertical ? py - y : px - x) - 1, 0, Track() - 1);
  long v = (static_cast<long>(max) * cell + (Track() - 1) / 2) / (Track() - 1);
  return static_cast<int>(std::clamp<long>(v, 0, max));
}

}  // namespace forms

/*
 * Stores a label's caption and draws it: the visible part is blanked in the label's colours, then
 * the caption, after StripAccessKey, is written clipped to that part.
 */
#include "forms/core/label.h"

#include "forms/core/draw.h"

namespace forms {

void Label::SetCaption(const std::string& v) {
  caption_ = v;
  Changed();
}

void Label::Draw(Grid& g, const Rect& area, const Rect& clip) const {
  Rect r = area.Intersect(clip);
  g.Fill(r, U' ', ForeColor(), BackColor());
  std::string text;
  StripAccessKey(caption_, text);
  DrawText(g, area.left, area.top, text, ForeColor(), BackColor(), r);
}

}  // namespace forms

/*
 * Paints the shared state's find match in the link colour, unless its line lies past the view's
 * last line.
 */
#include "engine/find_mark.h"

#include "engine/draw_links.h"
#include "engine/help_state.h"

namespace engine {

void DrawFindMark(forms::PictureBox& pct, int top, int last, int left) {
  const HelpState& s = State();
  if (s.FindLine <= last)
    PaintTopicSpan(pct, s.FindLine, s.FindColumn, s.FindLength, top, left, s.LinkColor);
}

}  // namespace engine

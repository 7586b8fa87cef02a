#include "engine/find_mark.h"

#include <algorithm>

#include "engine/help_state.h"

namespace engine {

void DrawFindMark(forms::PictureBox& pct, int top, int last, int left) {
  const HelpState& s = State();
  const int line = s.FindLine;
  if (line < 1 || line < top || line > last || line > UpperBound(s.TopicLines)) return;
  const std::string& text = s.TopicLines[line];
  const int from = std::max<int>(s.FindColumn, left);
  const int to = std::min({s.FindColumn + s.FindLength - 1, left + pct.InnerWidth() - 1,
                           static_cast<int>(text.size())});
  if (from > to) return;
  pct.SetPrintRow(line - top);
  pct.SetPrintColumn(from - left);
  const int saved = pct.ForeColor();
  pct.SetForeColor(s.LinkColor);
  pct.Print(std::string_view(text).substr(static_cast<size_t>(from - 1),
                                          static_cast<size_t>(to - from + 1)));
  pct.SetForeColor(saved);
}

}  // namespace engine

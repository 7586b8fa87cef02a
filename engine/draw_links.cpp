/*
 * Paints parts of the current topic's lines in another colour over text HelpDrawTopic has already
 * printed. DrawMissingLinks finds the visible references to missing topics and hands each one to
 * PaintTopicSpan, which clips the span to the view and to the line and reprints it.
 */
#include "engine/draw_links.h"

#include <algorithm>
#include <string_view>

#include "engine/help.h"
#include "forms/core/application.h"

namespace engine {

void PaintTopicSpan(forms::PictureBox& pct, int line, int column, int length, int top, int left,
                    int colour) {
  const HelpState& s = State();
  // Lines before the view's top, below 1 or beyond the topic's last line are skipped; rows after
  // the view's last row are limited by the caller.
  if (line < 1 || line < top || line > UpperBound(s.TopicLines)) return;
  const std::string_view text = s.TopicLines[static_cast<size_t>(line)];
  const int from = std::max(column, left);
  // The end is exclusive and in 1-based columns. For column 5, length 4, left 1, width 80 and a
  // 6-byte line, to = min(9, 81, 7) = 7, so 2 bytes are painted.
  const int to =
      std::min({column + length, left + pct.InnerWidth(), static_cast<int>(text.size()) + 1});
  if (from >= to) return;
  pct.SetPrintRow(line - top);
  pct.SetPrintColumn(from - left);
  const int saved = pct.ForeColor();
  pct.SetForeColor(colour);
  // from - 1 turns the 1-based column into a string index; the foreground colour is put back
  // afterwards, so later printing keeps its colour.
  pct.Print(text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from)), false);
  pct.SetForeColor(saved);
}

void DrawMissingLinks(forms::PictureBox& pct, int top, int last, int left) {
  const HelpState& s = State();
  const int colour = forms::App().Colors().Get(forms::ColorPanel::DisabledText);
  // lower_bound needs MissingTopicLinks sorted by line; it starts at the first span on or after
  // the top row.
  auto it = std::lower_bound(s.MissingTopicLinks.begin(), s.MissingTopicLinks.end(), top,
                             [](const LinkSpan& span, int line) { return span.line < line; });
  for (; it != s.MissingTopicLinks.end() && it->line <= last; ++it)
    PaintTopicSpan(pct, it->line, it->column, it->length, top, left, colour);
}

}  // namespace engine

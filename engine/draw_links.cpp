#include "engine/draw_links.h"

#include <algorithm>

#include "engine/help.h"
#include "forms/core/application.h"
#include "window/help_main_form.h"

namespace engine {

void DrawMissingLinks(int top, int last, int left) {
  const HelpState& s = State();
  forms::PictureBox& pct = window::frmHelpMain().pctBackground;
  const int width = pct.InnerWidth();
  const int saved = pct.ForeColor();
  pct.SetForeColor(forms::App().Colors().Get(forms::ColorPanel::DisabledText));
  auto it = std::lower_bound(s.MissingTopicLinks.begin(), s.MissingTopicLinks.end(), top,
                             [](const LinkSpan& span, int line) { return span.line < line; });
  for (; it != s.MissingTopicLinks.end() && it->line <= last; ++it) {
    // The part of the text that falls into the view.
    const int from = std::max(it->column, left),
              to = std::min(it->column + it->length, left + width);
    if (from >= to || it->line > UpperBound(s.TopicLines)) continue;
    const std::string_view line = s.TopicLines[it->line];
    if (static_cast<size_t>(from - 1) >= line.size()) continue;
    pct.SetPrintRow(it->line - top);
    pct.SetPrintColumn(from - left);
    pct.Print(line.substr(from - 1, to - from), false);
  }
  pct.SetForeColor(saved);
}

}  // namespace engine

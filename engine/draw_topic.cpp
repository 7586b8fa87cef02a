#include <algorithm>

#include "engine/draw_links.h"
#include "engine/find_mark.h"
#include "engine/help.h"
#include "window/help_main_form.h"

namespace engine {

int16_t LargerOf(const int16_t& a, const int16_t& b) {
  return a > b ? a : b;
}
int16_t SmallerOf(const int16_t& a, const int16_t& b) {
  return a > b ? b : a;
}

namespace {

// Line i of the topic from column left on, exactly width characters.
std::string ViewRow(const HelpState& s, int i, int left, int width) {
  std::string row;
  if (i >= 1 && i <= UpperBound(s.TopicLines)) {
    const std::string& line = s.TopicLines[i];
    int from = left - 1;
    if (from < 0) {
      row.assign(std::min(-from, width), ' ');
      from = 0;
    }
    if (from < static_cast<int>(line.size()))
      row.append(line, from, static_cast<size_t>(width) - row.size());
  }
  row.resize(std::max(0, width), ' ');
  return row;
}

// Whether line LinkLine holds LinkTopic at LinkColumn between its markers: a click on a
// reference to a missing topic leaves its name in LinkTopic but the place at the reference
// selected before, and that name must not be printed there.
bool HoldsLink(const HelpState& s) {
  if (s.LinkLine > UpperBound(s.TopicLines) || s.LinkColumn < 2 || s.LinkTopic.empty())
    return false;
  const std::string& line = s.TopicLines[s.LinkLine];
  const size_t at = static_cast<size_t>(s.LinkColumn) - 1, n = s.LinkTopic.size();
  return at + n < line.size() && line[at - 1] == '\x11' && line[at + n] == '\x10' &&
         line.compare(at, n, s.LinkTopic) == 0;
}

}  // namespace

void HelpDrawTopic(const int16_t& topArg, const int16_t& leftArg) {
  HelpState& s = State();
  const int top = topArg, left = leftArg;  // the caller may pass TopLine and LeftColumn
  int n = UpperBound(s.TopicLines);
  if (n < top) return;
  window::HelpMainForm& form = window::frmHelpMain();
  forms::PictureBox& pct = form.pctBackground;
  int h = pct.InnerHeight(), w = pct.InnerWidth();
  int last = std::min(top + h, n);
  int pad = top + h + s.BlankPadLines - last;
  pct.SetPrintRow(0);
  pct.SetPrintColumn(0);
  for (int i = top; i <= last; ++i) pct.Print(ViewRow(s, i, left, w));
  for (int i = 0; i < pad; ++i) pct.Print(s.BlankLine);
  s.TopLine = Clamp16(top);
  s.LeftColumn = Clamp16(left);
  DrawMissingLinks(pct, top, last, left);

  if (s.LinkLine > 0 && top <= s.LinkLine && s.LinkLine <= last && HoldsLink(s)) {
    int linkColumn = s.LinkColumn, length = static_cast<int>(s.LinkTopic.size());
    std::string text;
    int cell = 0;
    if (left <= linkColumn && linkColumn <= left + w) {
      text = s.LinkTopic;
      cell = linkColumn - left;
    } else if (linkColumn + length >= left && left + w >= linkColumn) {
      text = s.LinkTopic.substr(static_cast<size_t>(left - linkColumn));
    }
    if (!text.empty()) {
      pct.SetPrintRow(s.LinkLine - top);
      pct.SetPrintColumn(cell);
      int saved = pct.ForeColor();
      pct.SetForeColor(s.LinkColor);
      pct.Print(text);
      pct.SetForeColor(saved);
    }
  }
  DrawFindMark(pct, top, last, left);
  form.vscHelp.SetValue(s.TopLine);
  form.Show();
}

}  // namespace engine

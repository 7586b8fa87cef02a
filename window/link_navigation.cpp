/*
 * Finds and follows cross-references, each written in a topic line as a start marker, a name and
 * an end marker. Tab and Shift+Tab search forward or backward from the selected reference,
 * wrapping round the topic. They then scroll the view to it, record it in LinkTopic, LinkLine and
 * LinkColumn, and redraw. Enter follows LinkTopic, letter keys stand for bar buttons, and a mouse
 * release on a reference shows its topic.
 */
#include <string>

#include "engine/help.h"
#include "engine/messages.h"
#include "window/help_main_form.h"

namespace window {
namespace {

constexpr char kStart = '\x11';
constexpr char kEnd = '\x10';

struct Found {
  int line = 0;    // 0: none
  int column = 0;  // 1-based column of the start marker
};

// First start marker of line i at or after 0-based index from.
int FindStart(const std::string& line, size_t from) {
  size_t at = from < line.size() ? line.find(kStart, from) : std::string::npos;
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// Last start marker of line i at or before 0-based index upto.
int FindStartBackward(const std::string& line, size_t upto) {
  if (line.empty()) return 0;
  size_t at = line.rfind(kStart, upto);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

Found SearchForward(const engine::HelpState& s, int n) {
  if (s.LinkLine < 1 || s.LinkLine > n) {
    for (int i = 1; i <= n; ++i)
      if (int p = FindStart(s.TopicLines[i], 0)) return {i, p};
    return {};
  }
  int i = s.LinkLine, wraps = 0;
  size_t from = static_cast<size_t>(std::max<int>(s.LinkColumn, 0));
  for (;;) {
    if (int p = FindStart(s.TopicLines[i], from)) return {i, p};
    from = 0;
    if (++i > n) {
      i = 1;
      if (++wraps == 2) return {};
    }
  }
}

Found SearchBackward(const engine::HelpState& s, int n) {
  if (s.LinkLine < 1 || s.LinkLine > n) {
    for (int i = n; i >= 1; --i)
      if (int p = FindStartBackward(s.TopicLines[i], std::string::npos)) return {i, p};
    return {};
  }
  int i = s.LinkLine, wraps = 0;
  // Column LinkColumn - 2 is the character just left of the selected start marker.
  int first = s.LinkColumn - 3;
  // A marker in column 1 leaves first at -1, so nothing on this line is searched.
  if (first >= 0) {
    if (int p = FindStartBackward(s.TopicLines[i], static_cast<size_t>(first))) return {i, p};
  }
  for (;;) {
    if (--i < 1) {
      i = n;
      if (++wraps == 2) return {};
    }
    if (int p = FindStartBackward(s.TopicLines[i], std::string::npos)) return {i, p};
  }
}

}  // namespace

void SelectLink(bool backward) {
  engine::HelpState& s = engine::State();
  int n = engine::UpperBound(s.TopicLines);
  Found f = backward ? SearchBackward(s, n) : SearchForward(s, n);
  if (f.line == 0) return;
  const std::string& line = s.TopicLines[f.line];
  // The end marker is sought from the name's second character. A start marker with no end marker
  // after it gives kMsgNoEndMarker and leaves the selection unchanged.
  size_t end = static_cast<size_t>(f.column) + 1 <= line.size()
                   ? line.find(kEnd, static_cast<size_t>(f.column) + 1)
                   : std::string::npos;
  if (end == std::string::npos) return engine::HelpMessage(engine::kMsgNoEndMarker);
  // f.column, the 1-based column of the start marker, is also the 0-based index of the name's
  // first character.
  s.LinkTopic = line.substr(f.column, end - f.column);

  forms::PictureBox& pct = frmHelpMain().pctBackground;
  int h = pct.InnerHeight(), w = pct.InnerWidth();
  if (f.line < s.TopLine) s.TopLine = engine::Clamp16(f.line);
  if (f.line > s.TopLine + h - 1) s.TopLine = engine::Clamp16(f.line - h + 1);
  int c = f.column + 1;
  int length = static_cast<int>(s.LinkTopic.size());
  // If the name's first character c is off screen, the view returns to column 1 when the name
  // fits. Otherwise the name ends near the right edge: c 100, length 10 and w 78 give LeftColumn
  // 33.
  if (!(s.LeftColumn <= c && c < s.LeftColumn + w)) {
    if (length + c + 1 <= w) {
      s.LeftColumn = 1;
    } else {
      s.LeftColumn = engine::Clamp16(length + c - w + 1);
    }
  }
  s.LinkLine = engine::Clamp16(f.line);
  s.LinkColumn = engine::Clamp16(c);
  engine::HelpDrawTopic(s.TopLine, s.LeftColumn);
}

void BackgroundKeyPress(int charCode) {
  engine::HelpState& s = engine::State();
  if (FindKeyPress(charCode)) return;
  if (charCode == '\r') {
    if (!s.LinkTopic.empty()) engine::HelpShowTopic(s.LinkTopic);
    return;
  }
  int index;
  // C, S, B, T and P act as bar buttons, but only while that button is visible and enabled.
  switch (charCode) {
    case 'C':
    case 'c':
      index = 0;
      break;
    case 'S':
    case 's':
      index = 1;
      break;
    case 'B':
    case 'b':
      index = 2;
      break;
    case 'T':
    case 't':
      index = 3;
      break;
    case 'P':
    case 'p':
      index = 4;
      break;
    default:
      return;
  }
  forms::CommandButton& button = frmHelpMain().cmdButtonBar(index);
  if (button.Visible() && button.Enabled()) ButtonBarClick(index);
}

void BackgroundMouseUp(int, int, int x, int y) {
  engine::HelpState& s = engine::State();
  // A release dragged off the text area points at no text the user can see.
  forms::PictureBox& pct = frmHelpMain().pctBackground;
  if (x < 0 || y < 0 || x >= pct.InnerWidth() || y >= pct.InnerHeight()) return;
  int n = engine::UpperBound(s.TopicLines);
  // A row below the topic's last line leaves LinkTopic as it is.
  if (s.TopLine + y > n) return;
  const std::string& line = s.TopicLines[s.TopLine + y];
  int c = s.LeftColumn + x;
  size_t e =
      c >= 1 && static_cast<size_t>(c) <= line.size() ? line.find(kEnd, c - 1) : std::string::npos;
  if (e == std::string::npos) {
    s.LinkTopic.clear();
    return;
  }
  int j = c;
  for (;;) {
    char ch = line[j - 1];
    if (ch == kStart) break;
    // Walking left, an end marker found before any start marker means the click fell between
    // references. An end marker under the click itself is allowed.
    if (ch == kEnd && j != c) {
      s.LinkTopic.clear();
      return;
    }
    if (--j < 1) {
      s.LinkTopic.clear();
      return;
    }
  }
  // j is the start marker's 1-based column, so substr takes the name between the markers.
  s.LinkTopic = line.substr(j, e - j);
  engine::HelpShowTopic(s.LinkTopic);
}

}  // namespace window

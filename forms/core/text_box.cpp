/*
 * Keeps the text box's bytes, its line table, and its caret, selection and view in step. Each text
 * change here passes through Accepted and then Reflow, which rebuilds starts_ and ends_; the
 * position helpers read only that table, so Reflow must run before any caret move on new text.
 * MoveCaret handles most caret moves: it clamps, drops or keeps the anchor, scrolls the caret into
 * view and repaints. Keys and the mouse turn into MoveCaret, MoveLines, SetSelectedText or
 * ScrollTo calls, and Draw paints from the same table.
 */
#include "forms/core/text_box.h"

#include <algorithm>
#include <utility>

#include "forms/core/application.h"
#include "forms/core/code_page.h"
#include "forms/core/draw.h"
#include "forms/core/error.h"

namespace forms {

TextBox::TextBox(Form& form, std::string name) : Control(form, std::move(name)) {
  SetTabStop(true);
}

std::string TextBox::TakeText() {
  // The moved-from text_ is overwritten by SetText, which also resets caret, selection and view.
  std::string text = std::move(text_);
  SetText(std::string());
  return text;
}

std::string TextBox::Accepted(std::string v) const {
  if (multiLine_) return v;
  // Example: "ab\r\ncd" becomes "abcd"; the lines are joined.
  std::erase_if(v, [](char c) { return c == '\r' || c == '\n'; });
  return v;
}

void TextBox::SetMultiLine(bool v) {
  multiLine_ = v;
  SetText(Accepted(text_));
}

void TextBox::SetText(std::string v) {
  text_ = Accepted(std::move(v));
  Reflow();
  // Set directly rather than through MoveCaret, so the view returns to the top instead of merely
  // keeping the caret in sight.
  caret_ = anchor_ = 0;
  goal_ = -1;
  top_ = left_ = 0;
  Changed();
}

void TextBox::Reflow() {
  // Example: "ab\r\ncd\n" gives starts {0, 4, 7} and ends {2, 6, 7}: three lines, the last one
  // empty. Both vectors end up the same size, at least 1.
  starts_.assign(1, 0);
  ends_.clear();
  longest_ = 0;
  const int n = static_cast<int>(text_.size());
  for (int i = 0; i < n; ++i) {
    char c = text_[i];
    if (c != '\r' && c != '\n') continue;
    ends_.push_back(i);
    // CR LF is one break; skipping the LF keeps it from ending an extra empty line.
    if (c == '\r' && i + 1 < n && text_[i + 1] == '\n') ++i;
    starts_.push_back(i + 1);
  }
  ends_.push_back(n);
  for (size_t l = 0; l < starts_.size(); ++l) longest_ = std::max(longest_, ends_[l] - starts_[l]);
}

int TextBox::LineOf(int pos) const {
  auto it = std::upper_bound(starts_.begin(), starts_.end(), pos);
  return static_cast<int>(it - starts_.begin()) - 1;
}

// A position inside a CR LF pair shows at the end of its line.
int TextBox::ColumnOf(int pos) const {
  int line = LineOf(pos);
  // For pos 3 in that example this is min(3, 2) = 2.
  return std::min(pos - starts_[line], LineLength(line));
}

int TextBox::PosAt(int line, int column) const {
  line = std::clamp(line, 0, LineCount() - 1);
  // The column is capped at the line's length, so the result never falls inside a break.
  return starts_[line] + std::clamp(column, 0, LineLength(line));
}

// A CR LF pair is stepped over as one.
int TextBox::NextPos(int pos) const {
  const int n = static_cast<int>(text_.size());
  if (pos >= n) return n;
  if (text_[pos] == '\r' && pos + 1 < n && text_[pos + 1] == '\n') return pos + 2;
  return pos + 1;
}

int TextBox::PrevPos(int pos) const {
  if (pos <= 0) return 0;
  if (pos >= 2 && text_[pos - 1] == '\n' && text_[pos - 2] == '\r') return pos - 2;
  return pos - 1;
}

void TextBox::SetSelectionStart(int v) {
  if (v < 0) throw Error("Invalid property value " + std::to_string(v));
  MoveCaret(std::min(v, static_cast<int>(text_.size())), false);
}

void TextBox::SetSelectionLength(int v) {
  if (v < 0) throw Error("Invalid property value " + std::to_string(v));
  int start = SelectionStart();
  anchor_ = start;
  // Widened to long so start plus v cannot overflow; the caret is the far end, so Shift with arrow
  // keys extends from there.
  caret_ = static_cast<int>(std::min<long>(static_cast<long>(start) + v, text_.size()));
  KeepCaretInView();
  Changed();
}

std::string TextBox::SelectedText() const {
  return text_.substr(SelectionStart(), SelectionLength());
}

void TextBox::SetSelectedText(const std::string& v) {
  const std::string text = Accepted(v);
  int start = SelectionStart();
  // With no selection the length is 0 and this inserts at the caret.
  text_.replace(start, SelectionLength(), text);
  // Reflow must come before MoveCaret: KeepCaretInView reads the line table of the new text.
  Reflow();
  MoveCaret(start + static_cast<int>(text.size()), false);
}

void TextBox::MoveCaret(int pos, bool extend, bool keepGoal) {
  caret_ = std::clamp(pos, 0, static_cast<int>(text_.size()));
  if (!extend) anchor_ = caret_;
  if (!keepGoal) goal_ = -1;
  KeepCaretInView();
  Changed();
}

// Up and Down aim for the column the caret had before the first of them.
void TextBox::MoveLines(int delta, bool extend) {
  // Only moves made without keepGoal reset goal_. Example: caret at column 8, Down onto a 3-byte
  // line lands at column 3, and Down again onto a long line returns to column 8.
  if (goal_ < 0) goal_ = ColumnOf(caret_);
  int line = LineOf(caret_) + delta;
  // Moving above the first line goes to the text's start, below the last to its end.
  int pos = line < 0              ? 0
            : line >= LineCount() ? static_cast<int>(text_.size())
                                  : PosAt(line, goal_);
  MoveCaret(pos, extend, true);
}

void TextBox::ScrollTo(int top, int left) {
  top_ = std::clamp(top, 0, VBar().Max());
  left_ = std::clamp(left, 0, HBar().Max());
  Changed();
}

void TextBox::KeepCaretInView() {
  int line = LineOf(caret_), col = ColumnOf(caret_);
  int rows = std::max(1, TextRows()), cols = std::max(1, TextColumns());
  int top = std::clamp(top_, line - rows + 1, line);
  int left = std::clamp(left_, col - cols + 1, col);
  ScrollTo(top, left);
}

InnerScrollBar TextBox::VBar() const {
  return InnerScrollBar::Vertical(*this, TextRows(), LineCount(), top_);
}

// One column past the longest line, so that a caret at its end can be seen.
InnerScrollBar TextBox::HBar() const {
  return InnerScrollBar::Horizontal(*this, TextColumns(), longest_ + 1, left_);
}

void TextBox::Draw(Grid& g, const Rect& area, const Rect& clip) const {
  const ColorPanel& panel = App().Colors();
  int fg = ForeColor(), bg = BackColor();
  int selFg = panel.Get(ColorPanel::MenuSelFore), selBg = panel.Get(ColorPanel::MenuSelBack);
  g.Fill(area.Intersect(clip), U' ', fg, bg);
  DrawFrame(g, area, fg, bg, clip);
  Rect text{area.left + 1, area.top + 1, area.left + 1 + TextColumns(), area.top + 1 + TextRows()};
  Rect textClip = text.Intersect(clip);
  int selFrom = SelectionStart(), selTo = selFrom + SelectionLength();
  for (int row = 0; row < TextRows() && top_ + row < LineCount(); ++row) {
    int line = top_ + row, y = text.top + row;
    // from can lie at or past the line's end; the row then shows at most the selected break cell.
    int from = starts_[line] + left_;
    // The line end is shown as one blank cell when it is selected.
    int to = std::min(from + TextColumns(),
                      ends_[line] + (ends_[line] < static_cast<int>(text_.size())));
    for (int pos = from; pos < to; ++pos) {
      bool sel = pos >= selFrom && pos < selTo;
      bool lineEnd = pos >= ends_[line];
      if (lineEnd && !sel) break;
      // Bytes become screen characters through Glyph; a break, even CR LF, shows as a single
      // blank.
      char32_t ch = lineEnd ? U' ' : Glyph(static_cast<uint8_t>(text_[pos]));
      g.Put(text.left + pos - from, y, ch, sel ? selFg : fg, sel ? selBg : bg, textClip);
    }
  }
  // The caret, a cell in reversed colours, shows while nothing is selected.
  if (HasFocus() && SelectionLength() == 0) {
    int x = text.left + ColumnOf(caret_) - left_, y = text.top + LineOf(caret_) - top_;
    if (textClip.Contains(x, y)) {
      Cell& cell = g.At(x, y);
      // Swapped colours; the cell keeps the character the loop above put there.
      g.Put(x, y, cell.ch, bg, fg);
    }
  }
  if (!multiLine_) return;
  VBar().Draw(g, area.left, area.top, clip);
  HBar().Draw(g, area.left, area.top, clip);
}

bool TextBox::OnKey(const InputEvent& ev) {
  const bool shifted = ev.shift & shift::Shift, ctrl = ev.shift & shift::Ctrl;
  // Alt combinations are left to the form.
  if (ev.shift & shift::Alt) return false;
  // Printable bytes other than DEL, typed without Ctrl, replace the selection.
  if (ev.charCode >= ' ' && ev.charCode != 127 && !ctrl) {
    SetSelectedText(std::string(1, static_cast<char>(ev.charCode)));
    return true;
  }
  if (ctrl && ev.keyCode == 'A') {
    anchor_ = 0;
    // The anchor is set first and extend keeps it, so the whole text ends up selected.
    MoveCaret(static_cast<int>(text_.size()), true);
    return true;
  }
  const int line = LineOf(caret_);
  if (!multiLine_ &&
      (ev.keyCode == key::Up || ev.keyCode == key::Down || ev.keyCode == key::PageUp ||
       ev.keyCode == key::PageDown || ev.keyCode == key::Enter))
    return false;
  switch (ev.keyCode) {
    case key::Left:
      MoveCaret(PrevPos(caret_), shifted);
      break;
    case key::Right:
      MoveCaret(NextPos(caret_), shifted);
      break;
    case key::Up:
      MoveLines(-1, shifted);
      break;
    case key::Down:
      MoveLines(1, shifted);
      break;
    case key::PageUp:
      MoveLines(-std::max(1, TextRows()), shifted);
      break;
    case key::PageDown:
      MoveLines(std::max(1, TextRows()), shifted);
      break;
    case key::Home:
      MoveCaret(ctrl ? 0 : starts_[line], shifted);
      break;
    case key::End:
      MoveCaret(ctrl ? static_cast<int>(text_.size()) : ends_[line], shifted);
      break;
    case key::Enter:
      SetSelectedText("\r\n");
      break;
    case key::Backspace:
      // With no selection the anchor goes one step back, so one character or a whole CR LF is
      // deleted; at position 0 the range is empty and nothing changes.
      if (SelectionLength() == 0) anchor_ = PrevPos(caret_);
      SetSelectedText("");
      break;
    case key::Delete:
      // Likewise one step forward; at the end of the text nothing is deleted.
      if (SelectionLength() == 0) anchor_ = NextPos(caret_);
      SetSelectedText("");
      break;
    default:
      return false;
  }
  return true;
}

void TextBox::PressOnBar(const InnerScrollBar& bar, BarPart part) {
  if (part == BarPart::Thumb) {
    drag_ = bar.vertical ? Drag::VThumb : Drag::HThumb;
    return;
  }
  // The bar gives the step for the part pressed; ScrollTo clamps the result.
  const int step = bar.Step(part);
  if (bar.vertical)
    ScrollTo(top_ + step, left_);
  else
    ScrollTo(top_, left_ + step);
}

bool TextBox::OnMouse(const MouseInfo& m) {
  // While dragging past an edge the caret goes one line or column beyond the view.
  auto posAt = [&] {
    return PosAt(top_ + std::clamp(m.y - 1, -1, TextRows()),
                 left_ + std::clamp(m.x - 1, -1, TextColumns()));
  };
  // Ending any drag consumes the release.
  if (m.kind == InputKind::MouseUp) return std::exchange(drag_, Drag::None) != Drag::None;
  if (m.kind == InputKind::MouseMove) {
    if (drag_ == Drag::Text)
      MoveCaret(posAt(), true);
    else if (drag_ == Drag::VThumb)
      ScrollTo(VBar().ValueAt(m.x, m.y), left_);
    else if (drag_ == Drag::HThumb)
      ScrollTo(top_, HBar().ValueAt(m.x, m.y));
    return drag_ != Drag::None;
  }
  if (m.kind != InputKind::MouseDown || m.button != button::Left) return false;
  // The bars take a press before the text does; in the one-line form they have no parts to hit.
  for (const InnerScrollBar& bar : {VBar(), HBar()}) {
    const BarPart part = multiLine_ ? bar.PartAt(m.x, m.y) : BarPart::None;
    if (part == BarPart::None) continue;
    PressOnBar(bar, part);
    return true;
  }
  // Presses on the border or outside the text area are not handled.
  if (m.x < 1 || m.y < 1 || m.x > TextColumns() || m.y > TextRows()) return false;
  // Shift with a click extends the selection from the anchor.
  MoveCaret(posAt(), m.shift & shift::Shift);
  drag_ = Drag::Text;
  return true;
}

bool TextBox::OnWheel(int notches) {
  // Three lines per notch, clamped by ScrollTo; the wheel is consumed even in the one-line form.
  if (multiLine_) ScrollTo(top_ + 3 * notches, left_);
  return true;
}

}  // namespace forms

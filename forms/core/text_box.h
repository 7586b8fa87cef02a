#pragma once
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/core/control.h"
#include "forms/core/inner_scroll_bar.h"

namespace forms {

// A multi-line text box with a single-line border and both scroll bars inside it. CR, LF
// and CR LF each end a line on the screen; positions count every byte from 0. Long lines
// are not wrapped. In its one-line form it shows one row inside its border, without scroll
// bars: it takes no line breaks (Enter is left to the form, which clicks its default button)
// and scrolls sideways to keep the caret in view.
class TextBox final : public Control {
 public:
  TextBox(Form& form, std::string name);

  bool MultiLine() const { return multiLine_; }
  // Turning it off takes the line breaks out of the text.
  void SetMultiLine(bool v);

  const std::string& Text() const { return text_; }
  // New text: the caret goes to its start, nothing is selected, the view shows the top.
  void SetText(std::string v);
  // Hands the text over and leaves the box empty, as SetText("") would.
  std::string TakeText();
  int SelectionStart() const { return std::min(anchor_, caret_); }
  int SelectionLength() const { return std::abs(caret_ - anchor_); }
  // Moves the caret and drops the selection; past the end means the end.
  void SetSelectionStart(int v);
  // Selects from SelectionStart on; past the end means to the end.
  void SetSelectionLength(int v);
  std::string SelectedText() const;
  // Replaces the selection (or inserts at the caret), as typing does.
  void SetSelectedText(const std::string& v);
  int Caret() const { return caret_; }

  // The lines on the screen and the view's first line and column (0-based).
  int LineCount() const { return static_cast<int>(starts_.size()); }
  int TopLine() const { return top_; }
  int LeftColumn() const { return left_; }

  void Draw(Grid& grid, const Rect& area, const Rect& clip) const override;
  bool OnKey(const InputEvent& ev) override;
  bool OnMouse(const MouseInfo& m) override;
  bool OnWheel(int notches) override;

 private:
  void Reflow();
  int LineOf(int pos) const;
  int LineLength(int line) const { return ends_[line] - starts_[line]; }
  int ColumnOf(int pos) const;
  int PosAt(int line, int column) const;
  int NextPos(int pos) const;
  int PrevPos(int pos) const;
  void MoveCaret(int pos, bool extend, bool keepGoal = false);
  void MoveLines(int delta, bool extend);
  void KeepCaretInView();
  void ScrollTo(int top, int left);
  int TextRows() const { return multiLine_ ? std::max(0, Height() - 3) : std::min(1, Height()); }
  int TextColumns() const { return std::max(0, Width() - (multiLine_ ? 3 : 2)); }
  // The text as this box holds it: without line breaks in the one-line form.
  std::string Accepted(std::string v) const;
  InnerScrollBar VBar() const;
  InnerScrollBar HBar() const;
  void PressOnBar(const InnerScrollBar& bar, BarPart part);

  bool multiLine_ = true;
  std::string text_;
  // Per line: where it starts and where its line end (or the text) begins.
  std::vector<int> starts_{0}, ends_{0};
  int longest_ = 0;
  int caret_ = 0, anchor_ = 0;
  int goal_ = -1;  // the column Up and Down aim for
  int top_ = 0, left_ = 0;
  enum class Drag { None, Text, VThumb, HThumb } drag_ = Drag::None;
};

}  // namespace forms

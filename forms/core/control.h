#pragma once
#include <string>

#include "forms/core/grid.h"
#include "forms/core/input.h"

namespace forms {

class Form;

// A mouse input as a control sees it: x and y count from the control's top-left cell and
// may lie outside it (a release after the pointer left the control that was pressed).
struct MouseInfo {
  InputKind kind = InputKind::MouseDown;
  int button = 0, shift = 0, x = 0, y = 0;
  bool doubleClick = false;

  // A mouse event as the control whose top-left cell stands at (left, top) sees it.
  static MouseInfo Of(const InputEvent& ev, int left = 0, int top = 0, bool doubleClick = false) {
    return {ev.kind, ev.button, ev.shift, ev.x - left, ev.y - top, doubleClick};
  }
};

// Base of every control: position in its form's interior, visibility, colours, focus.
class Control {
 public:
  Control(Form& form, std::string name, int index = -1);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  Form& Parent() const { return form_; }
  const std::string& Name() const { return name_; }
  // Element index in a control array, -1 for a control that stands alone.
  int Index() const { return index_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  void Move(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  int BackColor() const { return backColor_; }
  virtual void SetBackColor(int c);
  int ForeColor() const { return foreColor_; }
  void SetForeColor(int c);

  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v) { tabStop_ = v; }
  int TabIndex() const { return tabIndex_; }
  void SetTabIndex(int v) { tabIndex_ = v; }

  void SetFocus();
  bool HasFocus() const;
  // Shows the control's current picture on the screen at once.
  void Refresh();

  // What the forms core calls; concrete controls override them.
  virtual void Draw(Grid& grid, const Rect& area, const Rect& clip) const = 0;
  virtual bool CanFocus() const { return tabStop_ && visible_ && enabled_; }
  // A key the form did not take itself; returns whether the control took it.
  virtual bool OnKey(const InputEvent&) { return false; }
  // A mouse input; returns whether the control took it. The control that takes a press gets
  // the moves and the release that follow it.
  virtual bool OnMouse(const MouseInfo&) { return false; }
  // Wheel notches over the control: negative up, positive down. False: not taken.
  virtual bool OnWheel(int) { return false; }
  // A vertical scroll bar placed right of the interior stands in the form's border.
  virtual bool StandsInBorder() const { return false; }

 protected:
  void Changed() const;
  static int CheckColor(int c);

 private:
  Form& form_;
  std::string name_;
  int index_;
  int left_ = 0, top_ = 0, width_ = 1, height_ = 1;
  bool visible_ = true, enabled_ = true, tabStop_ = false;
  int tabIndex_ = 0;
  int backColor_ = 7, foreColor_ = 0;
};

}  // namespace forms

/*
 * Stores the common control properties. Every setter that alters the picture calls Changed, which
 * invalidates the application so the next frame redraws. The focus is the parent form's active
 * control, so SetFocus and HasFocus only go through the form.
 */
#include "forms/core/control.h"

#include <string>

#include "forms/core/application.h"
#include "forms/core/error.h"
#include "forms/core/form.h"

namespace forms {

Control::Control(Form& form, std::string name, int index)
    : form_(form), name_(std::move(name)), index_(index) {}

void Control::Changed() const {
  App().Invalidate();
}

// On a refused colour it throws before anything is stored.
int Control::CheckColor(int c) {
  if (c < 0 || c > 15) throw Error("Invalid colour " + std::to_string(c));
  return c;
}

void Control::SetLeft(int v) {
  left_ = v, Changed();
}
void Control::SetTop(int v) {
  top_ = v, Changed();
}
void Control::SetWidth(int v) {
  if (v < 0) throw Error("Invalid width");
  width_ = v, Changed();
}
void Control::SetHeight(int v) {
  if (v < 0) throw Error("Invalid height");
  height_ = v, Changed();
}
void Control::Move(int left, int top, int width, int height) {
  // The setters run in order, so a negative width throws after left and top have already moved.
  SetLeft(left), SetTop(top), SetWidth(width), SetHeight(height);
}

void Control::SetVisible(bool v) {
  visible_ = v;
  // Once hidden, the control is no longer a tab stop, so FocusNext does not find it and moves the
  // focus to the first stop in tab order, or to none.
  if (!v && HasFocus()) form_.FocusNext(this, false);
  Changed();
}

void Control::SetEnabled(bool v) {
  enabled_ = v;
  Changed();
}

void Control::SetBackColor(int c) {
  backColor_ = CheckColor(c), Changed();
}
void Control::SetForeColor(int c) {
  foreColor_ = CheckColor(c), Changed();
}

void Control::SetFocus() {
  form_.SetActiveControl(this);
}
bool Control::HasFocus() const {
  return form_.ActiveControl() == this;
}

void Control::Refresh() {
  App().Repaint();
}

}  // namespace forms

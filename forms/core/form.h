#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/core/control.h"

namespace forms {

class CommandButton;

enum class BorderStyle { None, Single };

// A window of controls. Forms are loaded on first reference through App().Get<T>(), which
// runs Load; Unload asks the Unload handler, which may cancel.
class Form {
 public:
  Form(std::string name, int left, int top, int width, int height);
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& Name() const { return name_; }

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  // Left = (screen width - Width) / 2, then Top = (screen height - Height) / 2, both divisions
  // truncated toward zero: how every window and dialog here centres itself.
  void CentreOnScreen();
  int InnerWidth() const;
  int InnerHeight() const;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  const std::string& Tag() const { return tag_; }
  void SetTag(const std::string& v) { tag_ = v; }
  int BackColor() const { return backColor_; }
  void SetBackColor(int c);
  int ForeColor() const { return foreColor_; }
  void SetForeColor(int c);
  // 0 normal, 1 minimised.
  int WindowMode() const { return windowMode_; }
  void SetWindowMode(int v);
  BorderStyle Border() const { return border_; }
  void SetBorder(BorderStyle b);
  bool ControlBox() const { return controlBox_; }
  void SetControlBox(bool v);

  bool Visible() const { return visible_; }
  bool Loaded() const { return loaded_; }
  // Shows the form modelessly, or modally: then returns once it is hidden or unloaded.
  void Show(bool modal = false);
  void Hide();

  CommandButton* DefaultButton() const { return default_; }
  CommandButton* CancelButton() const { return cancel_; }
  void SetDefaultButton(CommandButton* b) { default_ = b; }
  void SetCancelButton(CommandButton* b) { cancel_ = b; }

  Control* ActiveControl() const { return active_; }
  void SetActiveControl(Control* c);
  // Moves the focus to the next (or previous) tab stop after `from`.
  void FocusNext(Control* from, bool backward);

  std::function<void()> Load;
  std::function<void(bool& cancel)> Unload;

  // The forms core's side.
  const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
  Rect Outer() const { return {left_, top_, left_ + width_, top_ + height_}; }
  Rect Interior() const;
  // Where a control stands on the screen and the part of the screen it may draw on.
  void Place(const Control& c, Rect& area, Rect& clip) const;
  Control* ControlAt(int x, int y) const;
  void Draw(Grid& grid, bool active) const;
  // Offers a key to the form (its access keys, Esc, Enter, Tab), then to the focused control;
  // returns whether either took it.
  bool HandleKey(const InputEvent& ev);
  std::vector<Control*> TabStops() const;
  void MarkLoaded(bool v) { loaded_ = v; }
  void SetVisibleFlag(bool v) { visible_ = v; }
  bool ControlBoxAt(int x, int y) const;

 protected:
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto c = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& ref = *c;
    controls_.push_back(std::move(c));
    return ref;
  }

 private:
  void Changed() const;
  bool ClickAccessKey(int keyCode);

  std::string name_;
  int left_, top_, width_, height_;
  std::string caption_, tag_;
  int backColor_ = 7, foreColor_ = 0, windowMode_ = 0;
  BorderStyle border_ = BorderStyle::Single;
  bool controlBox_ = false;
  bool visible_ = false, loaded_ = true;
  CommandButton* default_ = nullptr;
  CommandButton* cancel_ = nullptr;
  Control* active_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
};

}  // namespace forms

#pragma once
#include <functional>
#include <string>

#include "forms/core/control.h"

namespace forms {

// A push button; in a control array its Click handler receives the element's index.
class CommandButton final : public Control {
 public:
  CommandButton(Form& form, std::string name, int index = -1);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  // The capital of the "&"-marked letter, or 0.
  int AccessKey() const;
  // Runs the Click handler, as a click with the mouse does.
  void DoClick();

  std::function<void(int index)> Click;

  void Draw(Grid& grid, const Rect& area, const Rect& clip) const override;
  bool OnKey(const InputEvent& ev) override;
  bool OnMouse(const MouseInfo& m) override;

 private:
  std::string caption_;
  bool pressed_ = false;
};

}  // namespace forms

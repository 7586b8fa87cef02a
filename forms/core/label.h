#pragma once
#include <string>

#include "forms/core/control.h"

namespace forms {

// A line of text, left-aligned and cut at the label's width.
class Label final : public Control {
 public:
  Label(Form& form, std::string name) : Control(form, std::move(name)) {}
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  bool CanFocus() const override { return false; }
  void Draw(Grid& grid, const Rect& area, const Rect& clip) const override;

 private:
  std::string caption_;
};

}  // namespace forms

#pragma once
#include <functional>

#include "forms/core/bar_geometry.h"
#include "forms/core/control.h"

namespace forms {

// A vertical scroll bar. Every change of Value raises Change, also one the program makes
// and one forced by a new Min or Max; a Value outside Min..Max is an error.
class VScrollBar final : public Control {
 public:
  VScrollBar(Form& form, std::string name);

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Value() const { return value_; }
  int SmallStep() const { return smallStep_; }
  int PageStep() const { return pageStep_; }
  void SetMin(int v);
  void SetMax(int v);
  void SetValue(int v);
  void SetSmallStep(int v);
  void SetPageStep(int v);

  std::function<void()> Change;

  void Draw(Grid& grid, const Rect& area, const Rect& clip) const override;
  bool OnKey(const InputEvent& ev) override;
  bool OnMouse(const MouseInfo& m) override;
  bool OnWheel(int notches) override;
  bool StandsInBorder() const override { return true; }

 private:
  int Low() const { return min_ < max_ ? min_ : max_; }
  int High() const { return min_ < max_ ? max_ : min_; }
  void Force();
  void StepBy(int delta);
  BarGeometry Geometry(int length) const;

  int min_ = 0, max_ = 32767, value_ = 0, smallStep_ = 1, pageStep_ = 1;
  bool dragging_ = false;
};

}  // namespace forms

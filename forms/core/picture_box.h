#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "forms/core/control.h"

namespace forms {

// A box that keeps what is printed into it; output past its edges is cut off.
class PictureBox final : public Control {
 public:
  PictureBox(Form& form, std::string name);

  int InnerWidth() const { return Width(); }
  int InnerHeight() const { return Height(); }
  int PrintColumn() const { return printColumn_; }
  int PrintRow() const { return printRow_; }
  void SetPrintColumn(int v) { printColumn_ = v; }
  void SetPrintRow(int v) { printRow_ = v; }
  // Writes code-page bytes at the print position in ForeColor; endLine moves to the start
  // of the next row. Nothing wraps or scrolls.
  void Print(std::string_view text, bool endLine = true);
  void Clear();
  void SetBackColor(int c) override;

  std::function<void(int charCode)> KeyPress;
  std::function<void(int keyCode, int shift)> KeyUp;
  std::function<void(int button, int shift, int x, int y)> MouseUp;

  // The byte and colours kept at a cell of the picture (tests read them).
  struct Pixel {
    uint8_t byte = ' ';
    uint8_t fg = 0, bg = 7;
  };
  const Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * cols_ + x]; }

  void Draw(Grid& grid, const Rect& area, const Rect& clip) const override;
  bool OnKey(const InputEvent& ev) override;
  bool OnMouse(const MouseInfo& m) override;

 private:
  void Fit() const;

  int printColumn_ = 0, printRow_ = 0;
  mutable int cols_ = 0, rows_ = 0;
  mutable std::vector<Pixel> pixels_;
};

}  // namespace forms

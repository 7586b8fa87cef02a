#include "forms/core/picture_box.h"

#include <algorithm>

#include "forms/core/code_page.h"
#include "forms/core/form.h"

namespace forms {

PictureBox::PictureBox(Form& form, std::string name) : Control(form, std::move(name)) {
  SetTabStop(true);
}

// The picture follows the box's size; a new size starts a blank picture.
void PictureBox::Fit() const {
  if (cols_ == Width() && rows_ == Height()) return;
  cols_ = Width();
  rows_ = Height();
  pixels_.assign(static_cast<size_t>(cols_) * rows_,
                 Pixel{' ', static_cast<uint8_t>(ForeColor()), static_cast<uint8_t>(BackColor())});
}

void PictureBox::Clear() {
  cols_ = rows_ = -1;
  Fit();
  printColumn_ = printRow_ = 0;
  Changed();
}

void PictureBox::SetBackColor(int c) {
  Control::SetBackColor(c);
  Clear();
}

void PictureBox::Print(std::string_view text, bool endLine) {
  Fit();
  if (printRow_ >= 0 && printRow_ < rows_) {
    Pixel* row = &pixels_[static_cast<size_t>(printRow_) * cols_];
    auto fg = static_cast<uint8_t>(ForeColor());
    auto bg = static_cast<uint8_t>(BackColor());
    int col = printColumn_;
    for (char c : text) {
      if (col >= cols_) break;
      if (col >= 0) row[col] = Pixel{static_cast<uint8_t>(c), fg, bg};
      ++col;
    }
  }
  if (endLine) {
    printColumn_ = 0;
    ++printRow_;
  } else {
    printColumn_ += static_cast<int>(std::min<size_t>(text.size(), 1 << 20));
  }
  Changed();
}

void PictureBox::Draw(Grid& g, const Rect& area, const Rect& clip) const {
  Fit();
  for (int y = 0; y < rows_; ++y)
    for (int x = 0; x < cols_; ++x) {
      const Pixel& p = At(x, y);
      g.Put(area.left + x, area.top + y, Glyph(p.byte), p.fg, p.bg, clip);
    }
}

// The box raises its own key events for every key.
bool PictureBox::OnKey(const InputEvent& ev) {
  if (ev.charCode && KeyPress) KeyPress(ev.charCode);
  // A KeyPress handler may have unloaded the form: its key-up is then never delivered.
  if (KeyUp && Parent().Loaded()) KeyUp(ev.keyCode, ev.shift);
  return true;
}

// The box takes every press, so that the release that ends it raises MouseUp.
bool PictureBox::OnMouse(const MouseInfo& m) {
  if (m.kind == InputKind::MouseDown) return true;
  if (m.kind != InputKind::MouseUp) return false;
  if (MouseUp) MouseUp(m.button, m.shift, m.x, m.y);
  return true;
}

}  // namespace forms

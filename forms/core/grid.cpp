/*
 * Implements the cell grid's writes and the per-row damage tracking that a flush reads. Put and
 * Fill change a cell only when its contents differ, and then widen that row's damaged span. Damage
 * merges each new range into a single contiguous span per row, so two far-apart writes also cover
 * the cells between them. Resize blanks every cell and damages all rows; ClearDamage empties every
 * span once a flush has visited them.
 */
#include "forms/core/grid.h"

#include <algorithm>

#include "forms/core/code_page.h"

namespace forms {

// An empty overlap comes out with right <= left or bottom <= top, which Contains and the Fill
// loops treat as holding no cell.
Rect Rect::Intersect(const Rect& o) const {
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
          std::min(bottom, o.bottom)};
}

void Grid::Resize(int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  cells_.assign(static_cast<size_t>(width_) * height_, Cell{});
  damage_.assign(static_cast<size_t>(height_), Span{0, 0});
  DamageRows(0, height_);
}

void Grid::Put(int x, int y, char32_t ch, int fg, int bg, const Rect& clip) {
  if (!clip.Contains(x, y)) return;
  Put(x, y, ch, fg, bg);
}

void Grid::Put(int x, int y, char32_t ch, int fg, int bg) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Colours are masked to 0..15 before the compare, so 17 is stored and compared as 1.
  Cell wanted{ch, static_cast<uint8_t>(fg & 15), static_cast<uint8_t>(bg & 15)};
  Cell& cell = cells_[static_cast<size_t>(y) * width_ + x];
  if (cell == wanted) return;
  cell = wanted;
  Damage(x, y, x + 1);
}

void Grid::Damage(int x, int y, int end) {
  if (y < 0 || y >= height_) return;
  x = std::max(0, x);
  end = std::min(width_, end);
  if (x >= end) return;
  Span& d = damage_[static_cast<size_t>(y)];
  // An empty span is replaced, not merged, so the leftover begin 0 of a cleared row cannot stretch
  // the new range back to column 0.
  if (d.begin >= d.end) {
    d = {x, end};
  } else {
    d.begin = std::min(d.begin, x);
    d.end = std::max(d.end, end);
  }
  damaged_ = true;
}

void Grid::DamageRows(int top, int bottom) {
  for (int y = std::max(0, top); y < std::min(height_, bottom); ++y) Damage(0, y, width_);
}

void Grid::ClearDamage() {
  std::fill(damage_.begin(), damage_.end(), Span{0, 0});
  damaged_ = false;
}

bool Grid::operator==(const Grid& o) const {
  return width_ == o.width_ && height_ == o.height_ && cells_ == o.cells_;
}

void Grid::Fill(const Rect& r, char32_t ch, int fg, int bg) {
  for (int y = std::max(0, r.top); y < std::min(height_, r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min(width_, r.right); ++x) Put(x, y, ch, fg, bg);
}

std::string Grid::RowText(int y) const {
  std::string out;
  if (y < 0 || y >= height_) return out;
  for (int x = 0; x < width_; ++x) AppendUtf8(out, At(x, y).ch);
  return out;
}

}  // namespace forms

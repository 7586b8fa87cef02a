#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace forms {

// One character cell of the screen: a glyph and classic PC colour numbers 0..15.
struct Cell {
  char32_t ch = U' ';
  uint8_t fg = 7;
  uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// A rectangle in cells; right and bottom are exclusive.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Rect Intersect(const Rect& o) const;
};

// The composed picture of the whole screen, row by row.
class Grid {
 public:
  Grid() = default;
  Grid(int width, int height) { Resize(width, height); }
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
  Cell& At(int x, int y) { return cells_[static_cast<size_t>(y) * width_ + x]; }
  // Writes a cell when (x, y) lies inside both the grid and clip; otherwise nothing.
  void Put(int x, int y, char32_t ch, int fg, int bg, const Rect& clip);
  void Put(int x, int y, char32_t ch, int fg, int bg);
  void Fill(const Rect& r, char32_t ch, int fg, int bg);
  // Row y as UTF-8 text (tests compare rows as strings).
  std::string RowText(int y) const;
  bool operator==(const Grid&) const = default;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace forms

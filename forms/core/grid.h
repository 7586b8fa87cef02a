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
  // A cell whose contents nobody knows (a terminal's screen before it is written); it equals
  // no cell a grid can hold.
  static constexpr Cell Unknown() { return Cell{U'\uFFFF', 0xFF, 0xFF}; }
};

// A rectangle in cells; right and bottom are exclusive.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Rect Intersect(const Rect& o) const;
};

// The composed picture of the whole screen, row by row. Each row keeps the range of cells
// written since the damage was last cleared, so that a flush visits only those.
class Grid {
 public:
  Grid() = default;
  Grid(int width, int height) { Resize(width, height); }
  // A new size starts blank, all of it damaged.
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
  // Write access marks the cell damaged whether or not the caller changes it.
  Cell& At(int x, int y) {
    Damage(x, y, x + 1);
    return cells_[static_cast<size_t>(y) * width_ + x];
  }
  // Writes a cell when (x, y) lies inside both the grid and clip; otherwise nothing. Only a
  // write that changes the cell damages it.
  void Put(int x, int y, char32_t ch, int fg, int bg, const Rect& clip);
  void Put(int x, int y, char32_t ch, int fg, int bg);
  void Fill(const Rect& r, char32_t ch, int fg, int bg);
  // Row y as UTF-8 text (tests compare rows as strings).
  std::string RowText(int y) const;
  // Equal size and cells; damage does not count.
  bool operator==(const Grid& o) const;

  // The damaged cells of row y are [DamageBegin, DamageEnd); empty when begin >= end.
  int DamageBegin(int y) const { return damage_[static_cast<size_t>(y)].begin; }
  int DamageEnd(int y) const { return damage_[static_cast<size_t>(y)].end; }
  bool AnyDamage() const { return damaged_; }
  void Damage(int x, int y, int end);
  void DamageRows(int top, int bottom);
  void ClearDamage();

 private:
  struct Span {
    int begin, end;
  };
  int width_ = 0, height_ = 0;
  std::vector<Cell> cells_;
  std::vector<Span> damage_;
  bool damaged_ = false;
};

}  // namespace forms

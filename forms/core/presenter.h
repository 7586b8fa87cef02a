#pragma once
#include "forms/core/backend.h"
#include "forms/core/grid.h"

namespace forms {

// Brings a screen from what it shows to a newly composed grid: lets the backend scroll rows
// that moved, then hands it the runs of cells that still differ, looking only at the ranges
// the grid marks as damaged.
class Presenter {
 public:
  // One frame: the backend shows grid afterwards, and grid's damage is cleared.
  void Present(Grid& grid, Backend& backend);
  // What the screen shows is no longer known: the next frame writes every cell.
  void Forget() { known_ = false; }
  const Grid& Shown() const { return shown_; }

 private:
  bool Same(const Cell& a, const Cell& b) const {
    return a == b || (blanksIgnoreForeground_ && a.ch == U' ' && b.ch == U' ' && a.bg == b.bg);
  }
  int EqualCells(const Grid& grid, int y, int shownY) const;
  void StartOver(Grid& grid, Backend& backend);
  void Scroll(Grid& grid, Backend& backend);
  void MoveShownRows(int top, int bottom, int n, const Cell& vacated);
  void WriteRow(const Grid& grid, int y, Backend& backend);

  Grid shown_;
  bool known_ = false;
  bool blanksIgnoreForeground_ = false;
};

}  // namespace forms

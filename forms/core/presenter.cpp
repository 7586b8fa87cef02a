#include "forms/core/presenter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace forms {
namespace {

// Equal cells shorter than this between two changed ones are written again rather than
// skipped: moving the cursor past them would cost more.
constexpr int kGap = 3;
// A scroll must save at least this many cells, or writing the cells is as cheap.
constexpr int kMinScrollGain = 24;
// Rows that occur more often than this in the old screen (blank lines) vote for no shift.
constexpr size_t kMaxSameRows = 4;

uint64_t RowHash(const Grid& g, int y, bool blanksIgnoreForeground) {
  uint64_t h = 1469598103934665603ull;
  for (int x = 0; x < g.Width(); ++x) {
    const Cell& c = g.At(x, y);
    uint8_t fg = blanksIgnoreForeground && c.ch == U' ' ? 0 : c.fg;
    h = (h ^ (static_cast<uint64_t>(c.ch) << 16 | static_cast<uint64_t>(fg) << 8 | c.bg)) *
        1099511628211ull;
  }
  return h;
}

// The background most blanks of rows [top, bottom) have: the colour a terminal that erases
// in the current colour should erase in.
int CommonBackground(const Grid& g, int top, int bottom) {
  std::array<int, 16> count{};
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < g.Width(); ++x)
      if (g.At(x, y).ch == U' ') ++count[g.At(x, y).bg & 15];
  return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
}

}  // namespace

void Presenter::Present(Grid& grid, Backend& backend) {
  blanksIgnoreForeground_ = backend.BlanksIgnoreForeground();
  const bool lost = backend.TakeScreenLost();
  if (lost || !known_ || shown_.Width() != grid.Width() || shown_.Height() != grid.Height())
    StartOver(grid, backend);
  else if (grid.AnyDamage())
    Scroll(grid, backend);
  if (grid.AnyDamage())
    for (int y = 0; y < grid.Height(); ++y) WriteRow(grid, y, backend);
  grid.ClearDamage();
  backend.EndFrame();
}

void Presenter::StartOver(Grid& grid, Backend& backend) {
  shown_.Resize(grid.Width(), grid.Height());
  Cell cleared = Cell::Unknown();
  if (!backend.Clear(CommonBackground(grid, 0, grid.Height()), cleared)) cleared = Cell::Unknown();
  for (int y = 0; y < shown_.Height(); ++y)
    for (int x = 0; x < shown_.Width(); ++x) shown_.At(x, y) = cleared;
  grid.DamageRows(0, grid.Height());
  known_ = true;
}

int Presenter::EqualCells(const Grid& grid, int y, int shownY) const {
  int n = 0;
  for (int x = 0; x < grid.Width(); ++x) n += Same(grid.At(x, y), shown_.At(x, shownY));
  return n;
}

// Finds the shift most changed rows agree on (a new row equal to an old one n rows further
// down means the contents moved up by n), then the band of rows where shifting gains most.
void Presenter::Scroll(Grid& grid, Backend& backend) {
  const int h = grid.Height();
  if (h < 2 || grid.Width() == 0) return;
  std::vector<uint64_t> newHash(h), oldHash(h);
  std::unordered_map<uint64_t, std::vector<int>> oldRows;
  for (int y = 0; y < h; ++y) {
    newHash[y] = RowHash(grid, y, blanksIgnoreForeground_);
    oldHash[y] = RowHash(shown_, y, blanksIgnoreForeground_);
    oldRows[oldHash[y]].push_back(y);
  }
  std::unordered_map<int, int> votes;
  for (int y = 0; y < h; ++y) {
    if (newHash[y] == oldHash[y]) continue;
    auto it = oldRows.find(newHash[y]);
    if (it == oldRows.end() || it->second.size() > kMaxSameRows) continue;
    for (int from : it->second) ++votes[from - y];
  }
  int n = 0, best = 0;
  for (auto [shift, count] : votes)
    if (count > best || (count == best && std::abs(shift) < std::abs(n))) n = shift, best = count;
  if (n == 0) return;

  // Kadane's maximum band over the rows that have a row n away.
  const int first = std::max(0, -n), last = std::min(h, h - n);  // rows y with y + n on screen
  int bestGain = 0, bestTop = 0, bestBottom = 0, gain = 0, top = first;
  for (int y = first; y < last; ++y) {
    if (gain <= 0) gain = 0, top = y;
    gain += EqualCells(grid, y, y + n) - EqualCells(grid, y, y);
    if (gain > bestGain) bestGain = gain, bestTop = top, bestBottom = y + 1;
  }
  if (bestGain <= 0) return;
  // The region spans the band and the rows its contents come from; |n| rows are left blank.
  const int regionTop = n > 0 ? bestTop : bestTop + n;
  const int regionBottom = n > 0 ? bestBottom + n : bestBottom;
  const int vacatedTop = n > 0 ? bestBottom : regionTop;
  const int vacatedBottom = vacatedTop + std::abs(n);
  for (int y = vacatedTop; y < vacatedBottom; ++y) bestGain -= EqualCells(grid, y, y);
  if (bestGain < kMinScrollGain) return;
  Cell vacated = Cell::Unknown();
  if (!backend.ScrollRows(regionTop, regionBottom, n,
                          CommonBackground(grid, vacatedTop, vacatedBottom), vacated))
    return;
  MoveShownRows(regionTop, regionBottom, n, vacated);
  grid.DamageRows(regionTop, regionBottom);
}

void Presenter::MoveShownRows(int top, int bottom, int n, const Cell& vacated) {
  const int w = shown_.Width();
  auto copyRow = [&](int to, int from) {
    for (int x = 0; x < w; ++x) shown_.At(x, to) = static_cast<const Grid&>(shown_).At(x, from);
  };
  if (n > 0) {
    for (int y = top; y + n < bottom; ++y) copyRow(y, y + n);
  } else {
    for (int y = bottom - 1; y + n >= top; --y) copyRow(y, y + n);
  }
  const int from = n > 0 ? bottom - n : top, to = n > 0 ? bottom : top - n;
  for (int y = std::max(top, from); y < std::min(bottom, to); ++y)
    for (int x = 0; x < w; ++x) shown_.At(x, y) = vacated;
}

// Writes the runs of changed cells in row y's damaged range.
void Presenter::WriteRow(const Grid& grid, int y, Backend& backend) {
  const int end = grid.DamageEnd(y);
  int x = grid.DamageBegin(y);
  while (x < end) {
    while (x < end && Same(grid.At(x, y), shown_.At(x, y))) ++x;
    if (x >= end) break;
    const int start = x;
    int lastChanged = x;
    for (++x; x < end && x - lastChanged <= kGap + 1; ++x)
      if (!Same(grid.At(x, y), shown_.At(x, y))) lastChanged = x;
    const int stop = lastChanged + 1;
    backend.WriteRun(start, y, &grid.At(start, y), stop - start);
    for (int i = start; i < stop; ++i) shown_.At(i, y) = grid.At(i, y);
    x = stop;
  }
}

}  // namespace forms

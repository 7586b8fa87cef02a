/*
 * Keeps the screen as a grid in memory and serves input from a queue the caller fills in advance.
 * A queued Resize takes effect only when NextInput hands it out and sets width_ and height_. The
 * next TakeScreenLost then resizes the grid and reports the screen as lost. Each pushed event gets
 * a timestamp from a simulated clock.
 */
#include "forms/terminal/memory_backend.h"

namespace forms {

bool MemoryBackend::TakeScreenLost() {
  if (screen_.Width() == width_ && screen_.Height() == height_) return false;
  screen_.Resize(width_, height_);
  return true;
}

bool MemoryBackend::Clear(int bg, Cell& cleared) {
  // Fills with foreground 7 and the low four bits of bg; the same cell is returned through
  // cleared.
  cleared = Cell{U' ', 7, static_cast<uint8_t>(bg & 15)};
  screen_.Fill({0, 0, screen_.Width(), screen_.Height()}, cleared.ch, cleared.fg, cleared.bg);
  return true;
}

bool MemoryBackend::ScrollRows(int top, int bottom, int n, int bg, Cell& vacated) {
  if (top < 0 || bottom > screen_.Height() || top >= bottom || n == 0) return false;
  // The copy lets source rows be read after they are overwritten, whichever way n scrolls.
  const Grid old = screen_;
  vacated = Cell{U' ', 7, static_cast<uint8_t>(bg & 15)};
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < screen_.Width(); ++x) {
      // Positive n moves content up: with top 0, bottom 10 and n 2, row 0 takes old row 2, and
      // rows 8 and 9 are vacated.
      int from = y + n;
      screen_.At(x, y) = from >= top && from < bottom ? old.At(x, from) : vacated;
    }
  return true;
}

void MemoryBackend::WriteRun(int x, int y, const Cell* cells, int count) {
  // Cells outside the grid are dropped one by one, so a run may be partly visible.
  for (int i = 0; i < count; ++i)
    if (x + i >= 0 && x + i < screen_.Width() && y >= 0 && y < screen_.Height())
      screen_.At(x + i, y) = cells[i];
}

std::optional<InputEvent> MemoryBackend::NextInput() {
  // onIdle gets a chance to queue more input before none is reported.
  if (queue_.empty() && onIdle) onIdle();
  if (queue_.empty()) return std::nullopt;
  InputEvent ev = queue_.front();
  queue_.pop_front();
  if (ev.kind == InputKind::Resize) {
    width_ = ev.x;
    height_ = ev.y;
  }
  return ev;
}

void MemoryBackend::Push(InputEvent ev) {
  // An unstamped event comes 1000 ms after the last one; an explicit stamp moves the clock, even
  // backwards.
  if (ev.timeMs == 0) ev.timeMs = (clock_ += 1000);
  clock_ = ev.timeMs;
  queue_.push_back(ev);
}

void MemoryBackend::Key(int keyCode, int charCode, int shiftBits) {
  Push(InputEvent::Key(keyCode, charCode, shiftBits));
}

void MemoryBackend::Char(char c) {
  Push(InputEvent::Char(c));
}

void MemoryBackend::Text(const std::string& s) {
  for (char c : s) Char(c);
}

void MemoryBackend::Click(int x, int y, int buttonBits) {
  for (const InputEvent& ev : InputEvent::Click(x, y, buttonBits)) Push(ev);
}

void MemoryBackend::DoubleClick(int x, int y) {
  // Two press and release pairs 100 ms apart, starting 1000 ms past the clock, with each release
  // 50 ms after its press.
  const int64_t at = clock_ + 1000;
  for (int i = 0; i < 2; ++i) {
    Push(InputEvent::Press(x, y).At(at + 100 * i));
    Push(InputEvent::Release(x, y).At(at + 100 * i + 50));
  }
}

void MemoryBackend::Resize(int width, int height) {
  Push(InputEvent::Resize(width, height));
}

}  // namespace forms

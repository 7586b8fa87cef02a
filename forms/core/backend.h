#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "forms/core/grid.h"
#include "forms/core/input.h"

namespace forms {

// What the forms core needs of a screen: its size, a place to put runs of cells, a source of
// input and the terminal's clipboard. The core works out what changed (Presenter); a frame
// is any number of Clear, ScrollRows and WriteRun calls, then EndFrame.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // True when nobody knows what the screen shows (at first, after a resize, after the program
  // was suspended or in the background): the next frame then writes every cell. Reading it
  // resets it.
  virtual bool TakeScreenLost() { return false; }
  // Blanks the whole screen, preferring background bg. Returns false when the screen cannot
  // be cleared; otherwise sets cleared to what every cell now holds (Cell::Unknown() when the
  // terminal leaves them in colours no cell can name).
  virtual bool Clear(int bg, Cell& cleared) {
    (void)bg, (void)cleared;
    return false;
  }
  // Moves the contents of rows [top, bottom) up by n rows (down for n < 0), across the whole
  // width. Returns false when it cannot; otherwise sets vacated to what the |n| rows left
  // behind now hold, as for Clear.
  virtual bool ScrollRows(int top, int bottom, int n, int bg, Cell& vacated) {
    (void)top, (void)bottom, (void)n, (void)bg, (void)vacated;
    return false;
  }
  // Writes count cells from (x, y) rightwards; the run never leaves row y.
  virtual void WriteRun(int x, int y, const Cell* cells, int count) = 0;
  // The frame is complete: what was written goes to the screen now.
  virtual void EndFrame() {}
  // True when a blank looks the same whatever its foreground (a terminal); false when every
  // field of a cell must arrive as composed (a screen tests read back).
  virtual bool BlanksIgnoreForeground() const { return false; }

  // Waits for the next input. nullopt means no input will ever come again.
  virtual std::optional<InputEvent> NextInput() = 0;
  // The most UTF-8 bytes the terminal's clipboard takes in one go (terminals drop larger
  // ones silently); 0 when the terminal has no clipboard at all.
  virtual size_t ClipboardCapacity() const = 0;
  // Hands UTF-8 text of at most ClipboardCapacity() bytes to the terminal's clipboard.
  virtual void SetClipboard(const std::string& utf8) = 0;
};

}  // namespace forms

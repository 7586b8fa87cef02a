#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "forms/core/grid.h"
#include "forms/core/input.h"

namespace forms {

// What the forms core needs of a screen: its size, a place to show the composed grid,
// a source of input and the terminal's clipboard.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Shows the grid; writes only the cells that differ from what was shown last.
  virtual void Present(const Grid& grid) = 0;
  // Waits for the next input. nullopt means no input will ever come again.
  virtual std::optional<InputEvent> NextInput() = 0;
  // The most UTF-8 bytes the terminal's clipboard takes in one go (terminals drop larger
  // ones silently); 0 when the terminal has no clipboard at all.
  virtual size_t ClipboardCapacity() const = 0;
  // Hands UTF-8 text of at most ClipboardCapacity() bytes to the terminal's clipboard.
  virtual void SetClipboard(const std::string& utf8) = 0;
};

}  // namespace forms

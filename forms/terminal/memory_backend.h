#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "forms/core/backend.h"

namespace forms {

// A screen in memory for tests: input is queued by the test, output lands in a grid exactly
// as written (runs, clears and scrolls alike).
class MemoryBackend final : public Backend {
 public:
  MemoryBackend(int width = 80, int height = 25) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool TakeScreenLost() override;
  bool Clear(int bg, Cell& cleared) override;
  bool ScrollRows(int top, int bottom, int n, int bg, Cell& vacated) override;
  void WriteRun(int x, int y, const Cell* cells, int count) override;
  void EndFrame() override { ++frames_; }
  std::optional<InputEvent> NextInput() override;
  size_t ClipboardCapacity() const override { return clipboardCapacity; }
  void SetClipboard(const std::string& utf8) override { terminalClipboard_.push_back(utf8); }

  // What ClipboardCapacity reports (tests shrink it).
  size_t clipboardCapacity = static_cast<size_t>(-1);

  // Queues input; each event is stamped one second after the one before unless it has a time.
  void Push(InputEvent ev);
  void Key(int keyCode, int charCode = 0, int shift = 0);
  void Char(char c);  // a key that types c (letters give their capital as key code)
  void Text(const std::string& s);
  void Click(int x, int y, int buttonBits = button::Left);  // press and release
  // Two left clicks on one cell 50 ms apart (well within the double-click time).
  void DoubleClick(int x, int y);
  void Resize(int width, int height);

  // Called when the queue is empty and input is asked for; it may queue more.
  std::function<void()> onIdle;

  const Grid& Screen() const { return screen_; }
  // Frames presented so far (one key press should cost one).
  int Frames() const { return frames_; }
  const std::vector<std::string>& TerminalClipboard() const { return terminalClipboard_; }

 private:
  int width_, height_;
  int64_t clock_ = 0;
  int frames_ = 0;
  Grid screen_;
  std::deque<InputEvent> queue_;
  std::vector<std::string> terminalClipboard_;
};

}  // namespace forms

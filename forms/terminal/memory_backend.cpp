#include "forms/terminal/memory_backend.h"

namespace forms {

std::optional<InputEvent> MemoryBackend::NextInput() {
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
  if (ev.timeMs == 0) ev.timeMs = (clock_ += 1000);
  clock_ = ev.timeMs;
  queue_.push_back(ev);
}

void MemoryBackend::Key(int keyCode, int charCode, int shiftBits) {
  InputEvent ev;
  ev.kind = InputKind::Key;
  ev.keyCode = keyCode;
  ev.charCode = charCode;
  ev.shift = shiftBits;
  Push(ev);
}

void MemoryBackend::Char(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  int code = (u >= 'a' && u <= 'z') ? u - 32 : u;
  Key(code, u, (u >= 'A' && u <= 'Z') ? shift::Shift : 0);
}

void MemoryBackend::Text(const std::string& s) {
  for (char c : s) Char(c);
}

void MemoryBackend::Click(int x, int y, int buttonBits) {
  InputEvent ev;
  ev.kind = InputKind::MouseDown;
  ev.button = buttonBits;
  ev.x = x;
  ev.y = y;
  Push(ev);
  ev.kind = InputKind::MouseUp;
  ev.timeMs = 0;
  Push(ev);
}

void MemoryBackend::Resize(int width, int height) {
  InputEvent ev;
  ev.kind = InputKind::Resize;
  ev.x = width;
  ev.y = height;
  Push(ev);
}

}  // namespace forms

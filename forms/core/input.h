#pragma once
#include <array>
#include <cstdint>

namespace forms {

// Classic PC key codes, as KeyUp reports them. Letters are their capitals, digits their ASCII
// codes.
namespace key {
constexpr int Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Space = 32;
constexpr int PageUp = 33, PageDown = 34, End = 35, Home = 36;
constexpr int Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
constexpr int F1 = 112;  // F1..F12 are 112..123
}  // namespace key

// Shift-state bits.
namespace shift {
constexpr int Shift = 1, Ctrl = 2, Alt = 4;
}

// Mouse buttons.
namespace button {
constexpr int Left = 1, Right = 2, Middle = 4;
}

enum class InputKind { Key, MouseDown, MouseUp, MouseMove, WheelUp, WheelDown, Resize };

// One input from a backend, already in the forms service's terms.
struct InputEvent {
  InputKind kind = InputKind::Key;
  int keyCode = 0;     // key::..., for Key
  int charCode = 0;    // the character byte the key gives (0..255), or 0 when it gives none
  int shift = 0;       // shift::... bits
  int button = 0;      // button::..., for mouse events
  int x = 0, y = 0;    // screen cell for mouse events; new size for Resize
  int64_t timeMs = 0;  // when it happened (double-click detection)

  // A key; charCode is the character byte it types, 0 for none.
  static InputEvent Key(int keyCode, int charCode = 0, int shiftBits = 0) {
    InputEvent ev;
    ev.keyCode = keyCode;
    ev.charCode = charCode;
    ev.shift = shiftBits;
    return ev;
  }
  // The key that types byte c: a letter has its capital as key code, and a capital has Shift.
  static InputEvent Char(char c) {
    const auto u = static_cast<unsigned char>(c);
    return Key((u >= 'a' && u <= 'z') ? u - 32 : u, u, (u >= 'A' && u <= 'Z') ? shift::Shift : 0);
  }
  static InputEvent Mouse(InputKind kind, int buttonBits, int x, int y, int shiftBits = 0) {
    InputEvent ev;
    ev.kind = kind;
    ev.button = buttonBits;
    ev.x = x;
    ev.y = y;
    ev.shift = shiftBits;
    return ev;
  }
  static InputEvent Press(int x, int y, int buttonBits = button::Left, int shiftBits = 0) {
    return Mouse(InputKind::MouseDown, buttonBits, x, y, shiftBits);
  }
  static InputEvent Release(int x, int y, int buttonBits = button::Left, int shiftBits = 0) {
    return Mouse(InputKind::MouseUp, buttonBits, x, y, shiftBits);
  }
  // The pointer moved with buttonBits held.
  static InputEvent Move(int x, int y, int buttonBits = button::Left, int shiftBits = 0) {
    return Mouse(InputKind::MouseMove, buttonBits, x, y, shiftBits);
  }
  // A press and its release on one cell.
  static std::array<InputEvent, 2> Click(int x, int y, int buttonBits = button::Left) {
    return {Press(x, y, buttonBits), Release(x, y, buttonBits)};
  }
  static InputEvent Resize(int width, int height) {
    InputEvent ev;
    ev.kind = InputKind::Resize;
    ev.x = width;
    ev.y = height;
    return ev;
  }
  // The same event, stamped as happening at timeMs.
  InputEvent At(int64_t ms) const {
    InputEvent ev = *this;
    ev.timeMs = ms;
    return ev;
  }
  bool operator==(const InputEvent&) const = default;
};

}  // namespace forms

#include "forms/terminal/key_decoder.h"

#include <algorithm>

#include "forms/core/code_page.h"
#include "forms/terminal/typed_key.h"

namespace forms {
namespace {

constexpr char kEsc = '\033';
// Longer than any key sequence or report; a runaway sequence is dropped at this length.
constexpr size_t kMaxSequence = 64;

// xterm's modifier parameter m stands for the bits of m - 1: 1 Shift, 2 Alt, 4 Ctrl, 8 Meta.
// Returns -1 for a value no terminal sends.
int ShiftFromModifier(int m) {
  if (m < 1 || m > 16) return -1;
  int bits = m - 1, s = 0;
  if (bits & 1) s |= shift::Shift;
  if (bits & (2 | 8)) s |= shift::Alt;
  if (bits & 4) s |= shift::Ctrl;
  return s;
}

InputEvent FunctionKey(int keyCode, int shiftBits) {
  return InputEvent::Key(keyCode, 0, shiftBits);
}

// terminfo numbers function keys in banks of twelve: F13..F24 are Shift+F1..F12, then Ctrl,
// Ctrl+Shift, Alt and Alt+Shift.
InputEvent NumberedFunctionKey(int n) {
  static constexpr int kBank[6] = {0,           shift::Shift,
                                   shift::Ctrl, shift::Ctrl | shift::Shift,
                                   shift::Alt,  shift::Alt | shift::Shift};
  return FunctionKey(key::F1 + (n - 1) % 12, kBank[std::min((n - 1) / 12, 5)]);
}

// Keys whose terminfo names come with a modifier number (kUP5 is Ctrl+Up); the bare name
// is the shifted key.
struct ModifiedName {
  const char* name;
  int keyCode;
};
constexpr ModifiedName kModifiedNames[] = {
    {"kUP", key::Up},     {"kDN", key::Down},   {"kLFT", key::Left},   {"kRIT", key::Right},
    {"kHOM", key::Home},  {"kEND", key::End},   {"kPRV", key::PageUp}, {"kNXT", key::PageDown},
    {"kIC", key::Insert}, {"kDC", key::Delete},
};

struct PlainName {
  const char* name;
  InputEvent event;
};
const PlainName kPlainNames[] = {
    {"kcuu1", FunctionKey(key::Up, 0)},
    {"kcud1", FunctionKey(key::Down, 0)},
    {"kcub1", FunctionKey(key::Left, 0)},
    {"kcuf1", FunctionKey(key::Right, 0)},
    {"khome", FunctionKey(key::Home, 0)},
    {"kend", FunctionKey(key::End, 0)},
    {"kpp", FunctionKey(key::PageUp, 0)},
    {"knp", FunctionKey(key::PageDown, 0)},
    {"kich1", FunctionKey(key::Insert, 0)},
    {"kdch1", FunctionKey(key::Delete, 0)},
    {"kcbt", InputEvent::Key(key::Tab, key::Tab, shift::Shift)},
    {"kent", InputEvent::Key(key::Enter, key::Enter)},
    {"kri", FunctionKey(key::Up, shift::Shift)},
    {"kind", FunctionKey(key::Down, shift::Shift)},
};

// A key that may carry modifiers; Ctrl and Alt take away the character it types.
InputEvent WithModifiers(InputEvent ev, int shiftBits) {
  ev.shift |= shiftBits;
  if (shiftBits & (shift::Ctrl | shift::Alt)) ev.charCode = 0;
  return ev;
}

// The key of CSI n ~ (vt220 numbering; F13..F20 as terminfo's Shift+F1..F8).
std::optional<InputEvent> TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return FunctionKey(key::Home, 0);
    case 2:
      return FunctionKey(key::Insert, 0);
    case 3:
      return FunctionKey(key::Delete, 0);
    case 4:
    case 8:
      return FunctionKey(key::End, 0);
    case 5:
      return FunctionKey(key::PageUp, 0);
    case 6:
      return FunctionKey(key::PageDown, 0);
    default:
      break;
  }
  static constexpr int kFunctionCodes[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21,
                                           23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 20; ++i)
    if (kFunctionCodes[i] == n) return NumberedFunctionKey(i + 1);
  return std::nullopt;
}

// The key of a CSI or SS3 sequence ending in a letter (cursor keys, Home, End, F1..F4).
std::optional<InputEvent> LetterKey(char final) {
  switch (final) {
    case 'A':
      return FunctionKey(key::Up, 0);
    case 'B':
      return FunctionKey(key::Down, 0);
    case 'C':
      return FunctionKey(key::Right, 0);
    case 'D':
      return FunctionKey(key::Left, 0);
    case 'H':
      return FunctionKey(key::Home, 0);
    case 'F':
      return FunctionKey(key::End, 0);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKey(key::F1 + (final - 'P'), 0);
    default:
      return std::nullopt;
  }
}

// What the keypad sends in application mode (SS3 and a letter): Enter, or the character.
std::optional<InputEvent> KeypadKey(char final) {
  if (final == 'M') return InputEvent::Key(key::Enter, key::Enter);
  if (final == 'I') return InputEvent::Key(key::Tab, key::Tab);
  if (final >= 'p' && final <= 'y') return TypedKey(U'0' + (final - 'p'), false);
  static constexpr std::string_view kFinals = "jklmnoX", kChars = "*+,-./=";
  size_t i = kFinals.find(final);
  if (i != std::string_view::npos) return TypedKey(static_cast<char32_t>(kChars[i]), false);
  return std::nullopt;
}

// A key reported as its character code with modifiers (CSI 27;m;c~ and CSI c;m u).
std::optional<InputEvent> CodedKey(int code, int shiftBits) {
  if (code <= 0 || code > 0x10FFFF || shiftBits < 0) return std::nullopt;
  char32_t ch = static_cast<char32_t>(code);
  if ((shiftBits & shift::Ctrl) && ((ch >= U'@' && ch <= U'_') || (ch >= U'a' && ch <= U'z')))
    ch &= 0x1F;
  InputEvent ev = TypedKey(ch, false);
  if (ev.keyCode == 0) return std::nullopt;
  return WithModifiers(ev, shiftBits & ~(ch < 0x20 ? shift::Ctrl : 0));
}

bool IsContinuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

}  // namespace

KeyDecoder::KeyDecoder(const Terminfo& entry) {
  auto add = [&](const std::string& name, const InputEvent& ev) {
    const std::string& s = entry.Get(name);
    if (s.size() < 2 || s[0] != kEsc) return;  // single bytes are read as typed characters
    for (auto& known : table_)
      if (known.first == s) return;
    table_.emplace_back(s, ev);
  };
  for (const auto& p : kPlainNames) add(p.name, p.event);
  for (int n = 1; n <= 63; ++n) add("kf" + std::to_string(n), NumberedFunctionKey(n));
  for (const auto& k : kModifiedNames) {
    add(k.name, FunctionKey(k.keyCode, shift::Shift));
    for (int m = 3; m <= 8; ++m)
      add(k.name + std::to_string(m), FunctionKey(k.keyCode, ShiftFromModifier(m)));
  }
}

void KeyDecoder::Feed(std::string_view bytes) {
  held_.append(bytes);
  Process(false);
}

void KeyDecoder::Flush() {
  Process(true);
  skip_ = Skip::None;  // what comes after a pause is new input
}

// A sequence longer than any key or report: dropped, with whatever of it is still to come,
// however the bytes are split into reads.
size_t KeyDecoder::SkipOverlong(Skip kind, size_t used) {
  skip_ = kind;
  return used;
}

std::optional<InputEvent> KeyDecoder::Next() {
  if (events_.empty()) return std::nullopt;
  InputEvent ev = events_.front();
  events_.pop_front();
  return ev;
}

void KeyDecoder::Process(bool flushing) {
  size_t pos = 0;
  while (pos < held_.size()) {
    size_t used = DecodeAt(std::string_view(held_).substr(pos), flushing);
    if (used == 0) break;  // the rest of a sequence is still to come
    pos += used;
  }
  held_.erase(0, pos);
}

// Decodes the input at the front of s; returns the bytes it used, 0 when it needs more
// (never while flushing).
size_t KeyDecoder::DecodeAt(std::string_view s, bool flushing) {
  unsigned char b = static_cast<unsigned char>(s[0]);
  if (skip_ == Skip::String) {  // the rest of an overlong control string, up to its end
    if (b == '\a') {
      skip_ = Skip::None;
      return 1;
    }
    if (b != kEsc) return 1;
    if (s.size() == 1 && !flushing) return 0;
    skip_ = Skip::None;
    if (s.size() > 1 && s[1] == '\\') return 2;  // any other Esc is read afresh
  }
  if (skip_ != Skip::None) {
    // The rest of an overlong sequence: its bytes and its final byte are dropped; any other
    // byte ends it and is read afresh.
    const bool more =
        skip_ == Skip::Csi ? b >= 0x20 && b <= 0x3F : (b >= '0' && b <= '9') || b == ';';
    if (more) return 1;
    skip_ = Skip::None;
    if (b >= 0x40 && b <= 0x7E) return 1;
  }
  if (b == kEsc) return DecodeEscape(s, flushing);
  if (b < 0x80) {
    Emit(TypedKey(b, false));
    return 1;
  }
  return DecodeUtf8(s, flushing, false);
}

size_t KeyDecoder::DecodeUtf8(std::string_view s, bool flushing, bool alt) {
  unsigned char b = static_cast<unsigned char>(s[0]);
  size_t need = b >= 0xC2 && b <= 0xDF   ? 2
                : b >= 0xE0 && b <= 0xEF ? 3
                : b >= 0xF0 && b <= 0xF4 ? 4
                                         : 0;
  if (need == 0) return 1;  // not a lead byte: dropped
  // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
  unsigned char lo = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
  unsigned char hi = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
  char32_t ch = b & (0x7F >> need);
  for (size_t i = 1; i < need; ++i) {
    if (i >= s.size()) return flushing ? 1 : 0;
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (!IsContinuation(c) || (i == 1 && (c < lo || c > hi))) return 1;
    ch = ch << 6 | (c & 0x3F);
  }
  // C1 controls type nothing, and neither does a character the code page has no byte for.
  if (ch >= 0x80 && (ch <= 0x9F || GlyphByte(ch) < 0)) return need;
  Emit(TypedKey(ch, alt));
  return need;
}

size_t KeyDecoder::DecodeEscape(std::string_view s, bool flushing) {
  if (s.size() == 1) {
    if (!flushing) return 0;
    Emit(TypedKey(U'\033', false));
    return 1;
  }
  // Mouse reports first: their bytes must never be read as keys.
  if (s[1] == '[' && s.size() >= 3 && s[2] == 'M') return DecodeX10(s, flushing);
  if (s[1] == '[' && s.size() >= 3 && s[2] == '<') return DecodeSgrMouse(s, flushing);
  size_t best = 0;
  const InputEvent* found = nullptr;
  bool longerPossible = false;
  for (const auto& [sequence, ev] : table_) {
    if (s.size() < sequence.size()) {
      if (sequence.compare(0, s.size(), s) == 0) longerPossible = true;
    } else if (s.compare(0, sequence.size(), sequence) == 0 && sequence.size() > best) {
      best = sequence.size();
      found = &ev;
    }
  }
  if (longerPossible && !flushing) return 0;
  if (found) {
    Emit(*found);
    return best;
  }
  if (s[1] == ']' || s[1] == 'P' || s[1] == '_' || s[1] == '^' || s[1] == 'X')
    return DecodeString(s, flushing);
  if (s[1] == '[') return DecodeCsi(s, flushing);
  if (s[1] == 'O') return DecodeSs3(s, flushing);
  if (s[1] == kEsc) return DecodeAltPrefixed(s, flushing);
  // Esc and a character typed at once: the character with Alt.
  unsigned char c = static_cast<unsigned char>(s[1]);
  if (c < 0x80) {
    Emit(TypedKey(c, true));
    return 2;
  }
  size_t used = DecodeUtf8(s.substr(1), flushing, true);
  return used == 0 ? 0 : 1 + used;
}

// Esc before a key sequence is that key with Alt; Esc before anything else is the Esc key.
size_t KeyDecoder::DecodeAltPrefixed(std::string_view s, bool flushing) {
  if (s.size() == 2 && !flushing) return 0;
  if (s.size() == 2 || (s[2] != '[' && s[2] != 'O')) {
    Emit(TypedKey(U'\033', false));
    return 1;
  }
  size_t before = events_.size();
  size_t used = DecodeEscape(s.substr(1), flushing);
  if (used == 0) return 0;
  for (size_t i = before; i < events_.size(); ++i)
    if (events_[i].kind == InputKind::Key) events_[i] = WithModifiers(events_[i], shift::Alt);
  return 1 + used;
}

// A control string (OSC, DCS, APC, PM, SOS), as terminals send in reply to queries: dropped
// whole, up to its BEL or ST (Esc \\); an Esc inside ends it and is read afresh. The same two
// bytes are also Alt and a key typed: when nothing follows in time, or what follows never ends
// as a string does, they are that key and the rest is read as typed.
size_t KeyDecoder::DecodeString(std::string_view s, bool flushing) {
  constexpr size_t kMostString = 4096;
  for (size_t i = 2; i < s.size(); ++i) {
    if (s[i] == '\a') return i + 1;
    if (s[i] == kEsc) {
      if (i + 1 < s.size()) return s[i + 1] == '\\' ? i + 2 : i;
      if (!flushing) return 0;
      break;
    }
    if (i >= kMostString) return SkipOverlong(Skip::String, i);
  }
  if (!flushing) return 0;
  Emit(TypedKey(static_cast<unsigned char>(s[1]), true));
  return 2;
}

size_t KeyDecoder::DecodeCsi(std::string_view s, bool flushing) {
  size_t i = 2;
  if (s.size() > 2 && s[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
    if (s.size() < 4) return flushing ? s.size() : 0;
    if (s[3] >= 'A' && s[3] <= 'E') Emit(NumberedFunctionKey(s[3] - 'A' + 1));
    return s[3] >= 0x40 && s[3] <= 0x7E ? 4 : 3;
  }
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;  // parameter bytes
  size_t parametersEnd = i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;  // intermediate bytes
  if (i >= kMaxSequence) return SkipOverlong(Skip::Csi, i);
  if (i >= s.size()) {
    if (!flushing) return 0;
    if (s.size() == 2) {
      Emit(TypedKey(U'[', true));
      return 2;
    }
    return s.size();  // cut off: dropped whole
  }
  unsigned char final = static_cast<unsigned char>(s[i]);
  if (final < 0x40 || final > 0x7E) return i;  // malformed: the odd byte is read afresh
  if (parametersEnd == i) InterpretCsi(s.substr(2, parametersEnd - 2), static_cast<char>(final));
  return i + 1;
}

void KeyDecoder::InterpretCsi(std::string_view parameters, char final) {
  if (!parameters.empty() && parameters[0] >= '<') return;  // private sequences: not keys
  std::vector<int> p;
  int value = 0;
  bool any = false, sub = false;
  for (char c : parameters) {
    if (c == ';') {
      p.push_back(any ? value : -1);
      value = 0, any = false, sub = false;
    } else if (c == ':') {
      sub = true;  // sub-parameters say more than a key needs
    } else if (c >= '0' && c <= '9' && !sub) {
      value = std::min(value * 10 + (c - '0'), 100000);
      any = true;
    } else if (c < '0' || c > '9') {
      return;
    }
  }
  p.push_back(any ? value : -1);
  auto param = [&](size_t i, int fallback) { return i < p.size() && p[i] >= 0 ? p[i] : fallback; };
  int shiftBits = ShiftFromModifier(param(1, 1));
  if (p.size() > 3 || shiftBits < 0) return;
  std::optional<InputEvent> ev;
  if (final == '~') {
    if (param(0, 0) == 27 && p.size() == 3) {
      ev = CodedKey(param(2, 0), shiftBits);
      shiftBits = 0;
    } else if (p.size() <= 2) {
      ev = TildeKey(param(0, 0));
    }
  } else if (final == 'u' && p.size() <= 2) {
    ev = CodedKey(param(0, 0), shiftBits);
    shiftBits = 0;
  } else if (final == 'Z' && p.size() <= 2) {
    ev = InputEvent::Key(key::Tab, key::Tab, shift::Shift);
  } else if (p.size() <= 2 && param(0, 1) == 1) {
    ev = LetterKey(final);
  }
  if (ev) Emit(WithModifiers(*ev, shiftBits));
}

size_t KeyDecoder::DecodeSs3(std::string_view s, bool flushing) {
  size_t i = 2;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  if (i >= kMaxSequence) return SkipOverlong(Skip::Ss3, i);
  if (i >= s.size()) {
    if (!flushing) return 0;
    if (s.size() == 2) {
      Emit(TypedKey(U'O', true));
      return 2;
    }
    return s.size();
  }
  unsigned char final = static_cast<unsigned char>(s[i]);
  if (final < 0x40 || final > 0x7E) return i;
  // Old xterms put the modifier between SS3 and the letter: ESC O 2 P is Shift+F1.
  int modifier = 1;
  size_t lastStart = s.find_last_of(';', i);
  lastStart = lastStart == std::string_view::npos || lastStart < 2 ? 2 : lastStart + 1;
  if (lastStart < i) {
    modifier = 0;
    for (size_t k = lastStart; k < i; ++k) modifier = std::min(modifier * 10 + (s[k] - '0'), 1000);
  }
  int shiftBits = ShiftFromModifier(modifier);
  if (shiftBits < 0) return i + 1;
  if (auto ev = LetterKey(static_cast<char>(final))) {
    Emit(WithModifiers(*ev, shiftBits));
  } else if (auto pad = KeypadKey(static_cast<char>(final))) {
    Emit(WithModifiers(*pad, shiftBits));
  }
  return i + 1;
}

// ESC [ M and three bytes: button + 32, column + 33, row + 33.
size_t KeyDecoder::DecodeX10(std::string_view s, bool flushing) {
  if (s.size() < 6) return flushing ? s.size() : 0;
  int code = static_cast<unsigned char>(s[3]) - 32;
  int x = static_cast<unsigned char>(s[4]) - 33, y = static_cast<unsigned char>(s[5]) - 33;
  if (code >= 0 && x >= 0 && y >= 0) Mouse(code, x, y, (code & 3) == 3 && !(code & (32 | 64)));
  return 6;
}

// ESC [ < button ; column ; row, then M for a press or m for a release (1-based).
size_t KeyDecoder::DecodeSgrMouse(std::string_view s, bool flushing) {
  size_t i = 3;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  if (i >= kMaxSequence) return SkipOverlong(Skip::Csi, i);
  if (i >= s.size()) return flushing ? s.size() : 0;
  char final = s[i];
  if (final < 0x40 || final > 0x7E) return i;
  int v[3] = {0, 0, 0}, n = 0;
  bool ok = true;
  for (size_t k = 3; k < i && ok; ++k) {
    if (s[k] == ';') {
      ok = ++n < 3;
    } else if (s[k] >= '0' && s[k] <= '9') {
      v[n] = std::min(v[n] * 10 + (s[k] - '0'), 100000);
    } else {
      ok = false;
    }
  }
  if (ok && n == 2 && (final == 'M' || final == 'm') && v[1] >= 1 && v[2] >= 1)
    Mouse(v[0], v[1] - 1, v[2] - 1, final == 'm');
  return i + 1;
}

// One report in xterm's button code: low bits the button (3 none), 4 Shift, 8 Alt, 16 Ctrl,
// 32 motion, 64 wheel, 128 the extra buttons.
void KeyDecoder::Mouse(int code, int x, int y, bool release) {
  int shiftBits =
      (code & 4 ? shift::Shift : 0) | (code & 8 ? shift::Alt : 0) | (code & 16 ? shift::Ctrl : 0);
  if (code & 128) return;
  static constexpr int kButton[4] = {button::Left, button::Middle, button::Right, 0};
  int low = code & 3;
  if (code & 64) {
    if (!release && low < 2)
      Emit(InputEvent::Mouse(low == 0 ? InputKind::WheelUp : InputKind::WheelDown, 0, x, y,
                             shiftBits));
    return;
  }
  if (code & 32) {
    // Drag reports of some terminals name no button: the held ones are meant.
    int buttons = kButton[low] ? kButton[low] : heldButtons_;
    Emit(InputEvent::Mouse(InputKind::MouseMove, buttons, x, y, shiftBits));
    return;
  }
  if (release) {
    int buttons = kButton[low] ? kButton[low] : heldButtons_;
    if (buttons == 0) buttons = button::Left;
    for (int b : {button::Left, button::Middle, button::Right})
      if (buttons & b) Emit(InputEvent::Mouse(InputKind::MouseUp, b, x, y, shiftBits));
    heldButtons_ &= ~buttons;
    return;
  }
  heldButtons_ |= kButton[low];
  Emit(InputEvent::Mouse(InputKind::MouseDown, kButton[low], x, y, shiftBits));
}

std::vector<InputEvent> DecodeKeys(const Terminfo& entry, std::string_view bytes) {
  KeyDecoder decoder(entry);
  decoder.Feed(bytes);
  decoder.Flush();
  std::vector<InputEvent> out;
  while (auto ev = decoder.Next()) out.push_back(*ev);
  return out;
}

}  // namespace forms

#include "forms/terminal/curses_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <deque>
#include <unordered_map>
#include <vector>

#include "forms/terminal/curses_keys.h"
#include "forms/terminal/curses_osc52.h"
#include "forms/terminal/curses_signals.h"

namespace forms {
namespace {

constexpr char kDragOn[] = "\033[?1002h";
constexpr char kDragOff[] = "\033[?1002l";

int64_t NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void WriteRaw(std::string_view s) {
  while (!s.empty()) {
    ssize_t k = write(STDOUT_FILENO, s.data(), s.size());
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return;
    s.remove_prefix(static_cast<size_t>(k));
  }
}

// A terminfo string capability, or "" when the terminal lacks it (tigetstr returns -1 for
// names that are not string capabilities, and tparm on those crashes).
std::string Capability(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// What a function key means in the forms service's terms.
struct KeyMeaning {
  int keyCode = 0;
  int shift = 0;
  int charCode = 0;
};

struct NamedKey {
  int code;
  KeyMeaning meaning;
};

// Keys curses names itself.
const NamedKey kCursesKeys[] = {
    {KEY_UP, {key::Up}},
    {KEY_DOWN, {key::Down}},
    {KEY_LEFT, {key::Left}},
    {KEY_RIGHT, {key::Right}},
    {KEY_HOME, {key::Home}},
    {KEY_END, {key::End}},
    {KEY_PPAGE, {key::PageUp}},
    {KEY_NPAGE, {key::PageDown}},
    {KEY_IC, {key::Insert}},
    {KEY_DC, {key::Delete}},
    {KEY_SR, {key::Up, shift::Shift}},
    {KEY_SF, {key::Down, shift::Shift}},
    {KEY_SLEFT, {key::Left, shift::Shift}},
    {KEY_SRIGHT, {key::Right, shift::Shift}},
    {KEY_SHOME, {key::Home, shift::Shift}},
    {KEY_SEND, {key::End, shift::Shift}},
    {KEY_SPREVIOUS, {key::PageUp, shift::Shift}},
    {KEY_SNEXT, {key::PageDown, shift::Shift}},
    {KEY_SIC, {key::Insert, shift::Shift}},
    {KEY_SDC, {key::Delete, shift::Shift}},
    {KEY_BTAB, {key::Tab, shift::Shift, key::Tab}},
    {KEY_BACKSPACE, {key::Backspace, 0, key::Backspace}},
    {KEY_ENTER, {key::Enter, 0, key::Enter}},
};

// Sequences terminals send that some terminfo entries leave out (tmux's Home under
// TERM=xterm-256color, the cursor keys before keypad mode is back after a suspend).
const std::pair<const char*, int> kPlainSequences[] = {
    {"\033[1~", KEY_HOME},  {"\033[4~", KEY_END},   {"\033[7~", KEY_HOME}, {"\033[8~", KEY_END},
    {"\033[H", KEY_HOME},   {"\033[F", KEY_END},    {"\033OH", KEY_HOME},  {"\033OF", KEY_END},
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT},
    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE}, {"\033[2~", KEY_IC},   {"\033[3~", KEY_DC},
};

// Keys that xterm-style terminals send with modifiers as CSI 1;m X or CSI n;m ~; terminfo
// knows them as extended capabilities (kHOM5 is Ctrl+Home) with codes assigned at run time.
struct ModifiableKey {
  const char* capability;
  const char* csi;  // the final letter, or "n~"
  int keyCode;
};
const ModifiableKey kModifiableKeys[] = {
    {"kUP", "A", key::Up},       {"kDN", "B", key::Down},       {"kRIT", "C", key::Right},
    {"kLFT", "D", key::Left},    {"kHOM", "H", key::Home},      {"kEND", "F", key::End},
    {"kPRV", "5~", key::PageUp}, {"kNXT", "6~", key::PageDown}, {"kIC", "2~", key::Insert},
    {"kDC", "3~", key::Delete},
};

// The xterm modifier parameter m stands for the bits of m - 1: 1 Shift, 2 Alt, 4 Ctrl.
int ShiftFromModifier(int m) {
  int bits = m - 1, s = 0;
  if (bits & 1) s |= shift::Shift;
  if (bits & 2) s |= shift::Alt;
  if (bits & 4) s |= shift::Ctrl;
  return s;
}

// Classic PC colour number to curses colour: blue and red trade places, brightness stays.
int CursesColour(int pc) {
  static constexpr int kBase[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return kBase[pc & 7] | (pc & 8);
}

// Anything that is not a single-width visible character is shown as U+FFFD, so no cell can
// ever reach the terminal as a control byte.
wchar_t SafeGlyph(char32_t ch) {
  if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch > 0x10FFFF) return L'\uFFFD';
  wchar_t w = static_cast<wchar_t>(ch);
  return wcwidth(w) == 1 ? w : L'\uFFFD';
}

// The one terminal: curses keeps a single global screen, and the signal handlers need it too.
class CursesBackend final : public Backend {
 public:
  CursesBackend();
  ~CursesBackend() override;
  int Width() const override { return COLS; }
  int Height() const override { return LINES; }
  void Present(const Grid& grid) override;
  std::optional<InputEvent> NextInput() override;
  size_t ClipboardCapacity() const override { return hasClipboard_ ? kMaxOsc52Text : 0; }
  void SetClipboard(const std::string& utf8) override;

  // Called from the suspend handler after the process is continued.
  void Resumed();

 private:
  void BindKeys();
  void Bind(const char* sequence, KeyMeaning meaning);
  cchar_t ToCursesCell(const Cell& c);
  short PairFor(int fg, int bg);
  void ReadAfterEscape();
  void QueueFunctionKey(int code, int extraShift);
  void QueueMouse();
  void QueueKey(InputEvent ev);
  void QueueMouseEvent(InputKind kind, const MEVENT& me, int buttonBits, int shiftBits);

  bool sixteenColours_ = false;
  std::array<short, 256> pairs_;
  short nextPair_ = 1;
  std::unordered_map<int, KeyMeaning> keys_;
  int nextOwnKeyCode_ = 4096;
  Grid shown_;
  std::vector<cchar_t> run_;
  std::deque<InputEvent> pending_;
  int heldButtons_ = 0;
  int failedReads_ = 0;
  bool hasClipboard_ = false;
};

SCREEN* gScreen = nullptr;
CursesBackend* gBackend = nullptr;
termios gSavedTermios;

CursesBackend::CursesBackend() {
  pairs_.fill(-1);
  cbreak();  // keeps ISIG: Ctrl+C and Ctrl+Z still raise their signals
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  leaveok(stdscr, TRUE);
  typeahead(-1);
  set_escdelay(25);
  curs_set(0);
  if (has_colors()) {
    start_color();
    sixteenColours_ = COLORS >= 16;
  }
  mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
  mouseinterval(0);
  BindKeys();
  hasClipboard_ = !Capability("Ms").empty();
  refresh();  // flushes curses' mouse mode first: setting it again would switch off drag reports
  WriteRaw(kDragOn);
}

CursesBackend::~CursesBackend() {
  CloseTerminal();
}

void CursesBackend::Bind(const char* sequence, KeyMeaning meaning) {
  int code = key_defined(sequence);
  if (code == 0) {
    code = nextOwnKeyCode_++;
    if (define_key(sequence, code) != OK) return;
  }
  if (code > 0) keys_.emplace(code, meaning);
}

void CursesBackend::BindKeys() {
  for (const auto& k : kCursesKeys) keys_.emplace(k.code, k.meaning);
  // terminfo numbers Shift+F1..F12 as F13..F24 and Ctrl+F1..F12 as F25..F36.
  static constexpr int kShiftOfBank[3] = {0, shift::Shift, shift::Ctrl};
  for (int n = 1; n <= 36; ++n)
    keys_.emplace(KEY_F(n), KeyMeaning{key::F1 + (n - 1) % 12, kShiftOfBank[(n - 1) / 12]});
  for (const auto& [sequence, code] : kPlainSequences)
    if (key_defined(sequence) == 0) define_key(sequence, code);
  for (const auto& k : kModifiableKeys) {
    for (int m = 2; m <= 8; ++m) {
      KeyMeaning meaning{k.keyCode, ShiftFromModifier(m)};
      std::string name = k.capability + std::to_string(m);
      std::string fromTerminfo = Capability(name.c_str());
      if (!fromTerminfo.empty()) {
        int code = key_defined(fromTerminfo.c_str());
        if (code > 0) keys_.emplace(code, meaning);
      }
      std::string csi = k.csi[1] == '~'
                            ? std::string("\033[") + k.csi[0] + ";" + std::to_string(m) + "~"
                            : "\033[1;" + std::to_string(m) + k.csi;
      Bind(csi.c_str(), meaning);
    }
  }
}

short CursesBackend::PairFor(int fg, int bg) {
  int key = fg * 16 + bg;
  if (pairs_[key] >= 0) return pairs_[key];
  short pair = 0;  // pair 0 is white on black, the default colours
  if (!(fg == COLOR_WHITE && bg == COLOR_BLACK) && nextPair_ < COLOR_PAIRS &&
      init_pair(nextPair_, static_cast<short>(fg), static_cast<short>(bg)) == OK)
    pair = nextPair_++;
  pairs_[key] = pair;
  return pair;
}

cchar_t CursesBackend::ToCursesCell(const Cell& c) {
  wchar_t text[2] = {SafeGlyph(c.ch), L'\0'};
  attr_t attrs = A_NORMAL;
  short pair = 0;
  if (!has_colors()) {
    if (c.bg != 0) attrs = A_REVERSE;
  } else {
    int fg = CursesColour(c.fg), bg = CursesColour(c.bg);
    if (!sixteenColours_) {
      // Eight colours: a bright foreground becomes bold, a bright background cannot be shown.
      if (fg & 8) attrs |= A_BOLD;
      fg &= 7;
      bg &= 7;
    }
    pair = PairFor(fg, bg);
  }
  cchar_t out;
  setcchar(&out, text, attrs, pair, nullptr);
  return out;
}

void CursesBackend::Present(const Grid& grid) {
  if (gScreen == nullptr) return;
  const int w = COLS, h = LINES;
  const bool all = shown_.Width() != w || shown_.Height() != h;
  if (all) {
    shown_.Resize(w, h);
    clearok(curscr, TRUE);
  }
  const Cell blank;
  auto wanted = [&](int x, int y) -> const Cell& {
    return x < grid.Width() && y < grid.Height() ? grid.At(x, y) : blank;
  };
  for (int y = 0; y < h; ++y) {
    int x = 0;
    while (x < w) {
      if (!all && shown_.At(x, y) == wanted(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      run_.clear();
      for (; x < w && (all || !(shown_.At(x, y) == wanted(x, y))); ++x) {
        shown_.At(x, y) = wanted(x, y);
        run_.push_back(ToCursesCell(shown_.At(x, y)));
      }
      mvadd_wchnstr(y, start, run_.data(), static_cast<int>(run_.size()));
    }
  }
  refresh();
}

void CursesBackend::QueueKey(InputEvent ev) {
  ev.timeMs = NowMs();
  pending_.push_back(ev);
}

void CursesBackend::QueueFunctionKey(int code, int extraShift) {
  if (code == KEY_MOUSE) return QueueMouse();
  if (code == KEY_RESIZE) {
    InputEvent ev;
    ev.kind = InputKind::Resize;
    ev.x = COLS;
    ev.y = LINES;
    return QueueKey(ev);
  }
  auto it = keys_.find(code);
  if (it == keys_.end()) return;  // a key the forms service has no code for
  InputEvent ev;
  ev.keyCode = it->second.keyCode;
  ev.charCode = extraShift ? 0 : it->second.charCode;
  ev.shift = it->second.shift | extraShift;
  QueueKey(ev);
}

void CursesBackend::QueueMouseEvent(InputKind kind, const MEVENT& me, int buttonBits,
                                    int shiftBits) {
  InputEvent ev;
  ev.kind = kind;
  ev.button = buttonBits;
  ev.x = me.x;
  ev.y = me.y;
  ev.shift = shiftBits;
  QueueKey(ev);
}

void CursesBackend::QueueMouse() {
  MEVENT me;
  if (getmouse(&me) != OK) return;
  const mmask_t b = me.bstate;
  int shiftBits = 0;
  if (b & BUTTON_SHIFT) shiftBits |= shift::Shift;
  if (b & BUTTON_CTRL) shiftBits |= shift::Ctrl;
  if (b & BUTTON_ALT) shiftBits |= shift::Alt;
  if (b & BUTTON4_PRESSED) return QueueMouseEvent(InputKind::WheelUp, me, 0, shiftBits);
  if (b & BUTTON5_PRESSED) return QueueMouseEvent(InputKind::WheelDown, me, 0, shiftBits);
  // curses numbers the buttons left, middle, right.
  struct ButtonMasks {
    mmask_t pressed, released, clicked;
    int bit;
  };
  static const ButtonMasks kButtons[] = {
      {BUTTON1_PRESSED, BUTTON1_RELEASED,
       BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED, button::Left},
      {BUTTON2_PRESSED, BUTTON2_RELEASED,
       BUTTON2_CLICKED | BUTTON2_DOUBLE_CLICKED | BUTTON2_TRIPLE_CLICKED, button::Middle},
      {BUTTON3_PRESSED, BUTTON3_RELEASED,
       BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED, button::Right},
  };
  bool any = false;
  for (const auto& m : kButtons) {
    if (b & (m.pressed | m.clicked)) {
      heldButtons_ |= m.bit;
      QueueMouseEvent(InputKind::MouseDown, me, m.bit, shiftBits);
      any = true;
    }
    if (b & (m.released | m.clicked)) {
      heldButtons_ &= ~m.bit;
      QueueMouseEvent(InputKind::MouseUp, me, m.bit, shiftBits);
      any = true;
    }
  }
  // Drag reports carry no button, so the held buttons come from what was pressed before.
  if (!any && (b & REPORT_MOUSE_POSITION))
    QueueMouseEvent(InputKind::MouseMove, me, heldButtons_, shiftBits);
}

// After Esc, a key that is already waiting came with it: Alt held, or Esc typed alone.
void CursesBackend::ReadAfterEscape() {
  nodelay(stdscr, TRUE);
  wint_t wc = 0;
  int r = get_wch(&wc);
  nodelay(stdscr, FALSE);
  if (r == OK) return QueueKey(TypedKey(static_cast<char32_t>(wc), true));
  if (r == KEY_CODE_YES && keys_.count(static_cast<int>(wc)))
    return QueueFunctionKey(static_cast<int>(wc), shift::Alt);
  QueueKey(TypedKey(U'\033', false));
  if (r == KEY_CODE_YES) QueueFunctionKey(static_cast<int>(wc), 0);
}

std::optional<InputEvent> CursesBackend::NextInput() {
  // A terminal that is gone makes every read fail at once; a live one blocks.
  constexpr int kGone = 32;
  while (pending_.empty()) {
    if (gScreen == nullptr) return std::nullopt;
    wint_t wc = 0;
    int r = get_wch(&wc);
    if (r == ERR) {
      if (++failedReads_ >= kGone) return std::nullopt;
      continue;
    }
    failedReads_ = 0;
    if (r == KEY_CODE_YES)
      QueueFunctionKey(static_cast<int>(wc), 0);
    else if (wc == 27)
      ReadAfterEscape();
    else
      QueueKey(TypedKey(static_cast<char32_t>(wc), false));
  }
  InputEvent ev = pending_.front();
  pending_.pop_front();
  return ev;
}

void CursesBackend::SetClipboard(const std::string& utf8) {
  if (!hasClipboard_ || gScreen == nullptr) return;
  std::string sequence = Osc52Sequence(utf8);
  if (sequence.empty()) return;
  refresh();  // curses' own output first, or the two could interleave
  WriteRaw(sequence);
}

void CursesBackend::Resumed() {
  clearok(curscr, TRUE);
  refresh();
  keypad(stdscr, TRUE);  // sends keypad mode now, not at the next read
  WriteRaw(kDragOn);
}

void Suspend() {
  WriteRaw(kDragOff);
  endwin();
}

void Resume() {
  if (gBackend) gBackend->Resumed();
}

// Everything that leaves full-screen mode, for the signal handlers to write in one go.
std::string TerminalReset() {
  return Capability("sgr0") + "\033[?1000l\033[?1002l\033[?1003l\033[?1006l" + Capability("rmkx") +
         Capability("cnorm") + Capability("rmcup");
}

}  // namespace

std::unique_ptr<Backend> OpenTerminal(std::string& why) {
  if (gScreen != nullptr) {
    why = "the terminal is already open";
    return nullptr;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    why = "standard input and standard output must be a terminal";
    return nullptr;
  }
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) {
    why = std::string("the locale's character set is ") + (codeset ? codeset : "unknown") +
          ", not UTF-8 (set LANG, for example LANG=C.UTF-8)";
    return nullptr;
  }
  if (tcgetattr(STDIN_FILENO, &gSavedTermios) != 0) {
    why = std::string("cannot read the terminal settings: ") + std::strerror(errno);
    return nullptr;
  }
  // Before curses starts, so that it leaves SIGINT, SIGTERM and SIGTSTP to us.
  InstallSignalHandlers(gSavedTermios, SuspendHooks{Suspend, Resume});
  gScreen = newterm(nullptr, stdout, stdin);
  if (gScreen == nullptr) {
    RemoveSignalHandlers();
    const char* term = std::getenv("TERM");
    why = std::string("unknown terminal type \"") + (term ? term : "") + "\"";
    return nullptr;
  }
  set_term(gScreen);
  SetTerminalReset(TerminalReset());
  static bool atExitSet = false;
  if (!atExitSet) atExitSet = std::atexit(CloseTerminal) == 0;
  auto backend = std::make_unique<CursesBackend>();
  gBackend = backend.get();
  return backend;
}

void CloseTerminal() {
  if (gScreen == nullptr) return;
  RemoveSignalHandlers();
  refresh();
  WriteRaw(kDragOff);
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &gSavedTermios);
  delscreen(gScreen);
  gScreen = nullptr;
  gBackend = nullptr;
}

}  // namespace forms

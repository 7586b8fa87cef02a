#include "forms/terminal/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <deque>
#include <utility>

#include "forms/terminal/curses_terminfo.h"
#include "forms/terminal/key_decoder.h"
#include "forms/terminal/osc52.h"
#include "forms/terminal/signals.h"
#include "forms/terminal/terminal_writer.h"

namespace forms {
namespace {

// How long the rest of an escape sequence may take before Esc counts as the Esc key.
constexpr int kEscDelayMs = 25;
// While in the background, how often to look whether the terminal came back without a
// SIGCONT telling so.
constexpr int kAwayPollMs = 500;

int64_t NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool WriteAll(std::string_view s) {
  while (!s.empty()) {
    ssize_t k = write(STDOUT_FILENO, s.data(), s.size());
    if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (k <= 0) return false;
    s.remove_prefix(static_cast<size_t>(k));
  }
  return true;
}

bool InForeground() {
  return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// The program's terminal settings: bytes as they are typed (no line editing, no echo, CR
// not turned into LF), no flow control (Ctrl+S and Ctrl+Q are keys), output unprocessed;
// Ctrl+C, Ctrl+\ and Ctrl+Z still raise their signals.
termios ProgramModes(const termios& saved) {
  termios t = saved;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

class TerminalBackend;
TerminalBackend* gBackend = nullptr;

// The one terminal: it is in the program's modes only while the program is in the
// foreground; elsewhere it is left to the shell untouched, and taken back (with a repaint)
// on every return.
class TerminalBackend final : public Backend {
 public:
  TerminalBackend(const Terminfo& entry, const termios& saved);
  ~TerminalBackend() override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool TakeScreenLost() override { return std::exchange(lost_, false); }
  bool Clear(int bg, Cell& cleared) override { return writer_.Clear(bg, cleared); }
  bool ScrollRows(int top, int bottom, int n, int bg, Cell& vacated) override {
    return writer_.ScrollRows(top, bottom, n, bg, vacated);
  }
  void WriteRun(int x, int y, const Cell* cells, int count) override {
    writer_.WriteRun(x, y, cells, count);
  }
  void EndFrame() override;
  bool BlanksIgnoreForeground() const override { return true; }
  std::optional<InputEvent> NextInput() override;
  size_t ClipboardCapacity() const override { return hasClipboard_ ? kMaxOsc52Text : 0; }
  void SetClipboard(const std::string& utf8) override;

  // Hands the terminal back as it was.
  void Close();

 private:
  void Enter();
  void Leave();
  void MeasureSize();
  void QueueResize();
  void HandleSignals();
  void ReadInput();
  void TakeDecoded();
  void Send(std::string_view bytes);

  Terminfo entry_;
  TerminalWriter writer_;
  KeyDecoder decoder_;
  termios saved_, mine_;
  bool mouse_;
  bool hasClipboard_;
  bool active_ = false;  // the program's modes are on the terminal
  bool lost_ = true;
  bool gone_ = false;
  int width_ = 80, height_ = 24;
  int failedReads_ = 0;
  std::deque<InputEvent> pending_;
};

TerminalBackend::TerminalBackend(const Terminfo& entry, const termios& saved)
    : entry_(entry),
      writer_(entry_),
      decoder_(entry_),
      saved_(saved),
      mine_(ProgramModes(saved)),
      mouse_(writer_.HasMouse()),
      hasClipboard_(entry_.Has("Ms")) {
  writer_.singleWidth = [](char32_t ch) { return wcwidth(static_cast<wchar_t>(ch)) == 1; };
  MeasureSize();
  if (InForeground()) Enter();
}

TerminalBackend::~TerminalBackend() {
  Close();
  if (gBackend == this) {
    RemoveSignalHandlers();
    gBackend = nullptr;
  }
}

void TerminalBackend::Close() {
  Leave();
  gone_ = true;
}

void TerminalBackend::MeasureSize() {
  winsize ws{};
  int w = 0, h = 0;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) w = ws.ws_col, h = ws.ws_row;
  if (w <= 0 || h <= 0) w = entry_.Number("cols", 80), h = entry_.Number("lines", 24);
  width_ = w > 0 ? w : 80;
  height_ = h > 0 ? h : 24;
  writer_.SetSize(width_, height_);
  SetTerminalReset(writer_.LeaveSequence(mouse_));
}

// Puts the terminal into the program's modes; only ever called in the foreground.
void TerminalBackend::Enter() {
  tcsetattr(STDIN_FILENO, TCSADRAIN, &mine_);
  active_ = true;
  SetTerminalActive(true);
  writer_.Forget();
  lost_ = true;
  Send(writer_.EnterSequence(mouse_));
}

void TerminalBackend::Leave() {
  if (!active_) return;
  active_ = false;
  SetTerminalActive(false);
  writer_.TakeOutput();
  if (!InForeground()) return;  // the terminal is someone else's now: leave it alone
  WriteAll(writer_.LeaveSequence(mouse_));
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
}

// Writes only while the program owns the terminal; otherwise the screen is to be redone.
void TerminalBackend::Send(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!active_ || !InForeground()) {
    if (active_) {
      active_ = false;  // taken away without a word: back through Enter when it returns
      SetTerminalActive(false);
    }
    lost_ = true;
    return;
  }
  if (!WriteAll(bytes)) lost_ = true;
}

void TerminalBackend::EndFrame() {
  Send(writer_.TakeOutput());
}

void TerminalBackend::QueueResize() {
  MeasureSize();
  lost_ = true;
  pending_.push_back(InputEvent::Resize(width_, height_).At(NowMs()));
}

void TerminalBackend::HandleSignals() {
  int events = TakeSignalEvents();
  if (events & signal_event::Suspend) {
    Leave();
    StopProcess();
    events |= TakeSignalEvents() | signal_event::Continue;
  }
  if (events & signal_event::Continue) {
    // Every return puts the modes back (a shell may have reset them) and repaints.
    if (InForeground()) {
      active_ = false;
      Enter();
    }
    QueueResize();
  } else if (events & signal_event::Resize) {
    QueueResize();
  }
}

void TerminalBackend::TakeDecoded() {
  while (auto ev = decoder_.Next()) {
    // Reports the program did not ask for are nobody's business.
    if (ev->kind != InputKind::Key && !mouse_) continue;
    pending_.push_back(ev->At(NowMs()));
  }
}

void TerminalBackend::ReadInput() {
  char buf[4096];
  ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
  if (n > 0) {
    failedReads_ = 0;
    decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)));
    TakeDecoded();
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input or an error: a terminal that is gone fails every read at once.
  if (++failedReads_ >= 3) gone_ = true;
}

std::optional<InputEvent> TerminalBackend::NextInput() {
  while (pending_.empty()) {
    HandleSignals();
    if (!pending_.empty()) break;
    if (gone_) return std::nullopt;
    pollfd fds[2] = {{SignalWakeFd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    if (!active_) {
      // In the background nothing is read or written; the terminal is taken back when the
      // program is in the foreground again.
      if (InForeground()) {
        Enter();
        QueueResize();
        continue;
      }
      poll(fds, 1, kAwayPollMs);
      continue;
    }
    int r = poll(fds, 2, decoder_.Pending() ? kEscDelayMs : -1);
    if (r == 0) {
      decoder_.Flush();
      TakeDecoded();
      continue;
    }
    if (r < 0) continue;  // a signal: looked at at the top
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) ReadInput();
  }
  InputEvent ev = pending_.front();
  pending_.pop_front();
  return ev;
}

void TerminalBackend::SetClipboard(const std::string& utf8) {
  if (!hasClipboard_) return;
  std::string sequence = Osc52Sequence(utf8);
  if (sequence.empty()) return;
  EndFrame();  // the screen's own bytes first, or the two could interleave
  Send(sequence);
}

}  // namespace

std::unique_ptr<Backend> OpenTerminal(std::string& why) {
  if (gBackend != nullptr) {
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
  termios saved;
  if (tcgetattr(STDIN_FILENO, &saved) != 0) {
    why = std::string("cannot read the terminal settings: ") + std::strerror(errno);
    return nullptr;
  }
  Terminfo entry;
  if (!LoadTerminfo(entry, why)) return nullptr;
  InstallSignalHandlers(saved);
  auto backend = std::make_unique<TerminalBackend>(entry, saved);
  gBackend = backend.get();
  static bool atExitSet = false;
  if (!atExitSet) atExitSet = std::atexit(CloseTerminal) == 0;
  return backend;
}

void CloseTerminal() {
  if (gBackend == nullptr) return;
  gBackend->Close();
  RemoveSignalHandlers();
  gBackend = nullptr;
}

}  // namespace forms

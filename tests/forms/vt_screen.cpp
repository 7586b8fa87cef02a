/*
 * Keeps an in-memory terminal screen that tests write program output into. Write runs a byte-level
 * state machine that decodes UTF-8, hands control bytes to Control, and collects CSI parameters
 * until a final byte, then dispatches them to Csi. Csi turns SGR sequences over to Sgr, which
 * updates pen_. Print stamps pen_ and a character into the row-major cells_ at the cursor, then
 * applies one of three margin behaviours. The scroll region top_ to bottom_ bounds line feeds,
 * reverse index and CSI S and T. Anything not handled is appended to unknown_ as text.
 */
#include "vt_screen.h"

#include <algorithm>

namespace testing_support {

// Cells start as default Looks, and bottom_ = height makes the scroll region the whole screen.
VtScreen::VtScreen(int width, int height, bool autoMargin, bool deferredWrap, bool eraseInColour)
    : width_(width),
      height_(height),
      autoMargin_(autoMargin),
      deferredWrap_(deferredWrap),
      eraseInColour_(eraseInColour),
      cells_(static_cast<size_t>(width) * height),
      bottom_(height) {}

// With eraseInColour_, erased and scrolled-in cells take the pen's current background but never
// its foreground.
VtScreen::Look VtScreen::Blank() const {
  Look blank;
  if (eraseInColour_) blank.bg = pen_.bg;
  return blank;
}

void VtScreen::Write(std::string_view bytes) {
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    switch (state_) {
      case State::Ground:
        if (utf8Left_ > 0) {
          // A continuation byte adds its low 6 bits. For C3 A9, the lead byte leaves 0x03, and
          // 0x03 << 6 | 0x29 gives U+00E9.
          utf8_ = utf8_ << 6 | (b & 0x3F);
          if (--utf8Left_ == 0) Print(utf8_);
        } else if (b == 0x1B) {
          state_ = State::Escape;
          sequence_.clear();
        } else if (b < 0x20 || b == 0x7F) {
          Control(c);
        } else if (b < 0x80) {
          Print(b);
        } else {
          utf8Left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
          // The mask 0x3F >> n keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or
          // 3 continuation bytes.
          utf8_ = b & (0x3F >> utf8Left_);
        }
        break;
      case State::Escape:
        if (b == '[') {
          state_ = State::Csi;
        } else if (b >= 0x20 && b <= 0x2F) {
          // The one byte that follows is swallowed by EscapeIntermediate.
          state_ = State::EscapeIntermediate;  // ESC ( B: a character set
        } else {
          state_ = State::Ground;
          // Reverse index: at the region's top it scrolls the region down; elsewhere it moves up
          // unless already on row 0.
          if (c == 'M') {
            if (cy_ == top_)
              ScrollDown(top_, bottom_, 1);
            else if (cy_ > 0)
              MoveTo(cx_, cy_ - 1);
          } else if (c == 'D') {
            LineFeed();
          } else if (c != '=' && c != '>') {
            unknown_.push_back(std::string("ESC ") + c);
          }
        }
        break;
      case State::EscapeIntermediate:
        state_ = State::Ground;
        break;
      case State::Csi:
        if (b == 0x18) {
          state_ = State::Ground;
        } else if (b >= 0x40 && b <= 0x7E) {
          state_ = State::Ground;
          Csi(sequence_, c);
        } else {
          sequence_ += c;
        }
        break;
    }
  }
}

void VtScreen::Control(char c) {
  switch (c) {
    case '\r':
      MoveTo(0, cy_);
      break;
    case '\n':
      LineFeed();
      break;
    case '\b':
      // Backspace stops at column 0, and MoveTo drops any pending wrap.
      MoveTo(std::max(0, cx_ - 1), cy_);
      break;
    case '\x0f':  // shift in: the normal character set
    case '\x18':  // cancel: ends a sequence, prints nothing
    case '\a':
      break;
    default:
      unknown_.push_back("control " + std::to_string(static_cast<unsigned char>(c)));
  }
}

void VtScreen::MoveTo(int x, int y) {
  cx_ = std::clamp(x, 0, width_ - 1);
  cy_ = std::clamp(y, 0, height_ - 1);
  // Any cursor move cancels a deferred wrap, so the next character lands where the cursor was put.
  pendingWrap_ = false;
}

void VtScreen::LineFeed() {
  pendingWrap_ = false;
  // Only a line feed on the region's last row scrolls. Below the region the cursor moves down
  // until the screen's last row and then stays.
  if (cy_ == bottom_ - 1)
    ScrollUp(top_, bottom_, 1);
  else if (cy_ < height_ - 1)
    ++cy_;
}

void VtScreen::Print(char32_t ch) {
  // A character that follows one written in the last column is the first to wrap, onto the next
  // line.
  if (pendingWrap_) {
    pendingWrap_ = false;
    cx_ = 0;
    LineFeed();
  }
  Look look = pen_;
  look.ch = ch;
  cells_[static_cast<size_t>(cy_) * width_ + cx_] = look;
  last_ = ch < 0x80 ? ch : 0;  // as tmux: only an ASCII character can be repeated
  // On an 80-column screen, printing at column 79 does one of three things. With a deferred wrap,
  // it leaves the cursor there with pendingWrap_ set. With an immediate wrap, it moves to column 0
  // of the next line. Without automatic margins, it stays put, so the next character overwrites
  // it.
  if (cx_ + 1 < width_) {
    ++cx_;
  } else if (autoMargin_ && deferredWrap_) {
    pendingWrap_ = true;
  } else if (autoMargin_) {
    cx_ = 0;
    LineFeed();
  }
}

void VtScreen::ScrollUp(int top, int bottom, int n) {
  // Rows are copied top-down, so each source is read before it is overwritten. With top 0, bottom
  // 3 and n 1, rows 1 and 2 move up and row 2 is blanked. An n at least the region's height blanks
  // it all.
  for (int y = top; y < bottom; ++y)
    for (int x = 0; x < width_; ++x)
      cells_[static_cast<size_t>(y) * width_ + x] =
          y + n < bottom ? cells_[static_cast<size_t>(y + n) * width_ + x] : Blank();
}

void VtScreen::ScrollDown(int top, int bottom, int n) {
  // Rows are copied bottom-up for the same reason as in ScrollUp.
  for (int y = bottom - 1; y >= top; --y)
    for (int x = 0; x < width_; ++x)
      cells_[static_cast<size_t>(y) * width_ + x] =
          y - n >= top ? cells_[static_cast<size_t>(y - n) * width_ + x] : Blank();
}

void VtScreen::Erase(int x, int y, int count) {
  // The erase is clipped at the right edge and never wraps.
  for (int i = x; i < std::min(width_, x + count); ++i)
    cells_[static_cast<size_t>(y) * width_ + i] = Blank();
}

void VtScreen::Csi(const std::string& parameters, char final) {
  // Of the private modes, only set and reset are accepted silently.
  if (!parameters.empty() && parameters[0] == '?') {
    if (final != 'h' && final != 'l') unknown_.push_back("CSI " + parameters + final);
    return;  // private modes: keypad, mouse, alternate screen, cursor
  }
  std::vector<int> p;
  int v = 0;
  bool any = false;
  for (char c : parameters) {
    if (c == ';') {
      // Empty fields become -1: "5;;3" gives {5, -1, 3} and "" gives {-1}. Any byte other than a
      // digit or ';' rejects the whole sequence.
      p.push_back(any ? v : -1);
      v = 0, any = false;
    } else if (c >= '0' && c <= '9') {
      v = v * 10 + (c - '0'), any = true;
    } else {
      unknown_.push_back("CSI " + parameters + final);
      return;
    }
  }
  p.push_back(any ? v : -1);
  // A missing, empty or 0 parameter takes the fallback, so "CSI 0 A" moves one row just as "CSI A"
  // does.
  auto arg = [&](size_t i, int fallback) { return i < p.size() && p[i] > 0 ? p[i] : fallback; };
  switch (final) {
    case 'H':
      // Row comes before column, both 1-based: "CSI 3;5H" puts the cursor at x 4, y 2.
      MoveTo(arg(1, 1) - 1, arg(0, 1) - 1);
      break;
    case 'G':
      MoveTo(arg(0, 1) - 1, cy_);
      break;
    case 'd':
      MoveTo(cx_, arg(0, 1) - 1);
      break;
    case 'C':
      MoveTo(cx_ + arg(0, 1), cy_);
      break;
    case 'D':
      MoveTo(cx_ - arg(0, 1), cy_);
      break;
    case 'A':
      MoveTo(cx_, cy_ - arg(0, 1));
      break;
    case 'B':
      MoveTo(cx_, cy_ + arg(0, 1));
      break;
    case 'r': {
      // "CSI 2;5r" sets top_ 1 and bottom_ 5, so rows 1 to 4 scroll. A region of under two rows or
      // past the screen is ignored, but the cursor homes either way.
      int top = arg(0, 1) - 1, bottom = arg(1, height_);
      if (top < bottom - 1 && bottom <= height_) top_ = top, bottom_ = bottom;
      MoveTo(0, 0);
      break;
    }
    case 'S':
      ScrollUp(top_, bottom_, arg(0, 1));
      break;
    case 'T':
      ScrollDown(top_, bottom_, arg(0, 1));
      break;
    case 'K':
      // Modes other than 0 are reported, and the erase still runs from the cursor to the line's
      // end.
      if (arg(0, 0) != 0) unknown_.push_back("CSI " + parameters + final);
      Erase(cx_, cy_, width_ - cx_);
      break;
    case 'X':
      Erase(cx_, cy_, arg(0, 1));
      break;
    case 'J':
      // Mode 2 clears the screen. Any other mode erases from the cursor to the end of the screen.
      // The cursor stays where it was.
      if (arg(0, 0) == 2) {
        for (int y = 0; y < height_; ++y) Erase(0, y, width_);
      } else {
        Erase(cx_, cy_, width_ - cx_);
        for (int y = cy_ + 1; y < height_; ++y) Erase(0, y, width_);
      }
      break;
    case 'b':
      if (last_ == 0) unknown_.push_back("CSI b after a character it cannot repeat");
      // Repeats go through Print, so they wrap and scroll like typed characters.
      for (int i = 0; last_ != 0 && i < arg(0, 1); ++i) Print(last_);
      break;
    case 'm':
      Sgr(p);
      break;
    case 'h':
    case 'l':
    case 't':
      break;  // modes and window operations change nothing on the screen
    default:
      unknown_.push_back("CSI " + parameters + final);
  }
}

void VtScreen::Sgr(const std::vector<int>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    // An empty parameter counts as 0, so "CSI m" resets the pen.
    int q = p[i] < 0 ? 0 : p[i];
    if (q == 0) {
      pen_ = Look{};
    } else if (q == 1) {
      pen_.bold = true;
    } else if (q == 7) {
      pen_.reverse = true;
    } else if (q == 10) {
      // The primary font: nothing to change.
    } else if (q == 22) {
      pen_.bold = false;
    } else if (q == 27) {
      pen_.reverse = false;
    } else if (q >= 30 && q <= 37) {
      pen_.fg = q - 30;
    } else if (q == 39) {
      pen_.fg = -1;
    } else if (q >= 40 && q <= 47) {
      pen_.bg = q - 40;
    } else if (q == 49) {
      pen_.bg = -1;
    } else if (q >= 90 && q <= 97) {
      pen_.fg = q - 90 + 8;
    } else if (q >= 100 && q <= 107) {
      pen_.bg = q - 100 + 8;
    } else if ((q == 38 || q == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (q == 38 ? pen_.fg : pen_.bg) = p[i + 2];
      i += 2;
    } else {
      unknown_.push_back("SGR " + std::to_string(q));
    }
  }
}

}  // namespace testing_support

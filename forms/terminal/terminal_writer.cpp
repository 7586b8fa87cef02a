#include "forms/terminal/terminal_writer.h"

#include <algorithm>
#include <cstdlib>

#include "forms/core/code_page.h"

namespace forms {
namespace {

// Classic PC colour number to the terminal's: blue and red trade places, brightness stays.
int TerminalColour(int pc) {
  static constexpr int kBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kBase[pc & 7] | (pc & 8);
}

// Below this many equal cells, erasing or repeating is not worth working out.
constexpr int kMinSame = 4;

}  // namespace

TerminalWriter::TerminalWriter(const Terminfo& t) {
  struct Field {
    std::string* to;
    const char* name;
  };
  // Taken as they are: their parameters are filled in when they are used.
  const Field parameterised[] = {
      {&cup_, "cup"}, {&hpa_, "hpa"}, {&vpa_, "vpa"},     {&cuf_, "cuf"},
      {&cub_, "cub"}, {&csr_, "csr"}, {&indn_, "indn"},   {&rin_, "rin"},
      {&ech_, "ech"}, {&rep_, "rep"}, {&setaf_, "setaf"}, {&setab_, "setab"},
  };
  // Without parameters: expanded once, which also drops their padding.
  const Field fixed[] = {
      {&cr_, "cr"},     {&cud1_, "cud1"},   {&ind_, "ind"},     {&ri_, "ri"},
      {&el_, "el"},     {&clear_, "clear"}, {&sgr0_, "sgr0"},   {&bold_, "bold"},
      {&rev_, "rev"},   {&smcup_, "smcup"}, {&rmcup_, "rmcup"}, {&smkx_, "smkx"},
      {&rmkx_, "rmkx"}, {&civis_, "civis"}, {&cnorm_, "cnorm"}, {&smam_, "smam"},
      {&rmam_, "rmam"}, {&kmous_, "kmous"},
  };
  for (const auto& f : parameterised) *f.to = t.Get(f.name);
  for (const auto& f : fixed) *f.to = ExpandCapability(t.Get(f.name));
  am_ = t.Flag("am");
  xenl_ = t.Flag("xenl");
  bce_ = t.Flag("bce");
  colors_ = t.Number("colors", 0);
  // Motion by line feed and carriage return is used only when they are the plain bytes.
  if (cud1_ != "\n") cud1_.clear();
  if (cr_ != "\r") cr_.clear();
}

void TerminalWriter::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  Forget();
}

void TerminalWriter::Forget() {
  cursorKnown_ = penKnown_ = regionKnown_ = false;
}

std::string TerminalWriter::TakeOutput() {
  std::string out;
  out.swap(out_);
  return out;
}

bool TerminalWriter::CanScroll() const {
  return !csr_.empty() && (!indn_.empty() || !ind_.empty()) && (!rin_.empty() || !ri_.empty());
}

std::string TerminalWriter::EnterSequence(bool mouse) const {
  // Button-event tracking with SGR coordinates; terminals without SGR keep sending X10.
  return smcup_ + smkx_ + civis_ + (mouse ? "\033[?1002h\033[?1006h" : "");
}

std::string TerminalWriter::LeaveSequence(bool mouse) const {
  std::string s = "\030" + sgr0_;  // CAN ends a sequence a signal may have cut short
  if (!csr_.empty()) s += ExpandCapability(csr_, 0, height_ - 1);
  if (mouse) s += "\033[?1006l\033[?1002l";
  s += rmkx_ + cnorm_;
  // Without an alternate screen the desktop would stay behind: blank it instead.
  s += !rmcup_.empty() ? rmcup_ : sgr0_ + clear_;
  return s;
}

char32_t TerminalWriter::SafeGlyph(char32_t ch) const {
  // Nothing that is not a single-width visible character reaches the terminal.
  if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF) ||
      ch == 0xFFFF)
    return U'\uFFFD';
  return singleWidth(ch) ? ch : U'\uFFFD';
}

TerminalWriter::Pen TerminalWriter::PenFor(const Cell& c) const {
  Pen p;
  if (Colour()) {
    int fg = TerminalColour(c.fg), bg = TerminalColour(c.bg);
    if (colors_ < 16) {
      // Eight colours: a bright foreground becomes bold, a bright background cannot be shown.
      p.bold = fg & 8;
      fg &= 7;
      bg &= 7;
    }
    p.fg = fg;
    p.bg = bg;
  } else {
    p.reverse = c.bg != 0 && !rev_.empty();
  }
  // A blank shows no foreground: keep whatever is set.
  if (c.ch == U' ' && penKnown_) {
    p.fg = pen_.fg >= 0 ? pen_.fg : p.fg;
    p.bold = pen_.bold;
  }
  return p;
}

void TerminalWriter::SetPen(const Pen& want) {
  if (penKnown_ && pen_ == want) return;
  if (!penKnown_ || (pen_.bold && !want.bold) || (pen_.reverse && !want.reverse)) {
    out_ += ExpandCapability(sgr0_);
    pen_ = Pen{};
    penKnown_ = true;
  }
  if (want.bold && !pen_.bold) out_ += ExpandCapability(bold_);
  if (want.reverse && !pen_.reverse) out_ += ExpandCapability(rev_);
  if (want.fg >= 0 && want.fg != pen_.fg) out_ += ExpandCapability(setaf_, want.fg);
  if (want.bg >= 0 && want.bg != pen_.bg) out_ += ExpandCapability(setab_, want.bg);
  pen_ = want;
}

// The shortest way to (x, y). forPrint: a glyph follows, so a pending wrap may carry the
// cursor to the next row's start by itself.
std::string TerminalWriter::MoveString(int x, int y, bool forPrint) const {
  if (cursorKnown_ && cx_ == x && cy_ == y) return {};
  const bool pending = cursorKnown_ && cx_ == width_;
  // A line feed (or a wrap) on the region's bottom row would scroll it.
  const bool lfSafe =
      cy_ + 1 < height_ && (csr_.empty() || (regionKnown_ && cy_ != regionBottom_ - 1));
  if (forPrint && pending && x == 0 && y == cy_ + 1 && lfSafe) return {};
  std::string best = ExpandCapability(cup_, y, x);
  // Whether a terminal without xenl has wrapped yet after the last column varies (tmux
  // waits, as with xenl): only an absolute position is sure then.
  if (pending && !xenl_) return best;
  auto consider = [&](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  if (cursorKnown_ && cy_ == y) {
    if (x == 0 && !cr_.empty()) consider(cr_);
    if (!hpa_.empty()) consider(ExpandCapability(hpa_, x));
    if (!pending && x > cx_ && !cuf_.empty()) consider(ExpandCapability(cuf_, x - cx_));
    if (!pending && x < cx_ && !cub_.empty()) consider(ExpandCapability(cub_, cx_ - x));
  }
  if (cursorKnown_ && !pending && cx_ == x && !vpa_.empty()) consider(ExpandCapability(vpa_, y));
  if (cursorKnown_ && x == 0 && y == cy_ + 1 && lfSafe && !cr_.empty() && !cud1_.empty())
    consider(cr_ + cud1_);
  return best;
}

void TerminalWriter::MoveTo(int x, int y, bool forPrint) {
  const bool pending = cursorKnown_ && cx_ == width_;
  std::string s = MoveString(x, y, forPrint);
  if (s.empty() && pending) {
    cx_ = 0, cy_ = y;  // the glyph about to be printed wraps the cursor there
    return;
  }
  out_ += s;
  cursorKnown_ = true;
  cx_ = x, cy_ = y;
}

// Writing the last column of the region's (or screen's) last row scrolls a terminal that
// wraps at once (no xenl).
bool TerminalWriter::LastCellScrolls(int x, int y) const {
  if (!am_ || xenl_ || x != width_ - 1) return false;
  return y == height_ - 1 || (regionKnown_ && y == regionBottom_ - 1);
}

void TerminalWriter::Print(int x, int y, const Cell& c) {
  const bool guard = LastCellScrolls(x, y);
  if (guard && (rmam_.empty() || smam_.empty())) return;  // left as it is rather than scroll
  MoveTo(x, y, true);
  SetPen(PenFor(c));
  if (guard) out_ += rmam_;
  AppendUtf8(out_, SafeGlyph(c.ch));
  if (guard) out_ += smam_;
  cx_ = x + 1;
  if (!am_ || guard) cx_ = std::min(cx_, width_ - 1);
}

bool TerminalWriter::WriteSame(int x, int y, const Cell& c, int k, bool runEndsRow) {
  const bool blank = c.ch == U' ';
  const Pen pen = PenFor(c);
  const size_t glyphBytes = [&] {
    std::string g;
    AppendUtf8(g, SafeGlyph(c.ch));
    return g.size();
  }();
  const size_t plain = glyphBytes * k;
  // Erasing takes the current background where the terminal says so (bce).
  const bool canErase = blank && bce_ && Colour() && !pen.reverse;
  std::string el = canErase && runEndsRow && x + k == width_ ? ExpandCapability(el_) : "";
  std::string ech, echMove;
  if (canErase && !ech_.empty()) {
    ech = ExpandCapability(ech_, k);
    if (!runEndsRow) {
      // Afterwards the cursor still stands at x; the next cell is k further on.
      int saveX = cx_, saveY = cy_;
      bool saveKnown = cursorKnown_;
      cursorKnown_ = true, cx_ = x, cy_ = y;
      echMove = MoveString(x + k, y, false);
      cursorKnown_ = saveKnown, cx_ = saveX, cy_ = saveY;
    }
  }
  std::string repTail;
  // Repeating is for ASCII only: tmux, for one, repeats no other character.
  if (!rep_.empty() && x + k < width_ && k > 1 && SafeGlyph(c.ch) < 0x80) {
    std::string a = ExpandCapability(rep_, 'A', k), b = ExpandCapability(rep_, 'B', k);
    if (!a.empty() && a[0] == 'A' && !b.empty() && b[0] == 'B' && a.substr(1) == b.substr(1))
      repTail = a.substr(1);
  }
  size_t best = plain;
  int way = 0;
  if (!el.empty() && el.size() < best) best = el.size(), way = 1;
  if (!ech.empty() && ech.size() + echMove.size() < best)
    best = ech.size() + echMove.size(), way = 2;
  if (!repTail.empty() && glyphBytes + repTail.size() < best) way = 3;
  if (way == 0) return false;
  MoveTo(x, y, way == 3);
  SetPen(pen);
  if (way == 1 || way == 2) {
    out_ += way == 1 ? el : ech;
    if (way == 2 && !runEndsRow) {
      out_ += echMove;
      cx_ = x + k;
    }
    return true;
  }
  AppendUtf8(out_, SafeGlyph(c.ch));
  out_ += repTail;
  cx_ = x + k;
  return true;
}

void TerminalWriter::WriteRun(int x, int y, const Cell* cells, int count) {
  if (y < 0 || y >= height_) return;
  if (x < 0) cells -= x, count += x, x = 0;
  count = std::min(count, width_ - x);
  auto sameLook = [&](const Cell& a, const Cell& b) {
    return a == b || (a.ch == U' ' && b.ch == U' ' && a.bg == b.bg);
  };
  for (int i = 0; i < count;) {
    int k = 1;
    while (i + k < count && sameLook(cells[i + k], cells[i])) ++k;
    if (k >= kMinSame && WriteSame(x + i, y, cells[i], k, i + k == count)) {
      i += k;
      continue;
    }
    for (int j = 0; j < k; ++j) Print(x + i + j, y, cells[i + j]);
    i += k;
  }
}

void TerminalWriter::SetRegion(int top, int bottom) {
  if (regionKnown_ && regionTop_ == top && regionBottom_ == bottom) return;
  out_ += ExpandCapability(csr_, top, bottom - 1);
  regionKnown_ = true;
  regionTop_ = top, regionBottom_ = bottom;
  cursorKnown_ = false;  // setting the region homes the cursor
}

bool TerminalWriter::Clear(int bg, Cell& cleared) {
  if (clear_.empty()) return false;
  if (!csr_.empty()) SetRegion(0, height_);
  cleared = Cell::Unknown();
  if (bce_ && Colour()) {
    Cell blank{U' ', 7, static_cast<uint8_t>(bg & 15)};
    SetPen(PenFor(blank));
    cleared = blank;
  }
  out_ += clear_;
  cursorKnown_ = true;
  cx_ = cy_ = 0;
  return true;
}

bool TerminalWriter::ScrollRows(int top, int bottom, int n, int bg, Cell& vacated) {
  const int count = std::abs(n);
  if (!CanScroll() || top < 0 || bottom > height_ || count == 0 || count >= bottom - top)
    return false;
  SetRegion(top, bottom);
  vacated = Cell::Unknown();
  if (bce_ && Colour()) {
    Cell blank{U' ', 7, static_cast<uint8_t>(bg & 15)};
    SetPen(PenFor(blank));
    vacated = blank;
  }
  // A parameterised scroll works wherever the cursor is; a line feed (reverse index) needs
  // it on the region's bottom (top) row, where it may already stand after the last frame,
  // even with a wrap due there.
  const std::string& many = n > 0 ? indn_ : rin_;
  const std::string& one = n > 0 ? ind_ : ri_;
  const int edge = n > 0 ? bottom - 1 : top;
  const bool onEdge = cursorKnown_ && cy_ == edge && (cx_ < width_ || xenl_);
  const int col = cursorKnown_ && cx_ < width_ ? cx_ : 0;
  std::string byMany = many.empty() ? "" : ExpandCapability(many, count);
  std::string byOne;
  if (!one.empty()) {
    byOne = onEdge ? "" : MoveString(col, edge, false);
    for (int i = 0; i < count; ++i) byOne += one;
  }
  if (!byMany.empty() && (byOne.empty() || byMany.size() <= byOne.size())) {
    out_ += byMany;
  } else {
    if (!onEdge) MoveTo(col, edge, false);
    for (int i = 0; i < count; ++i) out_ += one;
    if (cx_ == width_) cursorKnown_ = false;  // whether the due wrap survives varies
  }
  return true;
}

}  // namespace forms

#pragma once
#include <functional>
#include <string>

#include "forms/core/grid.h"
#include "forms/terminal/terminfo.h"

namespace forms {

// Turns runs of cells, clears and scrolls into the bytes a terminal with the given terminfo
// entry understands. It keeps track of the cursor, the colours and the scroll region, so a
// frame costs few bytes: the shortest cursor motion, a colour only when it changes, runs of
// blanks erased and runs of one glyph repeated where the terminal can.
class TerminalWriter {
 public:
  explicit TerminalWriter(const Terminfo& entry);

  void SetSize(int width, int height);
  // Nothing is known about the cursor, the colours or the scroll region (after a resume).
  void Forget();
  // What Backend::Clear and Backend::ScrollRows promise.
  bool Clear(int bg, Cell& cleared);
  bool ScrollRows(int top, int bottom, int n, int bg, Cell& vacated);
  void WriteRun(int x, int y, const Cell* cells, int count);
  // The bytes produced since the last call.
  std::string TakeOutput();

  bool CanScroll() const;
  // The terminal reports mouse events (terminfo has kmous).
  bool HasMouse() const { return !kmous_.empty(); }
  // Full-screen mode on, and back off; the way off also ends any sequence a signal cut short.
  std::string EnterSequence(bool mouse) const;
  std::string LeaveSequence(bool mouse) const;

  // Whether a character takes exactly one column (the real terminal asks the C library).
  std::function<bool(char32_t)> singleWidth = [](char32_t) { return true; };

 private:
  struct Pen {
    int fg = -1, bg = -1;
    bool bold = false, reverse = false;
    bool operator==(const Pen&) const = default;
  };
  Pen PenFor(const Cell& c) const;
  void SetPen(const Pen& want);
  std::string MoveString(int x, int y, bool forPrint) const;
  void MoveTo(int x, int y, bool forPrint);
  void Print(int x, int y, const Cell& c);
  void SetRegion(int top, int bottom);
  // Writes cells[i..i+k) of one glyph another way when that is shorter; false when not.
  bool WriteSame(int x, int y, const Cell& c, int k, bool runEndsRow);
  char32_t SafeGlyph(char32_t ch) const;
  bool Colour() const { return colors_ >= 8 && !setaf_.empty() && !setab_.empty(); }
  bool LastCellScrolls(int x, int y) const;

  // Capabilities.
  std::string cup_, hpa_, vpa_, cr_, cud1_, cuf_, cub_, csr_, ind_, indn_, ri_, rin_, el_, ech_,
      rep_, clear_, sgr0_, bold_, rev_, setaf_, setab_, smcup_, rmcup_, smkx_, rmkx_, civis_,
      cnorm_, smam_, rmam_, kmous_;
  bool am_ = false, xenl_ = false, bce_ = false;
  int colors_ = 0;

  int width_ = 80, height_ = 24;
  std::string out_;
  // The cursor; x == width_: the last column was written, and the next glyph goes to the
  // start of the next row (the wrap is due, or done without xenl).
  bool cursorKnown_ = false;
  int cx_ = 0, cy_ = 0;
  bool penKnown_ = false;
  Pen pen_;
  bool regionKnown_ = false;
  int regionTop_ = 0, regionBottom_ = 0;  // bottom exclusive
};

}  // namespace forms

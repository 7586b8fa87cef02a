#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A small terminal in memory: it reads what a program writes and keeps the screen an
// xterm-like terminal would show (cursor addressing, scroll regions, erasing, repeating,
// colours, automatic margins with or without the deferred wrap). What it does not know it
// lists in Unknown(), so a test sees a sequence the real terminal might not take.
class VtScreen {
 public:
  // How a cell looks: colours -1 are the terminal's default ones.
  struct Look {
    char32_t ch = U' ';
    int fg = -1, bg = -1;
    bool bold = false, reverse = false;
  };

  VtScreen(int width, int height, bool autoMargin, bool deferredWrap, bool eraseInColour);
  void Write(std::string_view bytes);
  const Look& At(int x, int y) const { return cells_[static_cast<size_t>(y) * width_ + x]; }
  const std::vector<std::string>& Unknown() const { return unknown_; }

 private:
  void Print(char32_t ch);
  void Control(char c);
  void Csi(const std::string& parameters, char final);
  void Sgr(const std::vector<int>& p);
  void LineFeed();
  void ScrollUp(int top, int bottom, int n);
  void ScrollDown(int top, int bottom, int n);
  void Erase(int x, int y, int count);
  Look Blank() const;
  void MoveTo(int x, int y);

  int width_, height_;
  bool autoMargin_, deferredWrap_, eraseInColour_;
  std::vector<Look> cells_;
  int cx_ = 0, cy_ = 0;
  bool pendingWrap_ = false;
  int top_ = 0, bottom_ = 0;  // bottom exclusive
  Look pen_;
  char32_t last_ = 0;  // the character CSI b repeats, 0 for none
  // Parser state.
  enum class State { Ground, Escape, EscapeIntermediate, Csi } state_ = State::Ground;
  std::string sequence_;
  char32_t utf8_ = 0;
  int utf8Left_ = 0;
  std::vector<std::string> unknown_;
};

}  // namespace testing_support

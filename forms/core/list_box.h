#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/core/control.h"
#include "forms/core/inner_scroll_bar.h"

namespace forms {

// Compares code-page text without regard to letter case (letters as capitals): <0, 0, >0.
int CompareNoCase(std::string_view a, std::string_view b);

// The order in which a sorted list shows texts added to it one after another: by their
// capitals and, among equal ones, the newest first.
std::vector<int> SortedOrder(const std::vector<std::string>& texts,
                             const std::array<uint8_t, 256>& capitals);

// A bordered list of text items with a highlight bar on the selected one. A sorted list
// keeps its items in order of their capitals (CompareNoCase unless SetCapitals names another
// table); a new item goes before the first item that is greater than or equal to it.
// Characters typed less than kTypingPauseMs apart make a prefix that selects the first item
// beginning with it, letter case aside (Backspace shortens it); a first character, or one
// letter typed again and again, selects the next item beginning with that letter.
class ListBox final : public Control {
 public:
  static constexpr int64_t kTypingPauseMs = 1000;

  ListBox(Form& form, std::string name);

  bool Sorted() const { return sorted_; }
  // The table that folds letters for sorting and typing ahead (default: Capitals()).
  void SetCapitals(const std::array<uint8_t, 256>& capitals);
  void SetSorted(bool v);
  void AddEntry(const std::string& text);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size() + pending_.size()); }
  const std::string& List(int index) const;
  // -1 when nothing is selected; setting a value outside -1..ListCount()-1 is an error.
  int SelectedIndex() const;
  void SetSelectedIndex(int index);
  // The selected item, or "" when none is.
  std::string Text() const;
  int TopIndex() const { return top_; }

  std::function<void()> DoubleClick;

  void Draw(Grid& grid, const Rect& area, const Rect& clip) const override;
  bool OnKey(const InputEvent& ev) override;
  bool OnMouse(const MouseInfo& m) override;
  bool OnWheel(int notches) override;

 private:
  void Settle() const;
  int Rows() const { return std::max(0, Height() - 2); }
  InnerScrollBar Bar() const;
  bool HasBar() const { return ListCount() > Rows(); }
  void Select(int index);
  void ScrollTo(int top);
  void TypeAhead(int charCode, int64_t timeMs);
  void ShortenPrefix(int64_t timeMs);
  // Selects the first item from index `from` on (going round) that begins with prefix.
  void SelectPrefix(const std::string& prefix, int from);
  // The item under row y of the control, clamped into the list when clamp is set; -1 for none.
  int ItemAtRow(int y, bool clamp) const;

  uint8_t Capital(char c) const { return (*capitals_)[static_cast<uint8_t>(c)]; }

  bool sorted_ = false;
  const std::array<uint8_t, 256>* capitals_;
  // Sorted additions wait in pending_ until the order is next needed, then are merged in
  // at once: filling a list of n names costs n log n, not n squared.
  mutable std::vector<std::string> items_, pending_;
  mutable int selected_ = -1;
  int top_ = 0;
  std::string prefix_;  // typed so far, in capitals
  int64_t typedMs_ = 0;
  enum class Drag { None, Items, Thumb } drag_ = Drag::None;
};

}  // namespace forms

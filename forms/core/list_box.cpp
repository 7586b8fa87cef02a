/*
 * Implements the list box: its items, the deferred merge of sorted additions, selection with
 * scrolling, typing ahead, drawing and input. Unsorted entries go straight into items_. Sorted
 * ones wait in pending_, and Settle merges them in before anything reads the order or the
 * selection, keeping the selected item at its new index. Select clamps the index and moves top_ so
 * that the selection is in view, and ScrollTo clamps top_ to the bar's range. The key, mouse and
 * wheel handlers act through these two, and drag_ remembers whether a press started dragging items
 * or the thumb.
 */
#include "forms/core/list_box.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

#include "forms/core/application.h"
#include "forms/core/code_page.h"
#include "forms/core/draw.h"
#include "forms/core/error.h"

namespace forms {
namespace {

// Compares code-page text with every byte taken through capitals: <0, 0, >0.
int CompareFolded(std::string_view a, std::string_view b,
                  const std::array<uint8_t, 256>& capitals) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int d = capitals[static_cast<uint8_t>(a[i])] - capitals[static_cast<uint8_t>(b[i])];
    if (d != 0) return d;
  }
  // When one text is a prefix of the other after folding, the shorter sorts first, so "ab" comes
  // before "ABC".
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

int CompareNoCase(std::string_view a, std::string_view b) {
  return CompareFolded(a, b, Capitals());
}

ListBox::ListBox(Form& form, std::string name)
    : Control(form, std::move(name)), capitals_(&Capitals()) {
  SetTabStop(true);
}

void ListBox::SetCapitals(const std::array<uint8_t, 256>& capitals) {
  // Pending items are merged under the old table first, since the listed items were ordered by it.
  Settle();
  capitals_ = &capitals;
}

void ListBox::SetSorted(bool v) {
  // Items still waiting are merged in sorted order before the mode changes.
  Settle();
  sorted_ = v;
}

void ListBox::AddEntry(const std::string& text) {
  // ListCount counts both vectors, so a pending entry is counted at once, though its index is
  // known only after Settle.
  if (sorted_)
    pending_.push_back(text);
  else
    items_.push_back(text);
  Changed();
}

void ListBox::Clear() {
  items_.clear();
  pending_.clear();
  selected_ = -1;
  top_ = 0;
  Changed();
}

std::vector<int> SortedOrder(const std::vector<std::string>& texts,
                             const std::array<uint8_t, 256>& capitals) {
  std::vector<std::string> keys;
  keys.reserve(texts.size());
  for (const std::string& text : texts) {
    std::string key(text);
    for (char& c : key) c = static_cast<char>(capitals[static_cast<uint8_t>(c)]);
    keys.push_back(std::move(key));
  }
  std::vector<int> order(texts.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    int c = keys[a].compare(keys[b]);
    // Equal keys put the higher index, the newer text, first: texts {"b", "a", "B"} give order {1,
    // 2, 0}.
    return c != 0 ? c < 0 : a > b;
  });
  return order;
}

// Adding one at a time puts the newest of equal items first, so the pending items are
// sorted by key and, among equal keys, newest first; on a tie they go before the listed ones.
void ListBox::Settle() const {
  if (pending_.empty()) return;
  const std::vector<int> order = SortedOrder(pending_, *capitals_);
  std::vector<std::string> merged;
  merged.reserve(items_.size() + pending_.size());
  size_t i = 0;
  int newSelected = -1;
  for (int p : order) {
    // The strict < leaves a listed item that folds equal to the pending one after it, so the new
    // item goes before the first item greater than or equal to it.
    while (i < items_.size() && CompareFolded(items_[i], pending_[p], *capitals_) < 0) {
      // selected_ only ever indexes items_, so only listed items need following as the list is
      // rebuilt.
      if (static_cast<int>(i) == selected_) newSelected = static_cast<int>(merged.size());
      merged.push_back(std::move(items_[i++]));
    }
    merged.push_back(std::move(pending_[p]));
  }
  for (; i < items_.size(); ++i) {
    if (static_cast<int>(i) == selected_) newSelected = static_cast<int>(merged.size());
    merged.push_back(std::move(items_[i]));
  }
  items_ = std::move(merged);
  pending_.clear();
  selected_ = newSelected;
}

const std::string& ListBox::List(int index) const {
  Settle();
  if (index < 0 || index >= ListCount()) throw Error("Invalid list index " + std::to_string(index));
  return items_[index];
}

int ListBox::SelectedIndex() const {
  Settle();
  return selected_;
}

void ListBox::SetSelectedIndex(int index) {
  Settle();
  if (index < -1 || index >= ListCount())
    throw Error("Invalid property value " + std::to_string(index));
  selected_ = index;
  // Select also scrolls the item into view; -1 clears the selection without scrolling.
  if (index >= 0) Select(index);
  Changed();
}

std::string ListBox::Text() const {
  Settle();
  return selected_ >= 0 ? items_[selected_] : std::string();
}

InnerScrollBar ListBox::Bar() const {
  return InnerScrollBar::Vertical(*this, Rows(), ListCount(), top_);
}

void ListBox::ScrollTo(int top) {
  // Max is ListCount - Rows floored at 0, so a list that fits in the box always has top_ 0.
  top_ = std::clamp(top, 0, Bar().Max());
  Changed();
}

// Selects an item (clamped into the list) and scrolls it into view.
void ListBox::Select(int index) {
  Settle();
  if (items_.empty()) return;
  selected_ = std::clamp(index, 0, ListCount() - 1);
  // At least one row is assumed, so a box with no visible rows still puts top_ on the selection.
  int rows = std::max(1, Rows());
  if (selected_ < top_)
    ScrollTo(selected_);
  else if (selected_ >= top_ + rows)
    ScrollTo(selected_ - rows + 1);
  Changed();
}

void ListBox::SelectPrefix(const std::string& prefix, int from) {
  Settle();
  const int n = ListCount();
  for (int step = 0; step < n; ++step) {
    // The start is wrapped into 0..n-1 even when from is negative or past the end: in 3 items,
    // from 5 and from -1 both start at 2. With no items the loop never runs, so n is never a
    // divisor.
    const int i = ((from % n) + n + step) % n;
    const std::string& item = items_[static_cast<size_t>(i)];
    if (item.size() < prefix.size()) continue;
    size_t j = 0;
    while (j < prefix.size() && Capital(item[j]) == static_cast<uint8_t>(prefix[j])) ++j;
    if (j == prefix.size()) return Select(i);
  }
}

void ListBox::TypeAhead(int charCode, int64_t timeMs) {
  // Typing goes on only while a prefix exists and the previous key came less than kTypingPauseMs
  // earlier: keys at 0 and 900 ms continue, while keys at 0 and 1000 ms start afresh.
  const bool goesOn = !prefix_.empty() && timeMs - typedMs_ < kTypingPauseMs;
  typedMs_ = timeMs;
  const char letter = static_cast<char>(Capital(static_cast<char>(charCode)));
  if (!goesOn) {
    prefix_.clear();
    if (charCode == ' ') return;  // a blank only goes on with a prefix
    prefix_ = letter;
    // A fresh letter searches from the item after the selection, so with nothing selected (-1) the
    // search starts at item 0.
    return SelectPrefix(prefix_, SelectedIndex() + 1);
  }
  prefix_ += letter;
  // One letter again and again goes through the items beginning with it.
  if (prefix_.find_first_not_of(letter) == std::string::npos)
    return SelectPrefix(std::string(1, letter), SelectedIndex() + 1);
  // A longer prefix searches from the top, so the first matching item wins.
  SelectPrefix(prefix_, 0);
}

void ListBox::ShortenPrefix(int64_t timeMs) {
  if (prefix_.empty()) return;
  prefix_.pop_back();
  typedMs_ = timeMs;
  // A prefix shortened to nothing leaves the selection where it is.
  if (!prefix_.empty()) SelectPrefix(prefix_, 0);
}

void ListBox::Draw(Grid& g, const Rect& area, const Rect& clip) const {
  Settle();
  const ColorPanel& panel = App().Colors();
  int fg = ForeColor(), bg = BackColor();
  g.Fill(area.Intersect(clip), U' ', fg, bg);
  DrawFrame(g, area, fg, bg, clip);
  // The two border columns, and the bar's column when it shows, come off the item width: width 20
  // with a bar leaves 17.
  int width = Width() - 2 - (HasBar() ? 1 : 0);
  for (int row = 0; row < Rows(); ++row) {
    int i = top_ + row;
    if (i >= ListCount() || width <= 0) break;
    bool sel = i == selected_;
    int ifg = sel ? panel.Get(ColorPanel::MenuSelFore) : fg;
    int ibg = sel ? panel.Get(ColorPanel::MenuSelBack) : bg;
    Rect line{area.left + 1, area.top + 1 + row, area.left + 1 + width, area.top + 2 + row};
    g.Fill(line.Intersect(clip), U' ', ifg, ibg);
    DrawText(g, line.left, line.top, std::string_view(items_[i]).substr(0, width), ifg, ibg,
             line.Intersect(clip));
  }
  if (HasBar()) Bar().Draw(g, area.left, area.top, clip);
}

bool ListBox::OnKey(const InputEvent& ev) {
  if (ListCount() == 0) return false;
  // Shift still counts as plain, so capitals type ahead; Ctrl and Alt chords do not.
  const bool plain = !(ev.shift & (shift::Ctrl | shift::Alt));
  if (plain && ev.charCode >= ' ' && ev.charCode != 127) {
    TypeAhead(ev.charCode, ev.timeMs);
    return true;
  }
  if (plain && ev.keyCode == key::Backspace) {
    ShortenPrefix(ev.timeMs);
    return true;
  }
  prefix_.clear();
  // A key that still gives a character here, such as a control byte or a Ctrl or Alt chord, is
  // left unhandled.
  if (ev.charCode != 0) return false;
  // A page is one row less than the view, so the edge item stays visible; a one-row view still
  // moves by 1.
  int page = std::max(1, Rows() - 1);
  int sel = SelectedIndex();
  switch (ev.keyCode) {
    case key::Up:
      // Select clamps, so Up with nothing selected (-1) selects item 0, and Down on the last item
      // stays there.
      Select(sel - 1);
      break;
    case key::Down:
      Select(sel + 1);
      break;
    case key::PageUp:
      Select(sel - page);
      break;
    case key::PageDown:
      Select(sel + page);
      break;
    case key::Home:
      Select(0);
      break;
    case key::End:
      Select(ListCount() - 1);
      break;
    default:
      return false;
  }
  return true;
}

int ListBox::ItemAtRow(int y, bool clamp) const {
  // Row 0 of the control is the top border, so items start at y = 1.
  int row = y - 1;
  if (clamp)
    row = std::clamp(row, -1, Rows());
  else if (row < 0 || row >= Rows())
    return -1;
  int i = top_ + row;
  if (clamp) return std::clamp(i, 0, ListCount() - 1);
  return i < ListCount() ? i : -1;
}

bool ListBox::OnMouse(const MouseInfo& m) {
  // A release ends any drag, and counts as handled only when a drag was under way.
  if (m.kind == InputKind::MouseUp) return std::exchange(drag_, Drag::None) != Drag::None;
  if (m.kind == InputKind::MouseMove) {
    if (drag_ == Drag::Thumb)
      ScrollTo(Bar().ValueAt(m.x, m.y));
    else if (drag_ == Drag::Items && ListCount() > 0)
      Select(ItemAtRow(m.y, true));
    return drag_ != Drag::None;
  }
  if (m.kind != InputKind::MouseDown || m.button != button::Left) return false;
  prefix_.clear();
  // The bar is tested first, since its column, Width() - 2, would also pass the border test below.
  const BarPart part = HasBar() ? Bar().PartAt(m.x, m.y) : BarPart::None;
  if (part == BarPart::Thumb) {
    drag_ = Drag::Thumb;
    return true;
  }
  if (part != BarPart::None) {
    // Step gives the amount for the part pressed, and ScrollTo clamps the result into range.
    ScrollTo(top_ + Bar().Step(part));
    return true;
  }
  if (m.x < 1 || m.x >= Width() - 1) return false;
  int i = ItemAtRow(m.y, false);
  if (i < 0) return false;
  Select(i);
  drag_ = Drag::Items;
  if (m.doubleClick && DoubleClick) DoubleClick();
  return true;
}

bool ListBox::OnWheel(int notches) {
  // Each notch scrolls three rows without moving the selection; a positive count shows later
  // items.
  ScrollTo(top_ + 3 * notches);
  return true;
}

}  // namespace forms

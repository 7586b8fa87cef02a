#include <algorithm>
#include <string>

#include "dialog/find_form.h"
#include "engine/help.h"
#include "forms/core/application.h"

namespace dialog {
namespace {

// Cells of a row that a topic's name takes at most.
constexpr size_t kNameCells = 24;
constexpr char kMore[] = "...";

// A whole number with a comma between thousands: 1,000.
std::string Number(int n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// What the label over the list says: the hits so far, and whether there are more.
std::string HitCount(int count, bool more) {
  if (count == 0) return "No hits.";
  return Number(count) + (more ? "+ hits" : count == 1 ? " hit" : " hits");
}

// The row of a hit: the topic's name, then the line's text around the match, cut to width.
std::string HitRow(const engine::FindHit& hit, const std::string& name, size_t width) {
  std::string row = name.size() > kNameCells ? name.substr(0, kNameCells - 3) + kMore : name;
  if (hit.line == 0 || row.size() + 2 >= width) return row.substr(0, width);
  row += ": ";
  const size_t room = width - row.size();
  // Leading blanks go, unless the match begins among them.
  size_t lead = std::min(hit.text.find_first_not_of(' '), hit.text.size());
  if (lead + 1 > static_cast<size_t>(hit.column)) lead = 0;
  const std::string_view text = std::string_view(hit.text).substr(lead);
  const size_t at = static_cast<size_t>(hit.column) - 1 - lead;
  const size_t length = static_cast<size_t>(hit.length);
  if (at + length <= room || room <= 3) return row.append(text.substr(0, room));
  // Cut the start off: a little of the text before the match stays.
  const size_t keep = room > length + 3 ? (room - 3 - length) / 3 : 0;
  return row.append(kMore).append(text.substr(at - std::min(keep, at), room - 3));
}

// The list's rows are as wide as it is inside its border and scroll bar.
size_t RowWidth(const forms::ListBox& list) {
  return static_cast<size_t>(std::max(1, list.Width() - 3));
}

void ChooseHit() {
  FindForm& form = frmFind();
  form.SetTag(std::to_string(form.lstHits.SelectedIndex()));
  form.Hide();
}

// Searches the file for the words in the box, listing the hits as they are found.
void RunSearch(FindForm& form) {
  const std::string words = form.txtFindWords.Text();
  if (words.empty()) return;
  forms::ListBox& list = form.lstHits;
  list.Clear();
  form.lblHits.SetCaption("Searching...");
  forms::App().Repaint();
  const engine::HelpState& s = engine::State();
  const size_t width = RowWidth(list);
  int listed = 0, shown = 0;
  auto onHit = [&](engine::FindHit& hit) {
    hit.text = HitRow(hit, s.TopicNames[static_cast<size_t>(hit.topic)], width);
    list.AddEntry(hit.text);
    if (listed++ == 0) list.SetSelectedIndex(0);
  };
  // The screen shows the hits found so far after each block that added some.
  auto onBlock = [&] {
    if (listed == shown) return;
    shown = listed;
    form.lblHits.SetCaption("Searching... " + HitCount(listed, false));
    forms::App().Repaint();
  };
  if (!engine::HelpFindText(words, onHit, onBlock)) {
    form.lblHits.SetCaption("");
    return;
  }
  form.lblHits.SetCaption(HitCount(listed, !s.FindComplete));
  if (listed > 0) {
    list.SetSelectedIndex(0);
    list.SetFocus();
  } else {
    form.txtFindWords.SetSelectionStart(0);
    form.txtFindWords.SetSelectionLength(static_cast<int>(words.size()));
  }
}

}  // namespace

void FindLoad() {
  FindForm& form = frmFind();
  form.CentreOnScreen();
  const engine::HelpState& s = engine::State();
  form.SetBackColor(s.UtilsBackColor);
  form.SetForeColor(s.UtilsForeColor);
  for (auto& c : form.Controls()) {
    c->SetBackColor(s.UtilsBackColor);
    if (!dynamic_cast<forms::CommandButton*>(c.get())) c->SetForeColor(s.UtilsForeColor);
  }
}

void FindClick() {
  FindForm& form = frmFind();
  if (form.ActiveControl() == &form.lstHits && form.lstHits.SelectedIndex() >= 0)
    return ChooseHit();
  RunSearch(form);
}

void FindCancelClick() {
  FindForm& form = frmFind();
  form.SetTag("");
  form.Hide();
}

void HitsDoubleClick() {
  if (frmFind().lstHits.SelectedIndex() >= 0) ChooseHit();
}

void ListHits() {
  FindForm& form = frmFind();
  const engine::HelpState& s = engine::State();
  forms::ListBox& list = form.lstHits;
  list.Clear();
  form.lblHits.SetCaption("");
  if (s.FindWords.empty()) return;
  for (const engine::FindHit& hit : s.FindHits) list.AddEntry(hit.text);
  form.lblHits.SetCaption(HitCount(list.ListCount(), !s.FindComplete));
  if (s.FindHits.empty()) return;
  auto at = std::lower_bound(s.FindHits.begin(), s.FindHits.end(), s.FindAt, engine::HitBefore);
  const int index =
      s.FindShown && at != s.FindHits.end() ? static_cast<int>(at - s.FindHits.begin()) : 0;
  list.SetSelectedIndex(index);
}

}  // namespace dialog

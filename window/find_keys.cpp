#include <string>

#include "dialog/find_form.h"
#include "engine/help.h"
#include "forms/core/application.h"
#include "forms/core/input.h"
#include "window/help_main_form.h"

namespace window {

void ClearFindMark() {
  engine::HelpState& s = engine::State();
  if (s.FindLine == 0) return;
  s.FindLine = 0;
  engine::HelpDrawTopic(s.TopLine, s.LeftColumn);
}

void ShowFindDialog() {
  const engine::HelpState& s = engine::State();
  dialog::FindForm& form = dialog::frmFind();
  // The last words, selected, so that typing replaces them and Enter searches again.
  form.txtFindWords.SetText(s.FindWords);
  form.txtFindWords.SetSelectionLength(static_cast<int>(s.FindWords.size()));
  dialog::ListHits();
  form.Show(true);
  // Read afresh: a close through the control menu has unloaded the dialog meanwhile.
  const std::string result = dialog::frmFind().Tag();
  forms::App().Unload(dialog::frmFind());
  frmHelpMain().pctBackground.SetFocus();
  if (result.empty()) return;
  const size_t index = std::stoul(result);
  if (index < s.FindHits.size()) engine::HelpShowHit(s.FindHits[index]);
}

bool FindKeyPress(int charCode) {
  engine::State().FindKeyPressSeen = engine::kTrue;
  ClearFindMark();
  if (charCode != '/') return false;
  ShowFindDialog();
  return true;
}

bool FindKeyUp(int keyCode, int shift) {
  engine::HelpState& s = engine::State();
  // A key with a character has had its press handled, which may have marked a new match.
  if (s.FindKeyPressSeen)
    s.FindKeyPressSeen = engine::kFalse;
  else
    ClearFindMark();
  if (keyCode != forms::key::F1 + 2 || (shift & (forms::shift::Ctrl | forms::shift::Alt)))
    return false;
  if (s.FindWords.empty())
    ShowFindDialog();
  else
    engine::HelpFindNext(shift & forms::shift::Shift);
  return true;
}

}  // namespace window

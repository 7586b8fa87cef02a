#include "dialog/help_utils_form.h"
#include "engine/help.h"
#include "forms/core/application.h"
#include "window/help_main_form.h"

namespace window {

void ShowHistoryList() {
  const engine::HelpState& s = engine::State();
  forms::ListBox& list = dialog::frmHelpUtils().lstHistory;
  for (int i = s.HistoryCount; i >= 1; --i) list.AddEntry(s.History[i]);
  dialog::HelpUtilsForm& form = dialog::frmHelpUtils();
  form.SetCaption("History");
  // The topic shown before the current one.
  list.SetSelectedIndex(1);
  list.SetVisible(true);
  form.lstSearch.SetVisible(false);
  form.Show(true);
  // Read afresh: a close through the control menu has unloaded the dialog meanwhile.
  const std::string result = dialog::frmHelpUtils().Tag();
  forms::App().Unload(dialog::frmHelpUtils());
  frmHelpMain().pctBackground.SetFocus();
  if (!result.empty()) engine::HelpShowTopic(result);
}

}  // namespace window

#include "dialog/help_utils_form.h"
#include "engine/help.h"
#include "engine/help_index.h"
#include "engine/messages.h"
#include "forms/core/application.h"
#include "window/help_main_form.h"

namespace engine {

void HelpSearch() {
  HelpState& s = State();
  if (s.HelpFileNum == 0) {
    if (s.HelpFileName.empty()) return HelpMessage(kMsgSearchNeedsFile);
    int16_t registered = kFalse;
    HelpRegister(s.HelpFileName, registered);
    if (!registered) return HelpMessage(kMsgSearchNeedsFile);
  }
  // The list is sorted: the names come out in alphabetical order, not in file order.
  forms::ListBox& list = dialog::frmHelpUtils().lstSearch;
  for (int k : ListedTopics(s.TopicNames)) list.AddEntry(s.TopicNames[k]);
  list.SetSelectedIndex(0);
  dialog::frmHelpUtils().Show(true);
  // Read afresh: a close through the control menu has unloaded the dialog meanwhile.
  const std::string result = dialog::frmHelpUtils().Tag();
  forms::App().Unload(dialog::frmHelpUtils());
  if (window::HelpMainLoaded() && window::frmHelpMain().Visible())
    window::frmHelpMain().pctBackground.SetFocus();
  if (!result.empty()) HelpShowTopic(result);
}

}  // namespace engine

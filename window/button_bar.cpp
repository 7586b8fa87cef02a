/*
 * Acts on a button-bar click by index: 0 Contents, 1 Search, 2 Back, 3 History, 4 Copy; other
 * indexes do nothing.
 */
#include "engine/help.h"
#include "window/help_main_form.h"

namespace window {

void ButtonBarClick(int index) {
  engine::HelpState& s = engine::State();
  HelpMainForm& form = frmHelpMain();
  switch (index) {
    case 0:
      form.pctBackground.SetFocus();
      engine::HelpShowTopic("Contents");
      break;
    case 2:
      // Back: a HistoryCount of 5 drops to 3, and then History[4] is shown.
      s.HistoryCount = static_cast<int16_t>(s.HistoryCount - 2);
      form.pctBackground.SetFocus();
      engine::HelpShowTopic(s.History.at(s.HistoryCount + 1));
      break;
    case 1:
      engine::HelpSearch();
      break;
    case 3:
      ShowHistoryList();
      break;
    case 4:
      ShowCopyBox();
      break;
    default:
      break;
  }
}

}  // namespace window

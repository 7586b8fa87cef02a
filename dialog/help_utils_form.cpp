/*
 * Builds the utility dialog in its search state. The copy box, the search list and the history
 * list share one area, and only the search list starts out visible; callers swap what is shown and
 * change the caption to pick a mode. OK, Cancel and a double-click on either list lead to the
 * handlers, and frmHelpUtils and HelpUtilsLoaded reach the application's one instance.
 */
#include "dialog/help_utils_form.h"

#include "engine/names.h"
#include "forms/core/application.h"

namespace dialog {

// Members are initialised in declaration order, so the controls are added in the order the header
// declares them.
HelpUtilsForm::HelpUtilsForm()
    : forms::Form("frmHelpUtils", 14, 3, 55, 18),
      txtCopyArea(Add<forms::TextBox>("txtCopyArea")),
      cmdOK(Add<forms::CommandButton>("cmdOK")),
      cmdCancel(Add<forms::CommandButton>("cmdCancel")),
      lblSelectText(Add<forms::Label>("lblSelectText")),
      lstSearch(Add<forms::ListBox>("lstSearch")),
      lstHistory(Add<forms::ListBox>("lstHistory")),
      lblSelectTopic(Add<forms::Label>("lblSelectTopic")) {
  SetCaption("Search");
  SetBorder(forms::BorderStyle::Single);
  SetControlBox(true);
  SetBackColor(7);
  SetForeColor(0);

  // The copy box sits under the lists at (1, 2) and stays hidden until a caller switches to copy
  // mode.
  txtCopyArea.Move(1, 2, 45, 14);
  txtCopyArea.SetVisible(false);
  txtCopyArea.SetTabIndex(0);

  cmdOK.Move(40, 2, 12, 3);
  cmdOK.SetCaption("OK");
  cmdOK.SetTabIndex(3);
  SetDefaultButton(&cmdOK);

  cmdCancel.Move(40, 5, 12, 3);
  cmdCancel.SetCaption("Cancel");
  cmdCancel.SetTabIndex(4);
  SetCancelButton(&cmdCancel);

  lblSelectText.Move(1, 1, 38, 1);
  lblSelectText.SetCaption("Select text to copy to the Clipboard:");
  lblSelectText.SetVisible(false);
  lblSelectText.SetTabIndex(5);

  // The search list is the one list visible in the design state, so the dialog opens as a topic
  // search.
  lstSearch.Move(1, 2, 37, 14);
  lstSearch.SetSorted(true);
  lstSearch.SetCapitals(engine::NameCapitals());  // sorted as lookup folds names
  lstSearch.SetTabIndex(1);

  // The history list covers the same cells as the search list and starts hidden.
  lstHistory.Move(1, 2, 37, 14);
  lstHistory.SetVisible(false);
  lstHistory.SetTabIndex(2);

  lblSelectTopic.Move(1, 1, 26, 1);
  lblSelectTopic.SetCaption("Select topic to display:");
  lblSelectTopic.SetTabIndex(6);

  Load = HelpUtilsLoad;
  cmdOK.Click = [](int) { OKClick(); };
  cmdCancel.Click = [](int) { CancelClick(); };
  // A double-click on either list acts like OK, which reads the caption to decide which list gives
  // the Tag.
  lstSearch.DoubleClick = OKClick;
  lstHistory.DoubleClick = OKClick;
}

HelpUtilsForm& frmHelpUtils() {
  return forms::App().Get<HelpUtilsForm>();
}
bool HelpUtilsLoaded() {
  return forms::App().IsLoaded<HelpUtilsForm>();
}

}  // namespace dialog

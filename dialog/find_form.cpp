/*
 * Builds the Find dialog. The constructor adds its six controls, sets their places, captions and
 * tab order, names the default and cancel buttons, and hooks each event to a handler from the
 * handlers file. frmFind and FindLoaded reach the application's one instance of the form.
 */
#include "dialog/find_form.h"

#include "forms/core/application.h"

namespace dialog {

// Reference members are initialised in declaration order, so the Add calls run in the order the
// header declares the controls.
FindForm::FindForm()
    : forms::Form("frmFind", 2, 2, 76, 21),
      lblFindWhat(Add<forms::Label>("lblFindWhat")),
      txtFindWords(Add<forms::TextBox>("txtFindWords")),
      cmdFind(Add<forms::CommandButton>("cmdFind")),
      cmdCancel(Add<forms::CommandButton>("cmdCancel")),
      lblHits(Add<forms::Label>("lblHits")),
      lstHits(Add<forms::ListBox>("lstHits")) {
  SetCaption("Find");
  SetBorder(forms::BorderStyle::Single);
  SetControlBox(true);
  SetBackColor(7);
  SetForeColor(0);

  lblFindWhat.Move(1, 1, 44, 1);
  lblFindWhat.SetCaption("Find text in all topics:");

  txtFindWords.SetMultiLine(false);
  txtFindWords.Move(1, 2, 46, 3);
  txtFindWords.SetTabIndex(0);

  cmdFind.Move(48, 2, 12, 3);
  cmdFind.SetCaption("Find");
  cmdFind.SetTabIndex(2);
  SetDefaultButton(&cmdFind);

  cmdCancel.Move(61, 2, 12, 3);
  cmdCancel.SetCaption("Cancel");
  cmdCancel.SetTabIndex(3);
  SetCancelButton(&cmdCancel);

  lblHits.Move(1, 5, 72, 1);

  lstHits.Move(1, 6, 72, 13);
  // Tab index 1 puts the list between the box (0) and the buttons (2, 3), so Tab goes from the
  // words straight to the hits.
  lstHits.SetTabIndex(1);

  Load = FindLoad;
  // Click passes an int that the handlers do not use, so the lambdas drop it.
  cmdFind.Click = [](int) { FindClick(); };
  cmdCancel.Click = [](int) { FindCancelClick(); };
  lstHits.DoubleClick = HitsDoubleClick;
}

FindForm& frmFind() {
  return forms::App().Get<FindForm>();
}
bool FindLoaded() {
  return forms::App().IsLoaded<FindForm>();
}

}  // namespace dialog

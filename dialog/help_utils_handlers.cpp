/*
 * Handles the utility dialog's events. Load centres it and applies the help state's colours; OK
 * reads the caption to learn the mode, then either hands back the chosen list entry in the Tag or
 * moves text from the copy box to the clipboard; Cancel clears the Tag.
 */
#include <initializer_list>

#include "dialog/help_utils_form.h"
#include "engine/help_state.h"
#include "engine/messages.h"
#include "forms/core/application.h"

namespace dialog {

void HelpUtilsLoad() {
  HelpUtilsForm& form = frmHelpUtils();
  form.CentreOnScreen();
  const engine::HelpState& s = engine::State();
  form.SetBackColor(s.UtilsBackColor);
  for (auto& c : form.Controls()) c->SetBackColor(s.UtilsBackColor);
  form.SetForeColor(s.UtilsForeColor);
  // Only these controls take the foreground colour, so OK and Cancel keep their own text colour.
  const std::initializer_list<forms::Control*> texts = {&form.txtCopyArea, &form.lblSelectText,
                                                        &form.lstSearch, &form.lstHistory,
                                                        &form.lblSelectTopic};
  for (forms::Control* c : texts) c->SetForeColor(s.UtilsForeColor);
}

// The caption names the mode.
void OKClick() {
  HelpUtilsForm& form = frmHelpUtils();
  // The mode is copied before Hide, so later checks do not depend on the form after it is hidden.
  const std::string mode = form.Caption();
  forms::TextBox& text = form.txtCopyArea;
  if (mode == "Search") {
    form.SetTag(form.lstSearch.Text());
  } else if (mode == "History") {
    form.SetTag(form.lstHistory.Text());
  } else if (mode == "Copy" && text.SelectionLength() == 0) {
    text.SetSelectionStart(0);
    text.SetSelectionLength(static_cast<int>(text.Text().size()));
  }
  form.Hide();
  if (mode != "Copy") return;
  // The dialog is gone from the screen, so the whole text can move to the clipboard instead
  // of being copied beside it.
  const bool whole = text.SelectionLength() == static_cast<int>(text.Text().size());
  if (!forms::App().SetClipboardText(whole ? text.TakeText() : text.SelectedText()))
    engine::HelpMessage(engine::kMsgClipboardTooLarge);
}

void CancelClick() {
  HelpUtilsForm& form = frmHelpUtils();
  // An empty Tag tells the caller that no choice was made.
  form.SetTag("");
  form.Hide();
}

}  // namespace dialog

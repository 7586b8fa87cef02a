#pragma once
#include "forms/core/command_button.h"
#include "forms/core/form.h"
#include "forms/core/label.h"
#include "forms/core/list_box.h"
#include "forms/core/text_box.h"

namespace dialog {

// The utility dialog: in its design state it lists topics to search; the callers turn it into
// the history list or the copy box. Its caption names the mode; its Tag carries the result.
class HelpUtilsForm final : public forms::Form {
 public:
  HelpUtilsForm();
  // Declared in the order the form holds them.
  forms::TextBox& txtCopyArea;
  forms::CommandButton& cmdOK;
  forms::CommandButton& cmdCancel;
  forms::Label& lblSelectText;
  forms::ListBox& lstSearch;
  forms::ListBox& lstHistory;
  forms::Label& lblSelectTopic;
};

// The dialog, loaded on first reference (also after its control menu has unloaded it).
HelpUtilsForm& frmHelpUtils();
bool HelpUtilsLoaded();

// The dialog's event handlers.
void HelpUtilsLoad();
void OKClick();
void CancelClick();

}  // namespace dialog

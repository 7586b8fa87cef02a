#pragma once
#include "forms/core/command_button.h"
#include "forms/core/form.h"
#include "forms/core/label.h"
#include "forms/core/list_box.h"
#include "forms/core/text_box.h"

namespace dialog {

// The Find dialog: a one-line box for the words, the list of hits (a topic's name and the text
// around the match), Find and Cancel. Its Tag returns the index in FindHits of the hit chosen,
// or "" when none was.
class FindForm final : public forms::Form {
 public:
  FindForm();
  // Declared in the order the form holds them.
  forms::Label& lblFindWhat;
  forms::TextBox& txtFindWords;
  forms::CommandButton& cmdFind;
  forms::CommandButton& cmdCancel;
  forms::Label& lblHits;
  forms::ListBox& lstHits;
};

// The dialog, loaded on first reference (also after its control menu has unloaded it).
FindForm& frmFind();
bool FindLoaded();

// The dialog's event handlers.
void FindLoad();
// Find, and Enter: searches for the words, or shows the selected hit when the list has the focus.
void FindClick();
void FindCancelClick();
void HitsDoubleClick();

// Fills the list with the hits of the last search (FindHits), the one shown last selected.
void ListHits();

}  // namespace dialog

#include <cstddef>

#include "dialog/help_utils_form.h"
#include "engine/help.h"
#include "engine/help_index.h"
#include "engine/messages.h"
#include "forms/core/application.h"
#include "window/help_main_form.h"

namespace window {
namespace {

// The copy box holds a topic's text at most this large; a larger one would only cost memory
// nobody can use in a dialog.
constexpr size_t kMaxCopyBytes = size_t{16} << 20;

}  // namespace

void ShowCopyBox() {
  if (engine::TopicTextSize(engine::State().TopicLines) > kMaxCopyBytes)
    return engine::HelpMessage(engine::kMsgTopicTooLargeToCopy);
  // The first reference loads the dialog, centred at its design width.
  dialog::frmHelpUtils().SetWidth(63);
  dialog::HelpUtilsForm& form = dialog::frmHelpUtils();
  form.SetCaption("Copy");
  form.txtCopyArea.SetVisible(true);
  form.lstHistory.SetVisible(false);
  form.lstSearch.SetVisible(false);
  form.cmdOK.SetCaption("Copy");
  form.cmdOK.SetLeft(form.cmdOK.Left() + 8);
  form.cmdCancel.SetLeft(form.cmdOK.Left());
  form.lblSelectTopic.SetVisible(false);
  form.lblSelectText.SetVisible(true);
  form.CentreOnScreen();
  form.txtCopyArea.SetText(engine::TopicText(engine::State().TopicLines));
  // The OK handler has put the text on the clipboard; the tag is not read.
  form.Show(true);
  forms::App().Unload(dialog::frmHelpUtils());
  frmHelpMain().pctBackground.SetFocus();
}

}  // namespace window

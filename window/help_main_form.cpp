#include "window/help_main_form.h"

#include "engine/help.h"
#include "forms/core/application.h"
#include "forms/files/file_services.h"

namespace window {

HelpMainForm::HelpMainForm()
    : forms::Form("frmHelpMain", 0, 2, 80, 25),
      vscHelp(Add<forms::VScrollBar>("vscHelp")),
      pctBackground(Add<forms::PictureBox>("pctBackground")),
      cmdExit(Add<forms::CommandButton>("cmdExit")) {
  SetCaption("Help");
  SetBackColor(7);
  SetForeColor(0);
  SetControlBox(false);

  vscHelp.Move(79, 3, 1, 23);
  vscHelp.SetMin(1);
  vscHelp.SetMax(32767);
  vscHelp.SetValue(1);
  vscHelp.SetSmallStep(1);
  vscHelp.SetPageStep(1);
  vscHelp.SetTabStop(false);
  vscHelp.SetTabIndex(6);

  pctBackground.Move(0, 3, 78, 20);
  pctBackground.SetBackColor(7);
  pctBackground.SetForeColor(0);
  pctBackground.SetTabIndex(0);

  static const char* const captions[] = {"&Contents", "&Search...", "&Back", "&History...",
                                         "Co&py..."};
  for (int i = 0; i < ButtonArray::kCount; ++i) {
    auto& b = Add<forms::CommandButton>("cmdButtonBar", i);
    b.Move(13 * i, 0, 12, 3);
    b.SetCaption(captions[i]);
    // Of the bar, only Copy (index 4) starts enabled.
    b.SetEnabled(i == 4);
    b.SetTabStop(false);
    b.SetTabIndex(1 + i);
    b.SetBackColor(7);
    b.Click = ButtonBarClick;
    // Kept so that cmdButtonBar(index) can reach the button; at() throws on an index outside 0..4.
    cmdButtonBar.buttons_[i] = &b;
  }
  cmdExit.Move(65, 0, 12, 3);
  cmdExit.SetCaption("&Exit");
  cmdExit.SetTabStop(false);
  cmdExit.SetTabIndex(7);
  cmdExit.SetBackColor(7);
  cmdExit.Click = [](int) { ExitClick(); };
  SetCancelButton(&cmdExit);

  Load = HelpMainLoad;
  Unload = HelpMainUnload;
  vscHelp.Change = ScrollChange;
  pctBackground.KeyUp = BackgroundKeyUp;
  pctBackground.KeyPress = BackgroundKeyPress;
  pctBackground.MouseUp = BackgroundMouseUp;
}

HelpMainForm& frmHelpMain() {
  return forms::App().Get<HelpMainForm>();
}
bool HelpMainLoaded() {
  return forms::App().IsLoaded<HelpMainForm>();
}

void HelpMainLoad() {
  engine::HelpState& s = engine::State();
  s.TopicLines.assign(51, std::string());
  s.MissingTopicLinks.clear();
  s.TopLine = 1;
  s.LeftColumn = 1;
  HelpMainForm& form = frmHelpMain();
  form.vscHelp.SetValue(1);
  form.CentreOnScreen();
}

void HelpMainUnload(bool& cancel) {
  engine::HelpState& s = engine::State();
  // When closing, the help file is closed and its number zeroed. Otherwise the unload is cancelled
  // and the window is only hidden, so it stays loaded.
  if (s.HelpClosing) {
    if (s.HelpFileNum != 0) forms::Close(s.HelpFileNum);
    s.HelpFileNum = 0;
  } else {
    cancel = true;
    frmHelpMain().Hide();
  }
}

void ExitClick() {
  engine::HelpCloseWindow();
}

}  // namespace window

#include "engine/help.h"
#include "forms/core/application.h"
#include "window/help_main_form.h"

namespace engine {

void HelpStartup(const std::string& commandTail) {
  HelpStartupWith(commandTail, commandTail + "Vantrel.HLP", "");
}

void HelpStartupWith(const std::string& colorDir, const std::string& helpFile,
                     const std::string& topic) {
  LoadColorScheme(colorDir);
  int16_t registered = kFalse;
  HelpRegister(helpFile, registered);
  if (!registered) return;
  HelpShowTopic("Contents");
  // Without a "Contents" topic the window still opens, as an empty page that does not scroll,
  // so the user can go on with Search.
  if (window::HelpMainLoaded() && !window::frmHelpMain().Visible()) {
    window::HelpMainForm& form = window::frmHelpMain();
    form.vscHelp.SetMax(1);
    form.Show();
  }
  if (!topic.empty() && window::HelpMainLoaded()) HelpShowTopic(topic);
}

}  // namespace engine

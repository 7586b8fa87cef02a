#include "engine/help.h"
#include "forms/core/application.h"
#include "window/help_main_form.h"

namespace engine {

void HelpCloseWindow() {
  State().HelpClosing = kTrue;
  // Closing a window that was never loaded would only load it to unload it again.
  if (window::HelpMainLoaded()) forms::App().Unload(window::frmHelpMain());
}

}  // namespace engine

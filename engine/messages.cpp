/*
 * Sends each engine message to the application's message box.
 */
#include "engine/messages.h"

#include "forms/core/application.h"

namespace engine {

void HelpMessage(const std::string& text) {
  forms::App().MsgBox(text, "Help");
}

}  // namespace engine

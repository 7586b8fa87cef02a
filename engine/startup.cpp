#include "engine/help.h"
#include "forms/core/application.h"
#include "window/help_main_form.h"

namespace engine {

std::string CommandTail(int argc, const char* const* argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  size_t start = tail.find_first_not_of(' ');
  tail = start == std::string::npos ? std::string() : tail.substr(start);
  size_t cut = tail.find_first_of(std::string("\r\0", 2));
  if (cut != std::string::npos) tail.resize(cut);
  for (char& c : tail)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return tail;
}

void HelpStartup(const std::string& commandTail) {
  LoadColorScheme(commandTail);
  int16_t registered = kFalse;
  HelpRegister(commandTail + "Vantrel.HLP", registered);
  if (!registered) return;
  HelpShowTopic("Contents");
  // Without a "Contents" topic the window still opens, empty, so the user can go on.
  if (window::HelpMainLoaded() && !window::frmHelpMain().Visible()) window::frmHelpMain().Show();
}

}  // namespace engine

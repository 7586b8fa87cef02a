#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "engine/help.h"
#include "forms/core/application.h"
#include "forms/files/file_services.h"
#include "forms/terminal/curses_backend.h"

namespace {

const char kUsage[] =
    "Usage: vantrel [DIRECTORY/]\n"
    "\n"
    "Shows the topics of the help file Vantrel.HLP, with the colours of vantrel.ini,\n"
    "both looked for in DIRECTORY (which must end in \"/\" or \"\\\"; it is upper-cased\n"
    "and found without regard to case) or in the current directory.\n"
    "\n"
    "Keys: Up, Down, PgUp, PgDn, Ctrl+Home, Ctrl+End scroll; Tab, Shift+Tab select a\n"
    "cross-reference and Enter follows it; C Contents, S Search, B Back, T History,\n"
    "P Copy (or Alt with the underlined letter); Esc or Alt+E exits.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

// Text for standard error with every control byte replaced, since it may hold a path from
// the command line or a terminal name from the environment.
std::string Printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("vantrel %s\n", VANTREL_VERSION);
    return 0;
  }
  std::string why;
  auto backend = forms::OpenTerminal(why);
  if (!backend) {
    std::fprintf(stderr, "vantrel: %s\n", Printable(why).c_str());
    return 2;
  }
  forms::App().SetBackend(std::move(backend));
  try {
    engine::HelpStartup(engine::CommandTail(argc, argv));
    forms::App().Run();
  } catch (const std::exception& e) {
    forms::CloseTerminal();
    std::fprintf(stderr, "vantrel: %s\n", Printable(e.what()).c_str());
    forms::WaitForKeyIfTerminal();
    return 255;
  }
  forms::CloseAll();
  forms::CloseTerminal();
  return 0;
}

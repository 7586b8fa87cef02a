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

// Text for standard error with every control character replaced by "?", since it may hold a
// path from the command line or a terminal name from the environment: C0 and DEL, the C1
// controls 0x80-0x9F whether raw or encoded in UTF-8, and any byte that is not valid UTF-8.
std::string Printable(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    size_t n = b < 0x80                 ? 1
               : b >= 0xC2 && b <= 0xDF ? 2
               : b >= 0xE0 && b <= 0xEF ? 3
               : b >= 0xF0 && b <= 0xF4 ? 4
                                        : 0;
    bool valid = n > 0 && i + n <= text.size();
    for (size_t k = 1; valid && k < n; ++k)
      valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // The second byte rules out overlong forms, surrogates and values past U+10FFFF.
    unsigned char second = n > 1 && valid ? static_cast<unsigned char>(text[i + 1]) : 0x80;
    if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second > 0x9F) ||
        (b == 0xF0 && second < 0x90) || (b == 0xF4 && second > 0x8F))
      valid = false;
    bool control = b < 0x20 || b == 0x7F || (b == 0xC2 && second <= 0x9F);
    if (!valid || control) {
      out += '?';
      i += valid ? n : 1;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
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

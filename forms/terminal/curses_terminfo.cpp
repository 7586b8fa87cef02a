/*
 * Fills a Terminfo from the entry that TERM names, using ncurses. After setupterm loads the entry,
 * each string, flag and number capability in the name lists is copied in. The loaded ncurses
 * terminal is then freed, and the copy is checked for cursor addressing. On any failure the
 * function returns false with a readable reason in why.
 */
#include "forms/terminal/curses_terminfo.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace forms {

bool LoadTerminfo(Terminfo& entry, std::string& why) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    why = "the terminal type is not set (TERM is empty)";
    return false;
  }
  // Reset only after TERM is found, so a reused entry carries nothing from an earlier terminal.
  entry = Terminfo{};
  entry.name = term;
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) {
    // An error of 0 means the database has no such entry; other values are reported as a missing
    // database.
    why = error == 0
              ? "unknown terminal type \"" + entry.name + "\""
              : "no terminal description for \"" + entry.name + "\" (is terminfo installed?)";
    return false;
  }
  for (const std::string& name : TerminfoStringNames()) {
    // tigetstr answers (char*)-1 for names that are not string capabilities.
    const char* s = tigetstr(name.c_str());
    if (s != nullptr && s != reinterpret_cast<char*>(-1) && *s != '\0') entry.strings[name] = s;
  }
  for (const std::string& name : TerminfoFlagNames())
    if (tigetflag(name.c_str()) > 0) entry.flags.insert(name);
  for (const std::string& name : TerminfoNumberNames()) {
    int n = tigetnum(name.c_str());
    // Negative answers mean absent or not numeric and are left out.
    if (n >= 0) entry.numbers[name] = n;
  }
  del_curterm(cur_term);
  // Hardcopy (hc) and generic (gn) types are refused, along with any type that lacks cursor
  // addressing (cup).
  if (!entry.Has("cup") || entry.Flag("hc") || entry.Flag("gn")) {
    why = "the terminal type \"" + entry.name +
          "\" cannot place the cursor, which a full-screen program needs";
    return false;
  }
  return true;
}

}  // namespace forms

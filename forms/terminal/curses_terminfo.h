#pragma once
#include <string>

#include "forms/terminal/terminfo.h"

namespace forms {

// Reads the entry of $TERM from the terminfo database through ncurses. False, with the reason
// in why, when TERM is unset or unknown, or names a terminal that cannot address the cursor.
bool LoadTerminfo(Terminfo& entry, std::string& why);

}  // namespace forms

#pragma once
#include <memory>
#include <string>

#include "forms/core/backend.h"

namespace forms {

// Opens the terminal for full-screen use (ncursesw, UTF-8, mouse, short Esc delay, signal
// handlers that restore the terminal). Returns nullptr and sets why when that is not
// possible: standard input or output is not a terminal, the terminal type is unknown,
// or the locale cannot show UTF-8.
std::unique_ptr<Backend> OpenTerminal(std::string& why);

// Puts the terminal back as it was before OpenTerminal (idempotent; safe when never opened).
void CloseTerminal();

}  // namespace forms

namespace forms {

// After a failure that ends the program: when standard input is a terminal, asks for a key
// and waits for it, so the message on standard error stays readable.
void WaitForKeyIfTerminal();

}  // namespace forms

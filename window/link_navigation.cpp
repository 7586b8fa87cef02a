#include "engine/help.h"
#include "window/help_main_form.h"

namespace window {

void SelectLink(bool) {}
void BackgroundKeyPress(int) {}
void BackgroundMouseUp(int, int, int, int) {}

}  // namespace window

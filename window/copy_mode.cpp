#include "window/help_main_form.h"

namespace window {

void ShowCopyBox() {}

}  // namespace window

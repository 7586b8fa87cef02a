#include "window/help_main_form.h"

namespace window {

void ShowHistoryList() {}

}  // namespace window

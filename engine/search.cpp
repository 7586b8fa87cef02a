#include "engine/help.h"

namespace engine {

void HelpSearch() {}

}  // namespace engine

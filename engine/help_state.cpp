/*
 * Hands every caller the single shared HelpState, created on first use.
 */
#include "engine/help_state.h"

namespace engine {

HelpState& State() {
  static HelpState state;
  return state;
}

}  // namespace engine

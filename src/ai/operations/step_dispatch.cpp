// The computer opponent's step dispatcher: so far only the part every caller relies on.
#include "ai/operations/step_dispatch.h"

#include "data/state.h"
#include "ui/state.h"

namespace game {

void run_ai_step() {
  // Cleared first, so that the event loop calls the dispatcher once per pending step.
  ai_step_pending = 0;
  if (computer_sides == 0) return;
  // The step handlers of the computer opponent come here.
}

void register_ai_step_dispatch() { ui_hooks.run_ai_step = run_ai_step; }

}  // namespace game

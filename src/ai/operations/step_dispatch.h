// The computer opponent's step dispatcher, called by the event loop when a step is pending.
#pragma once

namespace game {

// Clears ai_step_pending; does nothing more while no side is played by the computer.
void run_ai_step();
// Puts the dispatcher into the event loop's hook table.
void register_ai_step_dispatch();

}  // namespace game

// The computer opponent's step dispatcher, called by the event loop when a step is pending:
// it runs at most one step handler (or set-up script) for the side the computer plays.
#pragma once

#include "ai/operations/handler_ids.inc"

namespace game {

// Every routine the dispatcher may run.
enum class ai_routine : int {
#define AI_ROUTINE_ID(name) name,
  AI_STEP_ROUTINES(AI_ROUTINE_ID)
#undef AI_ROUTINE_ID
  count
};

// The routine's name as the code calls it.
const char* ai_routine_name(ai_routine routine);
// Runs the routine itself; `nation` is read by the routines that take a nation.
void run_ai_routine(ai_routine routine, int nation);
// What the dispatcher calls to run a routine: run_ai_routine unless a test records instead.
extern void (*ai_routine_runner)(ai_routine routine, int nation);

// True when the dispatcher has a row for the phase and step (a handler may answer it).
bool ai_step_has_row(int phase, int step);

// Clears ai_step_pending, then runs the handler of the current phase and step when the
// computer plays the side concerned.
void run_ai_step();
// Puts the dispatcher into the event loop's hook table.
void register_ai_step_dispatch();

}  // namespace game

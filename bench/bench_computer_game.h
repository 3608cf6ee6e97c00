// A new game played by the computer on both sides (level 8) up to a given step, headless with
// virtual waits, for the benchmarks of the computer's answers at that step.
#pragma once

#include "data/state.h"
#include "platform/headless.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_start.h"
#include "ui/hooks.h"
#include "ui/state.h"

namespace bench {

// Plays scenario `code` from its set-up until (turn, phase, step) is entered; that step's own
// answer has not run. Its queue is cleared and hex clicks go nowhere afterwards, so a timed
// routine's clicks change nothing. False when the game does not get there. The platform must
// be started (start_on_data_set).
inline bool play_computer_game_to(int code, int turn, int the_phase, int the_step) {
  using namespace game;
  install_program_hooks();
  platform::headless_set_idle_hook([] {});
  if (!prepare_game(start_new_game, nullptr, code, 3, 8, 8, 0, 0)) return false;
  if (mouse_ready == 0) mouse_ready = 1;
  ai_step_pending = 1;
  bool lamp = false;
  const auto there = [&] { return turn_number == turn && phase == the_phase && step == the_step; };
  for (int passes = 0; passes < 400000 && quit_flag == 0 && !there(); ++passes) event_loop_pass(lamp);
  if (!there()) return false;
  clear_event_queue();
  ui_hooks.dispatch_hex_click = nullptr;
  return true;
}

}  // namespace bench

// A new game set up by hand for the computer's benchmarks: the headless platform started once
// on the data set, the scenario set up at one screen by the tests' own set-up helper, then
// both sides handed to the computer with the screen's own dialogs back.
#pragma once

#include "bench_data_set.h"
#include "data/state.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/ui_calls.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_start.h"
#include "ui/state.h"

namespace bench {

// The platform on the data set, started on the first call only; false without a data set.
inline bool start_platform_once(const char* user_name) {
  static bool ready = false;
  if (!ready) ready = start_on_data_set(user_name, "39scen.bin");
  return ready;
}

// False when the set-up did not end. Both sides are then computer-played, of kind `kind`.
inline bool new_game_set_up_by_hand(int which, int kind) {
  using namespace game;
  install_program_hooks();
  play_ui.show_message = [](const char*) {};
  play_ui.show_message_lines = [](const char* const*, int) {};
  play_ui.ask_yes_no = [](const char*) { return false; };
  play_ui.ask_yes_no_lines = [](const char* const*, int) { return false; };
  clear_event_queue();
  computer_sides = 0;
  if (!prepare_game(start_new_game, nullptr, which, 0, 0, 0, 0, 0)) return false;
  testing_support::new_game_setup::set_up_scenario(which, true, false);
  if (phase == phase_setup) return false;
  reset_play_ui();
  install_program_hooks();
  computer_sides = 3;
  allied_ai_kind = axis_ai_kind = kind;
  return true;
}

}  // namespace bench

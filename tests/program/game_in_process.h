// The teardown of a game that another one follows in the same process: the tests that play
// several games (or one game after others) in one process put the last one away with it.
#pragma once

#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "ui/event_loop.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game::testing_support {

// Puts away the game in this process (its queue, records, windows and save name), as
// before another game starts.
inline void clear_game_in_process() {
  clear_event_queue();
  free_all_game_data();
  while (window_list != nullptr) close_window(window_list->id);
  save_file_name = {};
  save_file_set = 0;
  save_description = {};
  phase = step = saved_phase = saved_step = 0;
  phasing_side = initiative_side = 0;
}

}  // namespace game::testing_support

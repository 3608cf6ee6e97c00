// Fills the data model's calls into the user interface.
#include "ui/ui_hooks.h"

#include "data/hooks.h"
#include "data/saved_globals.h"
#include "ui/map_view.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/overview.h"
#include "ui/prompt.h"
#include "ui/sound.h"
#include "ui/state.h"

namespace game {

void install_ui_hooks() {
  data_hooks.redraw_hex = redraw_hex;
  data_hooks.make_hex_visible = make_hex_visible;
  data_hooks.overview_shown = [] { return overview_mode != 0; };
  data_hooks.neighbour_wholly_in_view = neighbour_wholly_in_view;
  data_hooks.strategic_hex_xy = strategic_hex_xy;
  data_hooks.draw_direction_tick = draw_direction_tick;
  data_hooks.flat_map_style = [] { return map_style == 1; };
  data_hooks.show_prompt = show_prompt;
  data_hooks.bad_click = bad_click;
  data_hooks.animate_turn_indicator = animate_turn_indicator;
  data_hooks.sound_shutdown = sound_shutdown;
  ui_hooks.toggle_sound = toggle_sound;
  install_game_screen_hooks();
}

}  // namespace game

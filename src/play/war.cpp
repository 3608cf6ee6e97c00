// Declarations of war: the least form of each routine.
#include "play/war.h"

#include "data/saved_globals.h"
#include "play/front_options.h"
#include "play/phases.h"
#include "ui/game_screen.h"

namespace game {

void start_dow_step() { set_phase(0, 1); }

// Done: the record released, then the set-up of the nations activated this turn.
void end_dow_step() {
  set_work_buffer(0);
  set_phase(0, 2);
  set_up_forces();
}

void click_declare_war(int, int, int, int) { }

// Panels 70 pixels apart, 55 wide, from x = flag_panel_offset + 125, between y 376 and 419.
int flag_at(int x, int y) {
  const int c = x - flag_panel_offset - 125;
  if (y < 376 || y > 419 || c < 0 || c % 70 >= 55) return 99;
  return c / 70;
}

void draw_flag_panel(int, int) { }

}  // namespace game

// Declarations of war: the least form of each routine.
#include "play/war.h"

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

void cancel_dow(int, int) {}

int has_axis_garrison(int) { return 0; }

}  // namespace game

// Diplomacy, minor activation and conquest: the least form of each routine.
#include "play/diplomacy.h"

#include "data/state.h"
#include "play/state.h"
#include "play/turn_end.h"
#include "play/victory.h"

namespace game {

void click_place_seized_fleet(int, int, int, int) { }

void check_soviet_conquest() { }

void check_conquests() {
  if (in_minor_subturn()) return;
  check_game_end();
}

void activate_minor_ally(int minor, int major) {
  if (minor < 0 || minor >= nation_count) return;
  nation_record& n = nation_table[static_cast<std::size_t>(minor)];
  n.status = status_minor_ally;
  n.controller = static_cast<std::uint8_t>(major);
  set_units_controller(minor, major);
}

void activate_associated_minors() {}

}  // namespace game

// End of the player turn and the BRP figures: the part the phase machine needs so far.
#include "play/turn_end.h"

#include <algorithm>

#include "data/state.h"
#include "play/phases.h"
#include "play/war.h"
#include "ui/screen_services.h"

namespace game {

void start_player_turn() {
  set_phase(0, 1);
  start_dow_step();
}

void end_player_turn() {}

int lead_nation(int side) { return side == 2 ? 5 : 2; }

void show_turn_indicator(int nation) {
  load_nation_turn_indicator(nation == 199 ? lead_nation(phasing_side) : nation);
}

int spendable_brps(int nation) {
  if (nation < 1 || nation >= nation_count) return 0;
  const nation_record* n = &nation_table[static_cast<std::size_t>(nation)];
  if (nation > major_count) {
    if (n->controller < 1 || n->controller > major_count) return 0;
    n = &nation_table[n->controller];
  }
  if (n->brp_total + n->spent < n->spending_limit) return n->brp_total;
  return std::max(0, n->spending_limit - n->spent);
}

void set_units_controller(int nation, int controller) {
  if (nation < 0 || nation >= nation_count) return;
  const auto to = static_cast<std::uint8_t>(controller);
  for (auto& column : hex_map) {
    for (auto& hex : column) {
      for (unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->nationality == nation) u->nation = to;
      }
    }
  }
  for (unit_node* head : nation_table[static_cast<std::size_t>(nation)].slots) {
    for (unit_node* u = head; u != nullptr; u = u->next) u->nation = to;
  }
}

}  // namespace game

// Goal marks of the counters on the map.
#include "ai/operations/goals.h"

#include "ai/operations/bridgeheads.h"
#include "ai/operations/handlers.h"
#include "ai/operations/input.h"
#include "ai/operations/marked_hex.h"
#include "ai/operations/sea_zones.h"
#include "ai/operations/naval_paths.h"
#include "ai/operations/services.h"
#include "ai/operations/state.h"
#include "combat/hooks.h"
#include "data/hooks.h"
#include "play/hooks.h"
#include "ui/state.h"
#include "data/state.h"

namespace game {

// Points both goals of the counters on the map at the area owning their hex, and connects the
// data, combat, play and ui hook tables to the operations code. The hooks have to be installed
// before other code calls through them.
void set_unit_goals_to_area() {
  // Both loops start at 1, so counters in column 0 or row 0 keep their goals.
  for (int col = 1; col < map_cols; ++col) {
    for (int row = 1; row < map_rows; ++row) {
      const hex_record& hex = hex_map[col][row];
      const auto area = static_cast<std::int16_t>(hex_owner(hex));
      for (unit_node* u = hex.units; u != nullptr; u = u->next) {
        u->allied_goal = area;
        u->axis_goal = area;
      }
    }
  }
}

void install_operations_hooks() {
  data_hooks.set_unit_goals_to_area = set_unit_goals_to_area;
  combat_hooks.find_marked_hex = find_marked_hex;
  combat_hooks.ai_accept_attrition_fronts = ai_accept_attrition_fronts;
  play_hooks.count_sea_zone_factors = count_sea_zone_factors;
  install_input_hooks();
  // Fills four further play_hooks entries, none of them set here, so its place in the order is
  // free.
  install_handler_hooks();
  combat_hooks.post_naval_path_clicks = post_naval_path_clicks;
  combat_hooks.side_has_airborne_units = side_has_airborne_units;
  combat_hooks.ai_choose_old_bridgehead = ai_choose_old_bridgehead;
  ui_hooks.reset_computer_player = reset_computer_player;
}

}  // namespace game

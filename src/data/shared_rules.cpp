// Front-option and supply-source queries shared by the path search and later rules.
#include "data/shared_rules.h"

#include "data/geometry.h"
#include "data/rules.h"
#include "data/state.h"

namespace game {
int front_is_pass(int nation, int front_mask) {
  if (nation < 0 || nation >= nation_count) return 0;
  const auto& options = nation_table[static_cast<std::size_t>(nation)].front_options;
  // The option array is East, West, Mediterranean; the mask bits are 1 West, 2 East, 4 Med.
  if ((front_mask & front_west) && options[1] != option_pass) return 0;
  if ((front_mask & front_east) && options[0] != option_pass) return 0;
  if ((front_mask & front_med) && options[2] != option_pass) return 0;
  return 1;
}

int enemy_adjacent_on_pass_front(int nation, int col, int row, int crossings) {
  const hex_record& hex = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
  const int sides = land_sides(hex) | (crossings ? crossing_sides(hex) : 0);
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(sides, d)) continue;
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (!is_valid_hex(c, r)) continue;
    const hex_record& next = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    if (!front_is_pass(nation, land_fronts(next))) continue;
    for (const unit_node* u = next.units; u; u = u->next) {
      if (mutually_at_war(u->nation, nation)) return 1;
    }
  }
  return 0;
}

int enemy_adjacent_pass_land(int nation, int col, int row) {
  return enemy_adjacent_on_pass_front(nation, col, row, 0);
}

int is_allowed_supply_source(int col, int row, int nation) {
  if (nation != 1 || turn_number >= 12) return 1;
  if (get_side(hex_controller(hex_map[13][14])) == 2) return 1;
  return (col == 13 && row == 14) || (col == 15 && row == 29) || (col == 35 && row == 33);
}

int is_crossing_hexside(int col, int row, int direction) {
  if (!is_map_position(col, row)) return 0;
  return has_side(crossing_sides(hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]),
                  direction) ? 1 : 0;
}

int nation_has_offensive(int nation, int front_mask) {
  if (nation < 0 || nation >= nation_count) return 0;
  const auto& options = nation_table[static_cast<std::size_t>(nation)].front_options;
  if ((front_mask & 1) != 0 && options[1] == 1) return 1;
  if ((front_mask & 2) != 0 && options[0] == 1) return 1;
  if ((front_mask & 4) != 0 && options[2] == 1) return 1;
  return 0;
}

int minor_may_act_in_hex(int, int, int) { return 1; }

int is_friendly_hex(int nation, int col, int row) {
  if (!is_map_position(col, row) || nation <= 0 || nation >= nation_count) return 0;
  const int controller = hex_controller(hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]);
  if (controller == nation) return 1;
  return (nation_table[static_cast<std::size_t>(nation)].relations[static_cast<std::size_t>(controller)] & 0x0F) == 2
             ? 1 : 0;
}

int hex_in_enemy_zoc(int, int) { return 0; }

int allied_west_port_exists() { return 0; }

int allied_west_port_clear() { return 0; }

}  // namespace game

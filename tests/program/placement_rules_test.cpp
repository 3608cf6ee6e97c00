// Placement rules whose answer comes from another layer's install: decided here with the
// program's own tables, on the default data set.
#include <gtest/gtest.h>

#include "data/records.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "program_fixture.h"
#include "ui/game_start.h"

namespace game {
namespace {

using placement_rules = testing_support::program_test<>;

// The Axis minor allies are the fixed five, whatever their status; Germany sets up in the
// hexes they control. In 1942 Vichy France (40) is neutral and still one of them.
TEST_F(placement_rules, germany_sets_up_in_an_empty_hex_of_vichy_france) {
  for (int n = 0; n < nation_count; ++n) {
    const bool listed = n == 8 || n == 10 || n == 12 || n == 16 || n == 40;
    EXPECT_EQ(is_axis_minor_ally(n), listed ? 1 : 0) << "nation " << n;
  }
  ASSERT_TRUE(prepare_game(start_new_game, "", 2, 0, 0, 0, 0, 0));
  ASSERT_NE(nation_table[40].status, status_minor_ally);
  int col = -1;
  int row = -1;
  for (int c = 0; c < map_cols && col < 0; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& h = hex_map[c][r];
      if (hex_controller(h) == 40 && hex_owner(h) == 40 && h.units == nullptr &&
          (h.terrain & terrain_capital) == 0 && hex_landform(h) == landform_clear) {
        col = c;
        row = r;
        break;
      }
    }
  }
  ASSERT_GE(col, 0) << "an empty Vichy hex";
  build_work.index = 0;
  build_work.count = 1;
  build_work.list[0] = {5, 2};
  build_work.nation = 5;
  build_work.record = &nation_table[5];
  build_work.selected_cell = 0;
  refresh_palette_after_change();
  ASSERT_GT(build_work.cell_count, 0);
  select_palette_cell(4, 0);
  const int slot = build_work.cell_slots[0];
  const unit_node* first = nation_table[5].slots[static_cast<std::size_t>(slot)];
  ASSERT_NE(first, nullptr);
  dispatch_hex_click(1, col, row, 1);
  EXPECT_EQ(hex_map[col][row].units, first) << "the German counter stands in the Vichy hex";
}

}  // namespace
}  // namespace game

// Map-wide unit tests of the computer's unit plans module.
#include "ai/operations/unit_plans.h"

#include "data/records.h"
#include "data/state.h"

namespace game {

int any_marked_air_unit() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      for (const unit_node* u = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units;
           u != nullptr; u = u->next) {
        if (u->kind == kind_air && u->selected == 1) return 1;
      }
    }
  }
  return 0;
}

}  // namespace game

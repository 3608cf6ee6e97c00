// The computer's choice of an old bridgehead to move to the hex it has just taken.
#include "ai/operations/bridgeheads.h"

#include "ai/operations/input.h"
#include "data/geometry.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/state.h"
#include "play/state.h"
#include "ui/event_loop.h"
#include "ui/state.h"

namespace game {

void ai_choose_old_bridgehead() {
  const combat_record* record = work_buffer_kind == 4 ? move_combat_work.combat : nullptr;
  for (int scan = 1; scan <= 4; ++scan) {
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        if (record != nullptr && c == record->col && r == record->row) continue;
        hex_record& h = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
        const bool beach = hex_landform(h) == landform_beach;
        const int stacked = stacking_unit_count(c, r);
        if (scan == 1 && (stacked != 0 || beach)) continue;
        if (scan == 2 && (stacked >= 3 || beach)) continue;
        if (scan == 3 && beach) continue;
        for (unit_node* u = h.units; u != nullptr; u = u->next) {
          if (u->kind != kind_bridgehead || u->nationality + 1 != phasing_side) continue;
          bring_unit_to_top(u, c, r);
          post_hex_click(c, r);
          return;
        }
      }
    }
  }
  // None to move: Done leaves the choice, the prompt's own way out.
  post_done_key();
}

}  // namespace game

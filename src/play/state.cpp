// Definitions of the sequence of play's globals.
#include "play/state.h"

#include "data/memory.h"
#include "ui/state.h"

namespace game {

// Gives the sequence-of-play globals their storage and releases the heap records that
// move_combat_work points to. Every variable is constinit, so its starting value is in place
// before any run-time initializer and start-up order between source files cannot matter. The steps
// share these globals as their working state, and the freeing functions reset the list heads and
// the combat pointer.
constinit build_work_record build_work{};
constinit std::uint8_t build_work_active = 0;
// The extra char holds the terminating zero: 13 letters fill 14 places. Zero-initialized, each
// name reads as an empty string until loaded.
constinit std::array<std::array<char, name_length + 1>, nation_count> nation_names{};
constinit std::array<std::array<char, adjective_length + 1>, nation_count> nation_adjectives{};
constinit std::array<unit_node*, 2> combine_pair{};
constinit std::uint8_t silent_activation = 0;
constinit std::int32_t ai_step_arg = 0;
constinit std::int32_t setup_axis_goal = 0;
constinit std::int32_t sw_start_brps = 0;
constinit std::int32_t sac_factors_pending = 0;
constinit grant_work_record grant_work{};
constinit std::uint8_t grant_work_active = 0;
constinit std::int32_t grant_amount = 0;
constinit std::int32_t lend_lease_amount = 0;
constinit std::int32_t grant_fleet_chosen = 0;
constinit std::int32_t convoy_pending = 0;
constinit dow_work_record dow_work{};
constinit std::uint8_t dow_work_active = 0;
constinit std::array<std::int32_t, 3> seized_sea_factors{};
constinit std::int32_t seized_factors_left = 0;

constinit front_option_work_record front_option_work{};
constinit move_combat_work_record move_combat_work{};
constinit unit_node* destroyed_units = nullptr;
constinit std::int32_t returning_destroyed_units = 0;

// Walks the list from its head; the record fleet_move points to is spared, and afterwards is
// reachable only through that pointer.
void free_fleet_moves() {
  fleet_move_record* m = move_combat_work.fleet_moves;
  while (m != nullptr) {
    // Read before the free, because m may not be touched afterwards.
    fleet_move_record* next = m->next;
    if (m != move_combat_work.fleet_move) free_record(m);
    m = next;
  }
  move_combat_work.fleet_moves = nullptr;
}

// Same walk as free_fleet_moves, sparing current_group, the group still being formed.
void free_interception_groups() {
  interception_group* g = move_combat_work.intercept_groups;
  while (g != nullptr) {
    interception_group* next = g->next;
    if (g != move_combat_work.current_group) free_record(g);
    g = next;
  }
  move_combat_work.intercept_groups = nullptr;
}

// Clearing the pointer makes a second call return at once.
void free_combat_record() {
  if (move_combat_work.combat == nullptr) return;
  free_record(move_combat_work.combat);
  move_combat_work.combat = nullptr;
}

constinit sr_work_record sr_record{};
constinit std::int32_t sr_charge_nation = 0;
constinit std::int32_t sr_extra_charge = 0;
constinit std::int32_t sr_from_box = 0;
constinit std::int32_t sr_group_mark = 0;
constinit std::int32_t sr_group_count = 0;
constinit std::int32_t box_exit_extra = 0;
constinit std::int32_t ai_sr_mode = 0;
constinit unit_node* supply_fleet = nullptr;
constinit std::int32_t supply_dest_col = 255, supply_dest_row = 255;
// Three entries let side 1 or 2 index directly.
constinit std::array<hex_bitmap, 3> side_path_hexes{};
constinit std::array<char, 160> unit_op_prompt{};

constinit std::int32_t game_over_level = -1;

// The kind is tested first because minor_turn counts only under kind 4: a nonzero minor_turn under
// kind 6 gives false.
bool in_minor_subturn() { return work_buffer_kind == 4 && move_combat_work.minor_turn != 0; }

}  // namespace game

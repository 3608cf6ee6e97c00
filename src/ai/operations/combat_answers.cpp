// The computer's answers in combat resolution and exploitation combat.
#include "ai/operations/combat_answers.h"

#include <vector>

#include "ai/operations/advance.h"
#include "ai/operations/attack_planner.h"
#include "ai/operations/attackers.h"
#include "ai/operations/fronts.h"
#include "ai/operations/hex_counts.h"
#include "ai/operations/input.h"
#include "ai/operations/loss_choice.h"
#include "ai/strategy/areas.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/state.h"
#include "play/state.h"
#include "ui/event_loop.h"
#include "ui/state.h"

namespace game {

namespace {

hex_record& hex_of(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

// No attack designated: the walk of the planned attacks carries out the next one.
void answer_next_attack() { ai_plan_next_attack(); }

// The invasion's units to send back are chosen: the computer sends none back.
void answer_invasion_send_back() { post_done_key(); }

// Losses are owed: the removing side's handler answers them (ai_answer_combat_losses) before
// it asks for this step; nothing is left to do here.
void answer_combat_losses() {}

// The attack is resolved: exploiters at a breakthrough, else the advance.
void answer_advance(const combat_record& r) {
  if (r.breakthrough_stage != 0) {
    ai_move_exploiter();
  } else {
    ai_advance_after_combat();
  }
}

}  // namespace

void ai_combat_step() {
  const combat_record* r = move_combat_work.combat;
  if (r == nullptr || (r->resolved == 0 && r->col == 255)) return answer_next_attack();
  if (r->invasion_state == 2) return answer_invasion_send_back();
  if (r->casualties_pending != 0) return answer_combat_losses();
  if (r->resolved != 0) return answer_advance(*r);
}

unit_node* find_exploiter(int col, int row, int* out_col, int* out_row) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (plan_kind_of(u) != plan_exploitation || plan_waypoint_is(u, 0, col, row) == 0) continue;
        const bool may_leave = in_contact_with_enemy_major(c, r) == 0 || count_ground_units(c, r) > 1;
        if (!may_leave || anglo_french_allows(col, row, u->nation) == 0) {
          free_unit_plan(u);
          continue;
        }
        if (out_col != nullptr) *out_col = c;
        if (out_row != nullptr) *out_row = r;
        return u;
      }
    }
  }
  return nullptr;
}

void ai_move_exploiter() {
  const combat_record* rec = move_combat_work.combat;
  if (rec == nullptr) return post_done_key();
  int c = 0, r = 0;
  unit_node* u = find_exploiter(rec->col, rec->row, &c, &r);
  if (u == nullptr) return post_done_key();
  free_unit_plan(u);
  if (unit_ground_class(u) == class_armor) {
    bring_unit_to_top(u, c, r);
    post_hex_click(c, r);
  } else {
    ai_step_pending = 1;
  }
}

unit_node* pick_advancing_unit(int col, int row, int mode, int target_units) {
  if (is_valid_hex(col, row) == 0) return nullptr;
  hex_record& h = hex_of(col, row);
  if (h.units == nullptr) return nullptr;
  const int cnt = count_ground_units(col, row);
  const bool overstacked = ground_stack_state(h.units->nation, col, row) == 2;
  if (mode == 10) {
    if (!overstacked) return nullptr;
  } else {
    const bool contact = in_contact_with_enemy_major(col, row) != 0;
    if (mode == 2 && contact) return nullptr;
    const int goal = phasing_goal_mark(h.units);
    int kc = -1, kr = -1;
    if (goal > 0 && goal < nation_count) ai_target_hex(goal, kc, kr);
    const bool goal_gone = goal > 0 && goal < nation_count &&
                           nation_table[static_cast<std::size_t>(goal)].status == status_conquered;
    const bool may_give = !(col == kc && row == kr) || goal_gone || (goal > 6 && target_units <= 0) || overstacked;
    const bool keeps_one = cnt > 1 || (cnt == 1 && (mode != 0 || !contact));
    if (!may_give || !keeps_one) return nullptr;
  }
  std::vector<unit_node*> candidates;
  for (unit_node* u = h.units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->selected != 0 && u->supply != supply_unsupplied) candidates.push_back(u);
  }
  for (unit_node* u : candidates) {
    bring_unit_to_top(u, col, row);
    if (unit_may_advance_from(col, row) != 0) return u;
  }
  return nullptr;
}

int ai_answer_combat_losses(int side) {
  const combat_record* record = work_buffer_kind == 4 ? move_combat_work.combat : nullptr;
  if (record == nullptr || record->casualties_pending == 0) return 0;
  const int remover = record->removing_side == 1 ? other_side(phasing_side) : phasing_side;
  if (side != remover || (computer_sides & side) == 0) return 1;
  if (ai_take_combat_loss(side) == 0) return 1;
  const int the_phase = phase, the_step = step;
  run_posted_events();
  // One loss per call: the next one (or the attacker's next answer) comes with the next call.
  if (phase == the_phase && step == the_step) ai_step_pending = 1;
  return 1;
}

}  // namespace game

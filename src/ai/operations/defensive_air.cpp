// The computer's defensive air support.
#include "ai/operations/defensive_air.h"

#include <array>
#include <cstdint>

#include "ai/operations/air_estimate.h"
#include "ai/operations/attack_on_hex.h"
#include "ai/operations/attackers.h"
#include "ai/operations/front_lists.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/hex_lists.h"
#include "combat/land_combat.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/state.h"
#include "ui/event_loop.h"

namespace game {

namespace {

// Works out which air units the non-phasing computer side sends to its threatened goal hexes.
// ai_assign_air_missions walks the goal areas, ai_defend_area_hexes picks out the hexes the side
// controls, and ai_defend_hex weighs the attack on one hex and tries three levels of odds. For
// each level das_needed sets the factors wanted, plan_das_for_hex gives plans to air units near
// by, and assign_das_to_hex may withdraw them when they fall short, before the flights are made.
// `planned` and `planned_count` carry one assignment at a time between those last two functions.
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}
int factors_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }
int class_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->ground_class : 0; }
bool conquered(int nation) {
  return nation > 0 && nation < nation_count && nation_table[static_cast<std::size_t>(nation)].status == status_conquered;
}

// A capital whose owner still stands.
bool live_capital(int col, int row) {
  const hex_record& h = hex_at(col, row);
  return (h.terrain & terrain_capital) != 0 && !conquered(hex_owner(h));
}

// The units given DAS plans for the hex in the current assignment.
constexpr int planned_capacity = 64;
std::array<unit_node*, planned_capacity> planned{};
int planned_count = 0;

}  // namespace

int is_capital_hex_of(int nation, int col, int row) {
  int c = -1, r = -1;
  get_capital_hex(nation, c, r);
  return c == col && r == row ? 1 : 0;
}

// `direction` is counted from the attacked hex outward to the source hex, as ground_threat_to_hex
// steps it.
int adjacent_attack_factors(int col, int row, int source_col, int source_row, int unit_class, int direction) {
  int sum = 0;
  for (const unit_node* u = hex_at(source_col, source_row).units; u != nullptr; u = u->next) {
    if (u->kind != kind_ground || class_of(u) != unit_class) continue;
    if (ground_unit_may_attack(u, col, row, source_col, source_row, direction, 0) != 0) sum += factors_of(u);
  }
  return sum;
}

// Bits are only added to `directions`, so the caller must clear it first, as threat_to_hex does.
// An attacker in direction 3 sets bit 2, value 4.
int ground_threat_to_hex(int col, int row, int* directions) {
  animate_turn_indicator();
  int total = 0;
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    for (int unit_class : {class_infantry, class_armor}) {
      const int f = adjacent_attack_factors(col, row, c, r, unit_class, d);
      if (f == 0) continue;
      total += f;
      *directions |= 1 << (d - 1);
    }
  }
  return total;
}

int airborne_threat_to_hex(int col, int row) {
  int total = 0;
  for (int c = col - 6; c <= col + 6; ++c) {
    for (int r = row - 6; r <= row + 6; ++r) {
      if (is_valid_hex(c, r) == 0) continue;
      for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
        if (u->kind != kind_ground || class_of(u) != class_airborne || get_side(u->nation) != phasing_side) continue;
        if (airborne_may_drop(u, c, r, col, row) != 0) total += factors_of(u);
      }
    }
  }
  return total;
}

int bombardment_factors(int col, int row) {
  int naval = 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_naval && get_side(u->nation) == phasing_side) naval += factors_of(u) & 0xFF;
  }
  // The sum is divided once and the remainder dropped: fleets of 5 and 4 give 9 / 3 = 3, not 1 +
  // 1. A sum below 3 gives 0, which callers take as no bombardment.
  return naval / 3;
}

int threat_to_hex(int col, int row, int* directions) {
  *directions = 0;
  const hex_record& h = hex_at(col, row);
  return ground_threat_to_hex(col, row, directions) + air_factors_at_war(hex_controller(h), h.units) +
         airborne_threat_to_hex(col, row) + bombardment_factors(col, row);
}

int hex_defence_strength(int col, int row, int directions) {
  const hex_record& h = hex_at(col, row);
  // Any bombardment fixes the multiplier at 3, whatever defense_multiplier would give. Air factors
  // are added unmultiplied: 4 ground factors at 2 with 3 air factors make 11.
  const int m = bombardment_factors(col, row) != 0 ? 3 : defense_multiplier(col, row, directions);
  const int controller = hex_controller(h);
  return m * ground_factors_unmarked(controller, h.units) + air_factors_not_at_war(controller, h.units);
}

int das_needed(int col, int row, int threat, int directions, int kind) {
  const hex_record& h = hex_at(col, row);
  const int controller = hex_controller(h);
  const int defenders = ground_factors_unmarked(controller, h.units);
  const bool capital = live_capital(col, row);
  const bool paris = capital && hex_owner(h) == 1;
  const bool fleets_or_support = bombardment_factors(col, row) != 0 || air_factors_at_war(controller, h.units) != 0;
  if (kind == 1 && !paris) return 0;
  if (kind == 2 && !capital && !fleets_or_support) return 0;
  int odds = 4;
  if (capital) {
    if (paris && kind == 1) {
      odds = 2;
    } else if (kind == 2) {
      odds = 3;
    }
  } else if (kind == 2 && fleets_or_support) {
    odds = 3;
  }
  const int d = hex_defence_strength(col, row, directions);
  if (d == 0 || threat < strength_for_odds(odds, d)) return 0;
  // Each formula is the smallest addition that lifts the defence above half the threat (kind 3),
  // the whole threat (kind 2) or twice the threat (kind 1). Threat 20 against defence 8 needs 10 +
  // 1 - 8 = 3, 20 + 1 - 8 = 13 or 40 + 1 - 8 = 33.
  const int need = kind == 3 ? threat / 2 + 1 - d : kind == 2 ? threat + 1 - d : 2 * threat + 1 - d;
  // Support may not exceed three times the ground factors present: with 4 defenders a need of 13
  // is over 12 and gives 0, while a need of 3 stands.
  return need > 3 * defenders ? 0 : need;
}

int plan_das_for_hex(int col, int row, int needed, int* assigned) {
  int sum = 0;
  planned_count = 0;
  for (int c = col - 4; c <= col + 4 && sum < needed; ++c) {
    for (int r = row - 4; r <= row + 4 && sum < needed; ++r) {
      if (is_valid_hex(c, r) == 0) continue;
      animate_turn_indicator();
      for (unit_node* u = hex_at(c, r).units; u != nullptr && sum < needed; u = u->next) {
        if (u->kind != kind_air || u->plan != nullptr) continue;
        if (air_unit_may_fly_to(u, col, row, c, r) == 0) continue;
        if (u->nation > major_count && is_capital_hex_of(u->nation, col, row) == 0) continue;
        u->plan = new_two_hex_attack_plan(c, r, col, row);
        if (planned_count < planned_capacity) planned[static_cast<std::size_t>(planned_count++)] = u;
        // The loops stop once the sum reaches the need, so the last unit may overshoot: two units
        // of 4 for a need of 6 give 8.
        sum += factors_of(u);
      }
    }
  }
  *assigned = sum;
  return sum;
}

void assign_das_to_hex(int col, int row, int needed, int area) {
  (void)area;
  int assigned = 0;
  plan_das_for_hex(col, row, needed, &assigned);
  const hex_record& h = hex_at(col, row);
  const int owner = hex_owner(h);
  // A standing capital of nation 1, or of a nation numbered above major_count, keeps even a
  // partial assignment; elsewhere it is all or nothing.
  const bool kept = (h.terrain & terrain_capital) != 0 && (owner == 1 || owner > major_count) && !conquered(owner);
  if (kept || assigned >= needed) return;
  // Too little to deny the odds: the plans just made are withdrawn before anything flies.
  for (int i = 0; i < planned_count; ++i) free_unit_plan(planned[static_cast<std::size_t>(i)]);
  planned_count = 0;
}

void ai_defend_hex(int col, int row, int area) {
  int directions = 0;
  const int threat = threat_to_hex(col, row, &directions);
  if (threat == 0) return;
  // Kind 1 asks for the most factors and kind 3 for the fewest, so a level that cannot be met
  // still leaves the cheaper ones to try.
  for (int kind = 1; kind <= 3; ++kind) {
    const int need = das_needed(col, row, threat, directions, kind);
    if (need == 0) continue;
    assign_das_to_hex(col, row, need, area);
    fly_planned_air_missions();
  }
}

void ai_defend_area_hexes(int area) {
  std::array<std::int32_t, candidate_capacity> cols{}, rows{};
  int count = 0;
  get_front_hexes(cols.data(), rows.data(), area, count);
  const int defender = other_side(phasing_side);
  for (int i = 0; i < count; ++i) {
    const int c = cols[static_cast<std::size_t>(i)], r = rows[static_cast<std::size_t>(i)];
    if (is_valid_hex(c, r) == 0 || get_side(hex_controller(hex_at(c, r))) != defender) continue;
    ai_defend_hex(c, r, area);
  }
}

void ai_assign_air_missions() {
  const int side = other_side(phasing_side);
  const auto& goals = goals_of(side);
  const int count = goal_count_of(side);
  std::array<int, nation_count + 1> by_position{};
  for (int a = 1; a < nation_count; ++a) {
    const int rank = goals[static_cast<std::size_t>(a)].rank;
    if (rank < 1 || rank > count) continue;
    // The highest rank number goes first: with 5 goals, rank 5 lands at position 1 and rank 1 at
    // position 5. If two areas share a rank, the higher-numbered area replaces the other.
    by_position[static_cast<std::size_t>(count - rank + 1)] = a;
  }
  for (int p = 1; p <= count && p <= nation_count; ++p) {
    const int area = by_position[static_cast<std::size_t>(p)];
    if (area != 0) ai_defend_area_hexes(area);
  }
}

void reset_defensive_air_plans() {
  planned = {};
  planned_count = 0;
}

}  // namespace game

// The placement of marked force-pool counters in construction: a hex per counter by its
// placement kind, then the posted pool choice and hex click, carried out at once.
#include "ai/strategy/build_placement.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

#include "ai/operations/hex_counts.h"
#include "ai/operations/input.h"
#include "ai/operations/movement_queries.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/commitment.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/hex_lists.h"
#include "ai/strategy/threats.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/placement.h"
#include "play/redeploy.h"
#include "play/setup.h"
#include "play/supply.h"

namespace game {

// Turns marks on force-pool counters into placements on the map. place_ai_builds walks the ranked
// goals and runs fixed series of class and kind steps; each step has place_marked_unit find a
// marked, affordable counter, choose_build_hex pick a hex from the two candidate lists, and the
// posted pick carried out before the next search. The lists, last_found and build_outside_goal are
// shared by these functions, so the lists must be filled before a step runs. A mark decides which
// goal a counter is offered to, so the planners must have set the marks first.
constinit std::int32_t build_outside_goal = 0;

namespace {

constexpr int usa = 3;
constexpr int ussr = 4;

// The two candidate lists of the placer.
struct hex_list {
  std::array<std::int32_t, build_hex_capacity> cols{};
  std::array<std::int32_t, build_hex_capacity> rows{};
  int count = 0;
};
hex_list own_list;
hex_list goal_list;

// The counter the last pick was made for (the one found in the pool, before the raise).
unit_node* last_found = nullptr;

// Returned by reference so that callers can swap or clear the mark in place; every side other than
// 2 uses the Allied mark.
std::int16_t& mark_of(unit_node& u, int side) { return side == 2 ? u.axis_goal : u.allied_goal; }

// The position test comes first, so is_valid_hex is asked only about positions on the map. hex_of
// indexes without any check, so callers need a true answer from here before using it on an
// unchecked hex.
bool on_map(int col, int row) { return is_map_position(col, row) && is_valid_hex(col, row) != 0; }
hex_record& hex_of(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

// Counts the counters in all slots. placement_step compares the count before and after the posted
// events to learn whether a counter really left the pool.
int pool_size(int nation) {
  int n = 0;
  for (const unit_node* head : nation_table[static_cast<std::size_t>(nation)].slots) {
    for (const unit_node* u = head; u != nullptr; u = u->next) ++n;
  }
  return n;
}

// The ground class as the planners count it: air counters have class 0.
int class_of(const unit_node& u) {
  // Air is decided by the kind alone, before the type record is read. A ground counter without a
  // type record gives -1, which matches none of the classes the steps ask for.
  if (u.kind == kind_air) return 0;
  return u.type_rec != nullptr ? u.type_rec->ground_class : -1;
}

// Both the BRPs in hand and the rest of the spending limit must cover the cost: with 50 BRPs, a
// limit of 30 and 20 spent, a counter costing 12 is refused because only 10 remain under the
// limit.
bool affordable(const unit_node& u, int payer) {
  const nation_record& p = nation_table[static_cast<std::size_t>(payer)];
  const int cost = build_cost(&u);
  return cost <= p.brp_total && cost <= p.spending_limit - p.spent;
}

// Nations above 6 are paid for by their controller. The controller is returned unchecked, so
// place_marked_unit tests its range before using it as an index.
int payer_of(int nation) {
  return nation > 6 ? nation_table[static_cast<std::size_t>(nation)].controller : nation;
}

// Swaps marks, not list nodes: with marks 7, 0, 5 and goal 5 the slot becomes 5, 0, 7. If no later
// counter holds the goal, the head still takes it and its old mark is gone. Bad indexes and an
// empty slot change nothing.
void raise_marked_unit(int goal, int nation, int slot, int side) {
  if (nation < 0 || nation >= nation_count || slot < 0 || slot >= pool_slot_count) return;
  unit_node* head = nation_table[static_cast<std::size_t>(nation)].slots[static_cast<std::size_t>(slot)];
  if (head == nullptr) return;
  const std::int16_t m = mark_of(*head, side);
  mark_of(*head, side) = static_cast<std::int16_t>(goal);
  for (unit_node* u = head->next; u != nullptr; u = u->next) {
    if (mark_of(*u, side) == goal) {
      mark_of(*u, side) = m;
      return;
    }
  }
}

void raise(int goal, int nation, int slot, int side) {
  if (side == 2) {
    raise_axis_marked_unit(goal, nation, slot);
  } else {
    raise_allied_marked_unit(goal, nation, slot);
  }
}

// Each placement step: one counter posted and carried out at a time, until the first
// counter for which nothing is posted. A pick the rules refuse leaves the pool as it was:
// the counter found is then marked as tried and loses its mark, so that every marked counter
// is offered once; the pool's size bounds the step in any case.
template <typename post>
void placement_step(int nation, post one) {
  // Taken once, before the loop: with 10 counters in the pool at most 11 rounds run, even if the
  // rules refuse every pick.
  int guard = pool_size(nation) + 1;
  while (guard-- > 0) {
    const int before = pool_size(nation);
    // Cleared each round so that a round that finds no counter cannot put the blame on the one
    // from the round before.
    last_found = nullptr;
    ai_step_pending = 0;
    if (one() == 0) break;
    ai_step_pending = 0;
    run_posted_events();
    // An unchanged pool size after the events means the counter was not built. Setting
    // displaced_enemy takes it out of later searches, which skip counters with that flag.
    if (pool_size(nation) == before && last_found != nullptr) {
      last_found->displaced_enemy = 1;
      last_found->allied_goal = 0;
      last_found->axis_goal = 0;
    }
  }
}

// The list is emptied before collecting, and both calls get the count by reference, so hexes of
// the previous goal do not linger.
void fill_goal_list(hex_list& list, int area) {
  clear_hex_list(list.cols.data(), list.rows.data(), list.count);
  collect_area_hexes(list.cols.data(), list.rows.data(), area, list.count);
}

bool is_allies_phasing() { return phasing_side == 1; }

}  // namespace

void raise_allied_marked_unit(int goal, int nation, int slot) { raise_marked_unit(goal, nation, slot, 1); }
void raise_axis_marked_unit(int goal, int nation, int slot) { raise_marked_unit(goal, nation, slot, 2); }

// A 1 has the same effect as a hex from outside the goal: place_marked_unit gives the counter a
// new SR plan.
int is_turn2_special_hex(int col, int row, int goal) {
  if (turn_number != 2) return 0;
  if (goal == 16) return 1;
  if (goal == 15 && on_map(col, row) && hex_owner(hex_of(col, row)) == 5 && col < 24) return 1;
  return 0;
}

// A chain of vetoes: the first rule that fails refuses the hex, and only a hex passing them all
// gives 1. The map test must stay first because hex_of does not check its indexes. Classes 1 to 3
// are under the ground stacking rule, 4 is airborne, 0 air and 5 fleets.
int can_place_build(int col, int row, int nation, int goal, int side, int kind, int cls) {
  if (!on_map(col, row)) return 0;
  const hex_record& hex = hex_of(col, row);
  const int owner = hex_owner(hex);
  // 1. Own hexes; the Free French also build in British ones.
  if (owner != nation && !(nation == 41 && owner == 2)) return 0;
  if (is_malta_or_gibraltar(col, row) != 0) return 0;
  // An owned hex held by someone else is refused. For the Free French in a British hex this means
  // that Britain itself must control it.
  if (hex_controller(hex) != owner) return 0;
  if (ai_alignment(hex_controller(hex)) != side) return 0;
  // A hex in an enemy zone of control is refused unless it is a fortress.
  if (hex_in_enemy_zoc(col, row) != 0 && hex_landform(hex) != landform_fortress) return 0;
  // 6. Not taken this turn.
  if (mutually_at_war(hex_start_controller(hex), nation)) return 0;
  if (has_adjacent_enemy_supply_path(nation, col, row) != 0) return 0;
  if (hex_in_supply_special(col, row, nation, nation) == 0) return 0;
  if ((cls == 1 || cls == 2 || cls == 3) && ground_stack_state(nation, col, row) != 0) return 0;
  // 10. Defence placement keeps interior hexes to one unit each.
  if (kind == 7 && hex_adjacent_to_enemy(nation, col, row, 0) == 0 && hex_under_threat(col, row, phasing_side) == 0 &&
      count_ground_units(col, row) != 0) {
    return 0;
  }
  // Before turn 20 the Soviets spread out: an attack or defence counter goes only to a hex without
  // ground units, at the front as well as in the interior.
  if ((kind == 1 || kind == 7) && nation == ussr && turn_number < 20 && count_ground_units(col, row) != 0) return 0;
  if (is_allies_phasing() && col == 13 && row == 12 && count_ground_units(col, row) != 0) return 0;
  // On turn 2 of an Allied phase, French counters enter these two hexes only when an enemy is
  // adjacent.
  if (is_allies_phasing() && turn_number == 2 && nation == 1 && ((col == 13 && row == 13) || (col == 14 && row == 14)) &&
      hex_adjacent_to_enemy(nation, col, row, 0) == 0) {
    return 0;
  }
  if ((kind == 2 || kind == 8) && count_ground_units(col, row) != 0) return 0;
  // 15. Air and airborne counters need a place an air unit can use.
  if (cls == 4 || cls == 0) {
    const std::uint32_t places = terrain_capital | terrain_objective | terrain_port | terrain_city |
                                 terrain_dual_city | terrain_dual_port;
    if ((hex.terrain & places) == 0 && hex_has_airbase(col, row, nation) == 0) return 0;
  }
  // A fleet counts nine factors, so the port needs room for nine more and must hold fewer than 36:
  // with 27 present a fourth fleet may still come, with 36 it is refused.
  if (cls == 5 && ((hex.terrain & terrain_port) == 0 || naval_room(col, row) < 9 || naval_factors_in_hex(col, row) >= 36)) {
    return 0;
  }
  if (is_allies_phasing() && turn_number >= 12 && cls == 3 && hex_has_naval_unit(col, row) != 0) return 0;
  // Before turn 12 British class 3 counters are limited to the hexes is_british_replacement_hex
  // accepts; from turn 12 the rule above applies instead, which keeps class 3 out of hexes with
  // naval units.
  if (is_allies_phasing() && turn_number < 12 && nation == 2 && cls == 3 && is_british_replacement_hex(col, row) == 0) {
    return 0;
  }
  // A distance below 2 covers hex 13, 14 itself and its direct neighbours.
  if (is_allies_phasing() && nation == 1 && cls == 3 && hex_distance(col, row, 13, 14) < 2) return 0;
  // 20. Airborne counters stay clear of hostile neighbours.
  if (kind == 6) {
    ai_all_targets = 1;
    for (int d = 1; d <= 6; ++d) {
      // Only neighbours reached over a land or crossing side count; a hostile hex behind any other
      // side does not stop the placement.
      if (!has_side(land_sides(hex), d) && !has_side(crossing_sides(hex), d)) continue;
      int c = col;
      int r = row;
      step_hex(c, r, d);
      if (on_map(c, r) && is_hostile_hex(nation, c, r, goal) != 0) return 0;
    }
  }
  if ((nation == 1 || nation == 2) && anglo_french_allows(col, row, nation) == 0) return 0;
  if (hex_always_ok(col, row, nation) == 0) return 0;
  return 1;
}

// Scans the hexes within 8 of the starting hex and within 12 of the goal's target hex, keeping the
// one with the smallest enemy distance above 4. With distances 7, 5, 4 and 5 the first 5 wins, as
// a later equal does not replace it. If none qualifies, the hex stays as it was.
void refine_build_hex(int& col, int& row, int nation, int goal, int side, int kind, int cls) {
  int key_col = 0;
  int key_row = 0;
  ai_target_hex(goal, key_col, key_row);
  // The start is copied because col and row are overwritten during the scan; without the copies
  // the window would drift with each better hex.
  const int c0 = col;
  const int r0 = row;
  int best = 100;
  for (int c = c0 - 8; c <= c0 + 8; ++c) {
    for (int r = r0 - 8; r <= r0 + 8; ++r) {
      if (!on_map(c, r) || hex_distance(c, r, c0, r0) > 8 || hex_distance(c, r, key_col, key_row) > 12) continue;
      if (can_place_build(c, r, nation, goal, side, kind, cls) == 0 || air_room(c, r, nation) <= 0) continue;
      const int d = dist_to_enemy_hex(nation, c, r);
      if (d > 4 && d < best) {
        best = d;
        col = c;
        row = r;
      }
    }
  }
}

// Each preference is a full pass over a list, so a front hex at the end of the list beats a plain
// one at its start. The hex is written only when a pass succeeds, and each hex taken has passed
// can_place_build.
int choose_build_hex(const std::int32_t* own_cols, const std::int32_t* own_rows, const std::int32_t* goal_cols,
                     const std::int32_t* goal_rows, int own_count, int goal_count, int nation, int goal, int side,
                     int kind, int cls, int& col, int& row) {
  const auto first = [&](const std::int32_t* cols, const std::int32_t* rows, int count, auto test) {
    for (int i = 0; i < count; ++i) {
      if (can_place_build(cols[i], rows[i], nation, goal, side, kind, cls) != 0 && test(cols[i], rows[i])) {
        col = cols[i];
        row = rows[i];
        return true;
      }
    }
    return false;
  };
  const auto any = [](int, int) { return true; };
  const auto front = [&](int c, int r) { return is_front_hex(c, r, nation, goal) != 0; };
  const auto open_front = [&](int c, int r) { return is_open_front_hex(c, r, nation, goal) != 0; };
  const auto near_front = [&](int c, int r) { return is_near_front_hex(c, r, nation, goal) != 0; };
  const auto threatened = [&](int c, int r) { return hex_is_threatened(c, r, nation, goal) != 0; };
  // A hit in the nation's own list raises build_outside_goal, which stays up until
  // place_marked_unit has read and cleared it.
  const auto own = [&](auto test) {
    if (!first(own_cols, own_rows, own_count, test)) return false;
    build_outside_goal = 1;
    return true;
  };
  switch (kind) {
    case 1:
    case 6:
    case 7:
    case 8:
      // The goal's area is tried from front to open front, near front, threatened hexes in an
      // Allied phase, and then any allowed hex. The own list is reached only when all of these
      // fail.
      if (first(goal_cols, goal_rows, goal_count, front) || first(goal_cols, goal_rows, goal_count, open_front) ||
          first(goal_cols, goal_rows, goal_count, near_front) ||
          (is_allies_phasing() && first(goal_cols, goal_rows, goal_count, threatened)) ||
          first(goal_cols, goal_rows, goal_count, any)) {
        return 1;
      }
      // The Soviets prefer front hexes in their own list too; other nations go on to threatened
      // hexes or any allowed one.
      if (nation == ussr && (own(front) || own(near_front))) return 1;
      if (is_allies_phasing() && own(threatened)) return 1;
      return own(any) ? 1 : 0;
    case 2:
      if (first(goal_cols, goal_rows, goal_count, any)) return 1;
      return own(any) ? 1 : 0;
    case 3:
      // Passing a count of 1 limits the search to the first hex of the list, so the step fails if
      // that hex is refused, whatever follows it.
      return goal_count > 0 && first(goal_cols, goal_rows, 1, any) ? 1 : 0;
    case 4: {
      const auto air_ok = [&](int c, int r) { return air_room(c, r, nation) > 0; };
      if (!first(goal_cols, goal_rows, goal_count, air_ok) && !own(air_ok)) return 0;
      // Only air counters are moved, not the airborne ones that share this kind. The outside-goal
      // flag still tells which list the first hex came from, even if the refined hex lies
      // elsewhere.
      if (cls == 0) refine_build_hex(col, row, nation, goal, side, kind, cls);
      return 1;
    }
    case 5: {
      const auto sea_ok = [](int c, int r) { return naval_room(c, r) > 8; };
      // The own list is searched directly, without raising the outside-goal flag.
      return first(goal_cols, goal_rows, goal_count, sea_ok) || first(own_cols, own_rows, own_count, sea_ok) ? 1 : 0;
    }
    default:
      return 0;
  }
}

// Searches the slots in order for the first untried, affordable counter of the size and class with
// a fitting mark, brings the mark to the head of its slot and posts that slot with a hex. A 1
// means posted, not yet built: placement_step runs the events and sees the outcome.
int place_marked_unit(const std::int32_t* own_cols, const std::int32_t* own_rows, const std::int32_t* goal_cols,
                      const std::int32_t* goal_rows, int own_count, int goal_count, int nation, int size, int goal,
                      int cls, int side, int kind) {
  if (nation < 0 || nation >= nation_count) return 0;
  const int payer = payer_of(nation);
  if (payer < 0 || payer >= nation_count) return 0;
  nation_record& rec = nation_table[static_cast<std::size_t>(nation)];
  for (int slot = 0; slot < pool_slot_count; ++slot) {
    for (unit_node* u = rec.slots[static_cast<std::size_t>(slot)]; u != nullptr; u = u->next) {
      if (u->displaced_enemy != 0 || u->type_rec == nullptr || u->type_rec->factors != size) continue;
      if (cls == 5) {
        // A fleet matches with any nonzero mark; the other counters must carry exactly this goal.
        if (u->kind != kind_naval || mark_of(*u, side) == 0) continue;
      } else if (u->kind == kind_naval || class_of(*u) != cls || mark_of(*u, side) != goal) {
        continue;
      }
      if (!affordable(*u, payer)) continue;
      last_found = u;
      raise(goal, nation, slot, side);
      if (cls == 5) mark_of(*u, side) = 0;
      // The posted pick names a slot, not a counter, so from here the head of the slot is the one
      // that gets the plan and the tried flag.
      unit_node* head = rec.slots[static_cast<std::size_t>(slot)];
      int col = 0;
      int row = 0;
      if (choose_build_hex(own_cols, own_rows, goal_cols, goal_rows, own_count, goal_count, nation, goal, side, kind,
                           cls, col, row) == 0) {
        // Without a hex the counter loses its mark. Kinds 3 and 7 keep it for ground and air
        // classes, because place_ai_builds follows them with another kind for the same class,
        // which may still find a hex.
        if (cls == 5 || (kind != 3 && kind != 7)) mark_of(*head, side) = 0;
        build_outside_goal = 0;
        return 0;
      }
      // The old plan is freed before the new one is set. Fleets get no SR plan.
      if (cls != 5 && (build_outside_goal == 1 || is_turn2_special_hex(col, row, goal) == 1)) {
        free_unit_plan(head);
        head->plan = new_sr_plan();
      }
      head->displaced_enemy = 1;
      ai_pick_pool_unit(slot, col, row);
      build_outside_goal = 0;
      return 1;
    }
  }
  return 0;
}

int place_marked_unit_any_size(const std::int32_t* own_cols, const std::int32_t* own_rows,
                               const std::int32_t* goal_cols, const std::int32_t* goal_rows, int own_count,
                               int goal_count, int nation, int goal, int cls, int side, int kind) {
  if (cls == 5 || cls == 0) {
    return place_marked_unit(own_cols, own_rows, goal_cols, goal_rows, own_count, goal_count, nation, cls == 5 ? 9 : 1,
                             goal, cls, side, kind);
  }
  // Larger counters go first. A success ends the call, and the next round starts again from size
  // 6.
  for (int size = 6; size >= 1; --size) {
    if (place_marked_unit(own_cols, own_rows, goal_cols, goal_rows, own_count, goal_count, nation, size, goal, cls, side,
                          kind) != 0) {
      return 1;
    }
  }
  return 0;
}

// Unlike place_marked_unit this chooses no hex and raises no mark: any nonzero Allied mark will
// do, and hex 0, 0 is posted.
int place_us_unit(int size, int cls) {
  const int payer = usa;
  nation_record& rec = nation_table[usa];
  for (int slot = 0; slot < pool_slot_count; ++slot) {
    for (unit_node* u = rec.slots[static_cast<std::size_t>(slot)]; u != nullptr; u = u->next) {
      if (u->displaced_enemy != 0 || u->type_rec == nullptr || u->type_rec->factors != size) continue;
      if (cls == 5) {
        if (u->kind != kind_naval) continue;
      } else if (u->kind == kind_naval || class_of(*u) != cls) {
        continue;
      }
      if (u->allied_goal == 0 || !affordable(*u, payer)) continue;
      last_found = u;
      unit_node* head = rec.slots[static_cast<std::size_t>(slot)];
      if (cls == 5) {
        u->allied_goal = 0;
      } else {
        free_unit_plan(head);
        head->plan = new_sr_plan();
      }
      head->displaced_enemy = 1;
      ai_pick_pool_unit(slot, 0, 0);
      build_outside_goal = 0;
      return 1;
    }
  }
  return 0;
}

int place_us_unit_any_size(int cls) {
  if (cls == 5 || cls == 0) return place_us_unit(cls == 5 ? 9 : 1, cls);
  for (int size = 6; size >= 1; --size) {
    if (place_us_unit(size, cls) != 0) return 1;
  }
  return 0;
}

void place_us_builds() {
  ai_driven_scope driven;
  for (int cls : {3, 1, 2, 4, 0, 5}) placement_step(usa, [&] { return place_us_unit_any_size(cls); });
}

// Runs infantry, replacements and airborne for the own area and then for the goals, next armour
// and air in the same way, and fleets last. Each counter must still be affordable when its turn
// comes, so this order decides what is built when BRPs run short.
void place_ai_builds(int nation, int side) {
  if (nation < 1 || nation >= nation_count) return;
  ai_driven_scope driven;
  ai_step_pending = 0;
  ranked_list list{};
  const int count = std::min(ranked_goal(side, list), nation_count);
  if (nation == usa) {
    place_us_builds();
    return;
  }
  // Both kinds need a hex without ground units, but kind 2 takes the first allowed hex while kind
  // 8 looks through the front preferences first.
  const int replacement_kind = phasing_side == 2 ? 2 : 8;
  const auto step = [&](int goal, int cls, int kind) {
    placement_step(nation, [&] {
      return place_marked_unit_any_size(own_list.cols.data(), own_list.rows.data(), goal_list.cols.data(),
                                        goal_list.rows.data(), own_list.count, goal_list.count, nation, goal, cls, side,
                                        kind);
    });
  };
  const auto own_area = [&](std::initializer_list<std::pair<int, int>> steps) {
    // The nation's number serves as its area number and as the goal of the marks, and both
    // candidate lists are the same here.
    fill_goal_list(own_list, nation);
    goal_list = own_list;
    for (const auto& [cls, kind] : steps) step(nation, cls, kind);
  };
  const auto goals = [&](auto steps_for) {
    for (int e = 1; e <= count; ++e) {
      const ranked_entry& r = list[static_cast<std::size_t>(e)];
      // Entries count from 1. The nation's own area is skipped because own_area handles it.
      if (r.area < 1 || r.area >= nation_count || r.area == nation) continue;
      fill_goal_list(goal_list, r.area);
      steps_for(r);
    }
  };
  own_area({{1, 3}, {3, replacement_kind}, {1, 7}, {1, 1}, {4, 6}});
  goals([&](const ranked_entry& r) {
    const ai_goal& g = goals_of(side)[static_cast<std::size_t>(r.area)];
    const bool attacking = g.posture == 4 || g.posture == 3;
    const int target = get_effective_nation(r.area);
    int k = 7;
    // Attack placement needs an attack posture on both sides; the Axis also needs a Conquer goal
    // and a target it may attack. Otherwise the counters are spread for defence.
    if ((side == 2 && ai_may_attack_nation(nation, target) == 1 && r.kind == 1 && attacking) ||
        (side == 1 && attacking)) {
      k = 1;
    }
    if (turn_number == 2 && side == 2 && r.area == 15) k = 1;
    // Kind 1 follows k so that counters the defence kind found no hex for get a second try without
    // its limit of one unit per interior hex.
    for (const auto& [cls, kind] : {std::pair{1, k}, {1, 1}, {3, replacement_kind}, {4, 6}}) step(r.area, cls, kind);
  });
  own_area({{2, 7}, {2, 1}, {0, 4}});
  goals([&](const ranked_entry& r) {
    // The posture plays no part for armour: permission to attack and a Conquer goal are enough,
    // for either side.
    const int k = ai_may_attack_nation(nation, get_effective_nation(r.area)) == 1 && r.kind == 1 ? 1 : 7;
    for (const auto& [cls, kind] : {std::pair{2, k}, {2, 1}, {0, 4}}) step(r.area, cls, kind);
  });
  clear_hex_list(own_list.cols.data(), own_list.rows.data(), own_list.count);
  collect_area_sea_hexes(own_list.cols.data(), own_list.rows.data(), nation, own_list.count);
  goal_list = own_list;
  // One step serves the fleets of all goals, because fleets match on any mark.
  step(nation, 5, 5);
}

void reset_build_placement() {
  build_outside_goal = 0;
  own_list = hex_list{};
  goal_list = hex_list{};
  // The pointer refers to a pool counter of the old game and must not be kept into the next one.
  last_found = nullptr;
}

}  // namespace game

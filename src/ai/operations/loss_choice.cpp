// The computer's choice of the counters it gives up.
#include "ai/operations/loss_choice.h"

#include <array>
#include <cstdint>

#include "ai/operations/refused_clicks.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/hex_lists.h"
#include "combat/attrition.h"
#include "combat/movement.h"
#include "data/geometry.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/redeploy.h"
#include "play/setup.h"
#include "play/state.h"
#include "ui/event_loop.h"

namespace game {

namespace {

// Picks the counters the computer loses, in two separate flows: ai_take_combat_loss pays the
// factors a land combat still owes, and ai_choose_attrition_elimination gives up ground units or a
// whole hex in attrition. A call posts at most one hex click and returns, so a larger debt is paid
// over repeated calls that read move_combat_work afresh. Searches run from the preferred (class,
// factors) pairs to a smallest-counter fallback. The click names only a hex, so the chosen counter
// is first brought to the top of its stack. Each flow keeps its own memory of refused hexes,
// started with a key of the present situation before any search.
struct class_factors {
  int unit_class;
  int factors;
};

// Replacements first, then infantry, armour and airborne by size.
constexpr std::array<class_factors, 10> base_order{{
    {3, 1}, {1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {4, 2}, {2, 4}, {4, 3}, {2, 5}}};

using combat_order = std::array<class_factors, 11>;
// By the factors owed: 1, 2, 3, 4, 5 to 10, any other.
constexpr std::array<combat_order, 6> combat_orders{{
    {{{3, 1}, {1, 1}, {1, 2}, {0, 1}, {1, 3}, {2, 2}, {4, 2}, {2, 3}, {2, 4}, {4, 3}, {2, 5}}},
    {{{1, 2}, {2, 2}, {4, 2}, {1, 3}, {2, 3}, {2, 4}, {4, 3}, {2, 5}, {3, 1}, {1, 1}, {0, 1}}},
    {{{1, 3}, {2, 3}, {2, 4}, {4, 3}, {2, 5}, {1, 2}, {2, 2}, {4, 2}, {3, 1}, {1, 1}, {0, 1}}},
    {{{2, 4}, {2, 5}, {1, 3}, {2, 3}, {4, 3}, {1, 2}, {2, 2}, {4, 2}, {3, 1}, {1, 1}, {0, 1}}},
    {{{2, 5}, {2, 4}, {1, 3}, {2, 3}, {4, 3}, {1, 2}, {2, 2}, {4, 2}, {3, 1}, {1, 1}, {0, 1}}},
    {{{1, 3}, {1, 2}, {3, 1}, {1, 1}, {2, 5}, {2, 4}, {2, 3}, {2, 2}, {4, 3}, {4, 2}, {0, 1}}},
}};

hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}
// A unit without a type record yields 0, which is also the number for air, so a search for class 0
// has to test the kind as well.
int class_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->ground_class : 0; }
int factors_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }
// A nation number outside the table gives 0, which matches neither side 1 nor side 2.
int alignment_of(int n) {
  return n > 0 && n < nation_count ? nation_table[static_cast<std::size_t>(n)].setup_order : 0;
}
// The range test comes first, so a hex without a controller (0) counts as at war with nobody.
bool at_war(int a, int b) {
  return a > 0 && a < nation_count && b > 0 && b < nation_count && mutually_at_war(a, b);
}

// Visits column by column, and the visitor cannot stop the scan: a return inside it only ends that
// hex. Searches that keep the best find therefore run over the whole map.
template <class Visit>
void each_valid_hex(Visit visit) {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      if (is_valid_hex(col, row) != 0) visit(col, row);
    }
  }
}

// The factors the current combat still owes (0 without a combat record).
int factors_owed() {
  const combat_record* c = move_combat_work.combat;
  return c != nullptr ? c->factors_to_remove : 0;
}

// An index out of range falls back to entry 0, so callers always get a valid reference.
const attrition_entry& current_entry() {
  int i = move_combat_work.attrition_index;
  if (i < 0 || i >= attrition_entry_count) i = 0;
  return move_combat_work.attrition_entries[static_cast<std::size_t>(i)];
}

// A counter the removing side may click: one of its own, outlined, of the class and factors.
bool loss_counter_fits(const unit_node* u, int unit_class, int factors, int side) {
  return (u->kind == kind_ground || u->kind == kind_air) && u->selected != 0 &&
         get_side(u->nation) == side && class_of(u) == unit_class && factors_of(u) == factors;
}

// Clicks the rules refused: combat losses and attrition eliminations.
refused_clicks combat_refusals;
refused_clicks elimination_refusals;

// The memory is told of the hex before the click is posted, which lets a later call with the same
// situation pass over a hex that brought no result.
void click_hex(refused_clicks& memo, int col, int row) {
  memo.posted(col, row);
  post_hex_click(col, row);
}

// The smallest outlined counter of the side, when no table pair is found.
int find_smallest_loss_counter(int* col, int* row, int side) {
  unit_node* best = nullptr;
  int best_col = 0, best_row = 0;
  each_valid_hex([&](int c, int r) {
    // Refusals are kept by hex, so one refused counter takes its whole stack out of the search.
    if (combat_refusals.refused(c, r)) return;
    for (unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
      if ((u->kind != kind_ground && u->kind != kind_air) || u->selected == 0 ||
          get_side(u->nation) != side)
        continue;
      // The strict comparison keeps the first of equal counters: with factors 2, 1 and 1 in scan
      // order, the second one is chosen.
      if (best == nullptr || factors_of(u) < factors_of(best)) {
        best = u;
        best_col = c;
        best_row = r;
      }
    }
  });
  if (best == nullptr) return 0;
  // The stack is reordered only after the scan, since moving a counter while its list is walked
  // could skip others or visit them twice.
  bring_unit_to_top(best, best_col, best_row);
  *col = best_col;
  *row = best_row;
  return 1;
}

// Hexes strong for the defender: capital or objective, fortress, bridgehead.
bool strong_hex(int col, int row) {
  const hex_record& h = hex_at(col, row);
  if ((h.terrain & (terrain_capital | terrain_objective)) != 0) return true;
  const int form = hex_landform(h);
  if (form == landform_fortress || form == landform_island_fort) return true;
  for (const unit_node* u = h.units; u != nullptr; u = u->next) {
    if (u->kind == kind_bridgehead) return true;
  }
  return false;
}

// The area of the side's goal of the given rank, 0 when none has it.
int area_of_rank(int side, int rank) {
  // Areas start at 1, which leaves 0 free to mean that no goal has this rank. Should two share a
  // rank, the lower area number is returned.
  const auto& goals = goals_of(side);
  for (int a = 1; a < nation_count; ++a) {
    if (goals[static_cast<std::size_t>(a)].rank == rank) return a;
  }
  return 0;
}

// Scratch lists for collect_area_hexes, where cols[i] and rows[i] form one hex. That call receives
// bare pointers and no capacity, so 600 entries must cover the largest area.
struct area_hexes {
  std::array<std::int32_t, 600> cols{}, rows{};
  int count = 0;
};

// A selected (attacking) unit stands across a land or crossing hexside of the hex.
bool selected_unit_next_to(int col, int row) {
  const hex_record& h = hex_at(col, row);
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(land_sides(h) | crossing_sides(h), d)) continue;
    // step_hex moves the position in place, so each direction starts again from a fresh copy of
    // the hex.
    int c = col, r = row;
    step_hex(c, r, d);
    if (!is_map_position(c, r)) continue;
    for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
      if (u->selected != 0) return true;
    }
  }
  return false;
}

// The smallest unit attrition may take next to the attackers, when the ordered search finds
// nothing while the rules still ask for units.
int find_smallest_attrition_unit(int* col, int* row) {
  unit_node* best = nullptr;
  int best_col = 0, best_row = 0;
  each_valid_hex([&](int c, int r) {
    // Only hexes beside a selected unit count here; the ordered search in find_area_loss_counter
    // has no such test but looks only in the goal areas.
    if (elimination_refusals.refused(c, r) || !selected_unit_next_to(c, r)) return;
    for (unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
      if (attrition_loss_candidate(u, c, r) == 0) continue;
      if (best == nullptr || factors_of(u) < factors_of(best)) {
        best = u;
        best_col = c;
        best_row = r;
      }
    }
  });
  if (best == nullptr) return 0;
  bring_unit_to_top(best, best_col, best_row);
  *col = best_col;
  *row = best_row;
  return 1;
}

}  // namespace

int base_loss_order(int index, int* factors) {
  if (index < 0 || index >= static_cast<int>(base_order.size())) return 0;
  const class_factors& entry = base_order[static_cast<std::size_t>(index)];
  if (factors != nullptr) *factors = entry.factors;
  return entry.unit_class;
}

// The factors owed choose the table: 3 owed gives table 2, which starts with the 3-factor
// infantry; 7 owed gives table 4, which starts with the largest armour; 0 or 12 owed gives table
// 5. With 2, 3 or 4 owed the first entry pays the debt exactly.
int combat_loss_order(int index, int* factors) {
  if (index < 0 || index > 10) return 0;
  const int owed = factors_owed();
  const std::size_t table = owed >= 1 && owed <= 4 ? static_cast<std::size_t>(owed - 1)
                            : owed >= 5 && owed <= 10 ? 4
                                                      : 5;
  const class_factors& entry = combat_orders[table][static_cast<std::size_t>(index)];
  if (factors != nullptr) *factors = entry.factors;
  return entry.unit_class;
}

int hex_faces_enemy_major(int side, int col, int row) {
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    const hex_record& n = hex_at(c, r);
    if (!has_side(land_sides(n), d)) continue;
    const int controller = hex_controller(n);
    if (controller <= 0 || controller > major_count || n.marks != 0) continue;
    // Nation 4 counts against side 2 only while ussr_may_declare is set. Any side value other than
    // 2 looks for controllers of side 2.
    if (side == 2) {
      if (get_side(controller) == 1 && (controller != 4 || ussr_may_declare != 0)) return 1;
    } else if (get_side(controller) == 2) {
      return 1;
    }
  }
  return 0;
}

int has_adjacent_side_unit(int side, int col, int row) {
  const hex_record& h = hex_at(col, row);
  for (int d = 1; d <= 6; ++d) {
    // Either kind of hexside is enough; the crossing test is asked only when there is no land side
    // in this direction.
    if (!has_side(land_sides(h), d) && is_crossing_hexside(col, row, d) == 0) continue;
    int c = col, r = row;
    step_hex(c, r, d);
    if (!is_map_position(c, r)) continue;
    for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
      if (u->kind == kind_ground && alignment_of(u->nation) == side) return 1;
    }
  }
  return 0;
}

int count_selected_ground_units() {
  int n = 0;
  each_valid_hex([&](int c, int r) {
    for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
      if (u->kind == kind_ground && u->selected != 0) ++n;
    }
  });
  return n;
}

int front_hold_count(int side) {
  // The count starts at one, so the result is never 0 and one unit beyond the front hexes is held
  // back. Two front hexes whose ground units are all selected give 3; with 3 units selected, the
  // caller finds none to spare.
  int n = 1;
  each_valid_hex([&](int c, int r) {
    const hex_record& h = hex_at(c, r);
    if (h.marks != 0) return;
    int selected = 0, unselected = 0;
    for (const unit_node* u = h.units; u != nullptr; u = u->next) {
      if (u->kind != kind_ground) continue;
      if (u->selected != 0) {
        ++selected;
      } else {
        ++unselected;
      }
    }
    if (selected == 0 || hex_faces_enemy_major(side, c, r) == 0) return;
    // A hex with no unselected ground unit needs one of its selected ones to stay. A capital wants
    // two holders, so one unselected unit there still adds one; a capital with none adds just one,
    // as the two tests exclude each other.
    if (unselected == 0) ++n;
    if (unselected == 1 && (h.terrain & terrain_capital) != 0) ++n;
  });
  return n;
}

// The first pass leaves out hexes facing an enemy major, and the second admits them. A hit
// reorders the stack even when the caller only wants to know whether such a counter exists.
int find_loss_counter(int unit_class, int* col, int* row, int factors, int side) {
  for (int pass = 1; pass <= 2; ++pass) {
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        if (is_valid_hex(c, r) == 0 || combat_refusals.refused(c, r)) continue;
        if (pass == 1 && hex_faces_enemy_major(side, c, r) != 0) continue;
        for (unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
          if (!loss_counter_fits(u, unit_class, factors, side)) continue;
          bring_unit_to_top(u, c, r);
          *col = c;
          *row = r;
          return 1;
        }
      }
    }
  }
  return 0;
}

int ai_take_combat_loss(int side) {
  const combat_record* record = move_combat_work.combat;
  if (record == nullptr) return 0;
  // The factors still owed are part of the key, so refusals belong to one state of the payment and
  // not to the whole combat.
  combat_refusals.begin(situation_key(step, move_combat_work.attack_number, record->col, record->row,
                                      record->factors_to_remove));
  int col = 0, row = 0;
  // When the phasing side has no ground unit to spare beyond its front, a 1-factor air counter
  // goes first, ahead of the table for the factors owed. If there is none, the usual order
  // applies.
  if (side == phasing_side && count_selected_ground_units() - front_hold_count(side) <= 0 &&
      find_loss_counter(0, &col, &row, 1, side) != 0) {
    click_hex(combat_refusals, col, row);
    return 1;
  }
  for (int i = 0; i <= 10; ++i) {
    // Set before each lookup because combat_loss_order leaves it untouched for an index outside
    // the table.
    int factors = 1;
    const int unit_class = combat_loss_order(i, &factors);
    if (find_loss_counter(unit_class, &col, &row, factors, side) == 0) continue;
    if (record->factors_to_remove == 4 && unit_class == 2 && factors == 4) {
      // Four owed: a 3-factor infantry and a 1-factor air counter pay it without the armour;
      // the air counter goes first.
      int ic = 0, ir = 0, ac = 0, ar = 0;
      if (find_loss_counter(1, &ic, &ir, 3, side) != 0 && find_loss_counter(0, &ac, &ar, 1, side) != 0) {
        // Only the air counter is clicked now. Once 3 factors are owed, the table for 3 begins
        // with the 3-factor infantry, so a following call takes that one.
        click_hex(combat_refusals, ac, ar);
        return 1;
      }
      // The two probes may have brought another counter to the top of the same stack, so the
      // armour is looked up again before its hex is clicked.
      find_loss_counter(2, &col, &row, 4, side);
    }
    click_hex(combat_refusals, col, row);
    return 1;
  }
  // Catches counters whose size no table lists, such as a 4-factor infantry or an air counter of
  // more than 1 factor.
  if (find_smallest_loss_counter(&col, &row, side) != 0) {
    click_hex(combat_refusals, col, row);
    return 1;
  }
  // The defender pays from the attacked hex whether or not its counters are outlined: the
  // smallest ground or air counter there goes.
  if (record->removing_side == 1 && is_valid_hex(record->col, record->row) != 0 &&
      !combat_refusals.refused(record->col, record->row)) {
    unit_node* smallest = nullptr;
    for (unit_node* u = hex_at(record->col, record->row).units; u != nullptr; u = u->next) {
      if ((u->kind != kind_ground && u->kind != kind_air) || get_side(u->nation) != side) continue;
      if (smallest == nullptr || factors_of(u) < factors_of(smallest)) smallest = u;
    }
    if (smallest != nullptr) {
      bring_unit_to_top(smallest, record->col, record->row);
      click_hex(combat_refusals, record->col, record->row);
      return 1;
    }
  }
  return 0;
}

// The unit must be a ground unit not aligned with the phasing side, in a hex on the front of the
// current attrition entry whose controller is at war with that entry's nation.
int attrition_loss_candidate(const unit_node* unit, int col, int row) {
  if (unit->kind != kind_ground || alignment_of(unit->nationality) == phasing_side) return 0;
  const attrition_entry& e = current_entry();
  const hex_record& h = hex_at(col, row);
  if ((land_fronts(h) & front_bit_of(e.front)) == 0) return 0;
  return at_war(hex_controller(h), e.nation) ? 1 : 0;
}

int is_attrition_target_hex(int col, int row) {
  if (is_valid_hex(col, row) == 0) return 0;
  const hex_record& h = hex_at(col, row);
  // An empty stack is turned away here because the nation of the top counter is read further down.
  if (h.marks != 0 || h.units == nullptr) return 0;
  const attrition_entry& e = current_entry();
  if ((land_fronts(h) & front_bit_of(e.front)) == 0) return 0;
  if (!at_war(hex_controller(h), e.nation)) return 0;
  if (count_hex_ground_units(col, row) == 0) return 0;
  if ((hex_flags(h) & flag_attacked) != 0) return 0;
  const int nation = h.units->nation;
  if (has_adjacent_marked_enemy(nation, col, row, 0) == 0) return 0;
  if (enemy_adjacent_marked(nation, col, row, 0) == 0) return 0;
  if (enemy_minor_adjacent(hex_owner(h), col, row) != 0) return 0;
  if ((h.terrain & (terrain_capital | terrain_objective)) != 0) return 0;
  // Excludes fortresses and every landform numbered above them, so the order of the landform
  // constants matters.
  if (hex_landform(h) >= landform_fortress) return 0;
  for (const unit_node* u = h.units; u != nullptr; u = u->next) {
    if (u->kind == kind_bridgehead) return 0;
  }
  return 1;
}

// The hex must pass three limits: its stack within the units still to be lost, the summed build
// cost of its ground units within the budget, and a ground unit of the controller's side next to
// it. With a budget of 5, two units costing 3 each are refused.
int hex_fits_elimination(int col, int row, int budget) {
  if (is_attrition_target_hex(col, row) == 0) return 0;
  if (stacking_unit_count(col, row) > move_combat_work.units_lost) return 0;
  int cost = 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground) cost += build_cost(u);
  }
  if (cost > budget) return 0;
  return has_adjacent_side_unit(get_side(hex_controller(hex_at(col, row))), col, row);
}

int pick_area_elimination_hex(int area, int budget, int* col, int* row) {
  area_hexes hexes;
  collect_area_hexes(hexes.cols.data(), hexes.rows.data(), area, hexes.count);
  // The budget shrinks by one for each place down the area's list: from 5, the first hex may cost
  // 5 and the third only 3. The scan ends when nothing is left, so a budget of 0 tries no hex.
  for (int i = 0; i < hexes.count && i < budget; ++i) {
    const int c = hexes.cols[static_cast<std::size_t>(i)], r = hexes.rows[static_cast<std::size_t>(i)];
    if (elimination_refusals.refused(c, r) || hex_fits_elimination(c, r, budget - i) == 0) continue;
    // The target test has already found a ground unit in the stack; turning brings it to the top,
    // and the limit of 20 turns ends the loop in any case.
    for (int turn = 0; turn < 20 && hex_at(c, r).units->kind != kind_ground; ++turn) rotate_stack(c, r);
    *col = c;
    *row = r;
    return 1;
  }
  return 0;
}

int pick_whole_stack_elimination(int* col, int* row) {
  // This one hex is tried before any area, with its own budget of 9.
  if (!elimination_refusals.refused(16, 14) && hex_fits_elimination(16, 14, 9) != 0) {
    *col = 16;
    *row = 14;
    return 1;
  }
  const int side = other_side(phasing_side);
  const int count = goal_count_of(side);
  for (int k = 1; k <= count; ++k) {
    // Goals are taken from the lowest rank upward and the budget falls with them. With 6 goals,
    // rank 6 gets a budget of 5 and rank 2 gets 1; rank 1 gets 0, so no hex of the top goal is
    // offered.
    const int area = area_of_rank(side, count - k + 1);
    // Restricts whole-hex losses to four areas, and also drops the 0 that stands for a rank
    // without an area.
    if (area != 1 && area != 2 && area != 5 && area != 6) continue;
    if (ai_conquered(area)) continue;
    if (pick_area_elimination_hex(area, count - k, col, row) != 0) return 1;
  }
  return 0;
}

// Protection decides what is spared: 2 spares the only ground unit of a hex facing an enemy major
// and all units in strong hexes that face one, 1 spares only the latter, and 0 spares nothing. The
// area list is walked from its end, the opposite way to pick_area_elimination_hex.
int find_area_loss_counter(int unit_class, int* col, int* row, int factors, int area, int protection) {
  area_hexes hexes;
  collect_area_hexes(hexes.cols.data(), hexes.rows.data(), area, hexes.count);
  const int defender = other_side(phasing_side);
  for (int i = hexes.count - 1; i >= 0; --i) {
    const int c = hexes.cols[static_cast<std::size_t>(i)], r = hexes.rows[static_cast<std::size_t>(i)];
    if (!is_map_position(c, r) || elimination_refusals.refused(c, r)) continue;
    const bool facing = hex_faces_enemy_major(defender, c, r) != 0;
    const bool strong = strong_hex(c, r);
    const int ground = count_hex_ground_units(c, r);
    for (unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
      if (class_of(u) != unit_class || attrition_loss_candidate(u, c, r) == 0) continue;
      if (factors_of(u) != factors) continue;
      // A replacement in a strong hex is exempt from both protection rules, so it can be taken
      // even at level 2.
      const bool replacement_in_strong_hex = strong && unit_class == class_replacement;
      if (!replacement_in_strong_hex) {
        if (protection == 2 && facing && ground == 1) continue;
        if (strong && protection >= 1 && facing) continue;
      }
      bring_unit_to_top(u, c, r);
      *col = c;
      *row = r;
      return 1;
    }
  }
  return 0;
}

int find_area_loss_counter_by_rank(int unit_class, int* col, int* row, int factors, int side,
                                   int protection) {
  const int count = goal_count_of(side);
  // Runs from the top-ranked goal down. A rank that no area holds is skipped and does not end the
  // search.
  for (int rank = 1; rank <= count; ++rank) {
    const int area = area_of_rank(side, rank);
    if (area == 0) continue;
    if (find_area_loss_counter(unit_class, col, row, factors, area, protection) != 0) return 1;
  }
  return 0;
}

int ai_choose_attrition_elimination() {
  const auto& work = move_combat_work;
  elimination_refusals.begin(situation_key(step, work.attrition_index, work.attrition_substep, work.units_lost,
                                           work.hexes_lost));
  int col = 0, row = 0;
  // Whole hexes come first while any are owed; if none fits, the call goes on to single units.
  if (work.hexes_lost != 0 && pick_whole_stack_elimination(&col, &row) != 0) {
    click_hex(elimination_refusals, col, row);
    return 1;
  }
  const int side = other_side(phasing_side);
  // The full order of ten pairs is tried in all goal areas before protection is lowered. A
  // 5-factor armour behind the front therefore goes before a lone infantry holding a hex that
  // faces an enemy major.
  for (int protection = 2; protection >= 0; --protection) {
    for (int i = 0; i <= 9; ++i) {
      int factors = 1;
      const int unit_class = base_loss_order(i, &factors);
      if (find_area_loss_counter_by_rank(unit_class, &col, &row, factors, side, protection) != 0) {
        click_hex(elimination_refusals, col, row);
        return 1;
      }
    }
  }
  // Reached when the goal areas hold no listed pair, for example when the unit stands outside them
  // or has an unlisted size.
  if (find_smallest_attrition_unit(&col, &row) != 0) {
    click_hex(elimination_refusals, col, row);
    return 1;
  }
  return 0;
}

void reset_loss_choice() {
  combat_refusals.clear();
  elimination_refusals.clear();
}

}  // namespace game

// The computer's answers in attrition.
#include "ai/operations/attrition.h"

#include <array>
#include <cstdint>

#include "ai/operations/advance.h"
#include "ai/operations/fronts.h"
#include "ai/operations/front_lists.h"
#include "ai/operations/input.h"
#include "ai/operations/loss_choice.h"
#include "ai/operations/refused_clicks.h"
#include "ai/operations/supply_runs.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/hex_lists.h"
#include "data/geometry.h"
#include "data/path_search.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/placement.h"
#include "play/state.h"
#include "ui/event_loop.h"
#include "ui/state.h"

namespace game {

namespace {

// Does no bounds check, so col and row must already lie on the map; a neighbour is tested with
// is_valid_hex before it is looked up here.
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}
int class_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->ground_class : 0; }
// Ids outside 1 to nation_count - 1 answer false before mutually_at_war is asked, so a hex with
// controller 0 is never taken for an enemy's.
bool at_war(int a, int b) {
  return a > 0 && a < nation_count && b > 0 && b < nation_count && mutually_at_war(a, b);
}
// Sides are tested as bits of a mask: with computer_sides at 3, both side 1 and side 2 are the
// computer's; at 2, only side 2 is.
bool computer_plays(int side) { return (computer_sides & side) != 0; }
bool marked(int col, int row) { return hex_at(col, row).marks != 0; }

// The neighbour across a land hexside of the hex (or a crossing, when asked): valid only.
bool neighbour_across(int col, int row, int d, bool crossings, int& c, int& r) {
  const hex_record& h = hex_at(col, row);
  const bool open = has_side(land_sides(h), d) || (crossings && is_crossing_hexside(col, row, d) != 0);
  // A closed hexside returns before c and r are written, while an off-map neighbour leaves its
  // position in them, so callers may use c and r only after a true result.
  if (!open) return false;
  c = col;
  r = row;
  step_hex(c, r, d);
  return is_valid_hex(c, r) != 0;
}

struct hex_list {
  std::array<std::int32_t, candidate_capacity> cols{}, rows{};
  int count = 0;
};

// The area of the side's goal of the given rank (0 none).
int area_of_rank(int side, int rank) {
  const auto& goals = goals_of(side);
  for (int a = 1; a < nation_count; ++a) {
    if (goals[static_cast<std::size_t>(a)].rank == rank) return a;
  }
  return 0;
}

// Refused clicks of the attacker's hex choice and of the defender's retreats.
refused_clicks hex_refusals;
refused_clicks retreat_refusals;

// The hex the current advance goes into (the advance rules judge the unit against it).
int advance_target_col = -1, advance_target_row = -1;

// Units offered to advance in the current advance, so that a refused one is not offered again.
constexpr int tried_capacity = 64;
std::array<const unit_node*, tried_capacity> tried_units{};
int tried_count = 0;
bool was_tried(const unit_node* u) {
  for (int i = 0; i < tried_count; ++i) {
    if (tried_units[static_cast<std::size_t>(i)] == u) return true;
  }
  return false;
}
void mark_tried(const unit_node* u) {
  if (tried_count < tried_capacity) tried_units[static_cast<std::size_t>(tried_count++)] = u;
}

// What the rules track of the attrition under way: an answer that leaves it unchanged made
// no progress.
std::int64_t attrition_situation() {
  // Each part fills its own range so that different states give different numbers: step 19 with
  // sub-step 3 gives 19 * 8 + 3 = 155, and the 512 for a selected unit is added on top of the
  // count of selected ones. A retreat shows because it lowers the number of units standing in
  // marked hexes.
  const auto& work = move_combat_work;
  int marked_units = 0, selected = 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
        if (hex_at(c, r).marks != 0) ++marked_units;
        if (u->selected != 0) ++selected;
      }
    }
  }
  return situation_key(step * 8 + work.attrition_substep, work.attrition_index,
                       work.units_lost * 16 + work.hexes_lost, marked_units,
                       selected + (work.selected_unit != nullptr ? 512 : 0));
}

// Answers in one situation that changed nothing: after so many the computer stops answering
// it, so that a refused answer is never repeated for ever (the refusal tables make each of
// them a different one).
constexpr int stalled_answer_limit = 80;
std::int64_t stalled_situation = -1;
int stalled_answers = 0;

void post_and_run_done() {
  post_done_key();
  run_posted_events();
}

void click_and_run(int col, int row) {
  post_hex_click(col, row);
  run_posted_events();
}

// The advance rules judge a unit against the first marked hex of the map: while they are
// asked about the hex the advance goes into, that hex alone carries a mark.
bool may_advance_into_target(int col, int row) {
  // With no advance target set, as outside an advance or a trial of one, the rule is asked with
  // the map's marks as they stand.
  if (!is_map_position(advance_target_col, advance_target_row)) return unit_may_advance_from(col, row) != 0;
  struct kept_marks {
    int col, row;
    std::uint8_t marks;
  };
  std::array<kept_marks, 64> kept{};
  int count = 0;
  bool all_kept = true;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      hex_record& h = hex_at(c, r);
      if (h.marks == 0 || (c == advance_target_col && r == advance_target_row)) continue;
      // Marks beyond the 64 that can be kept are left on the map, because they could not be put
      // back. The rule is then not asked and the answer is false.
      if (count == static_cast<int>(kept.size())) {
        all_kept = false;
        continue;
      }
      kept[static_cast<std::size_t>(count++)] = {c, r, h.marks};
      h.marks = 0;
    }
  }
  hex_record& target = hex_at(advance_target_col, advance_target_row);
  const std::uint8_t target_marks = target.marks;
  // The target may not be marked yet: attacker_could_enter asks about hexes that are only
  // candidates. Setting the lowest bit makes the rule see it as given up; a mark of 0 becomes 1
  // and a mark of 4 becomes 5.
  target.marks = static_cast<std::uint8_t>(target_marks | 1);
  const bool may = all_kept && unit_may_advance_from(col, row) != 0;
  // Every mark changed above is restored on this one path out, so the question leaves the marks as
  // it found them. A return added between the clearing and this point would lose marks the
  // attrition still needs.
  target.marks = target_marks;
  for (int i = 0; i < count; ++i) {
    const kept_marks& k = kept[static_cast<std::size_t>(i)];
    hex_at(k.col, k.row).marks = k.marks;
  }
  return may;
}

// 1 when the hex is next to a hex already given up (other than the one excepted).
bool next_to_given_up(int col, int row, int except_col, int except_row) {
  for (int d = 1; d <= 6; ++d) {
    int c = 0, r = 0;
    if (!neighbour_across(col, row, d, true, c, r) || (c == except_col && r == except_row)) continue;
    // Only the lowest bit of the marks counts here, whereas marked() accepts any bit.
    if ((hex_at(c, r).marks & 1) != 0) return true;
  }
  return false;
}

bool holds_selected(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->selected != 0) return true;
  }
  return false;
}

// 1 when an attacking unit next to the hex could advance into it once it is given up. A hex
// whose attackers also stand next to a hex already given up is not offered: the advance into
// one could take the units the other counts on.
bool attacker_could_enter(int col, int row) {
  for (int d = 1; d <= 6; ++d) {
    int c = 0, r = 0;
    // The candidate itself is passed as the exception, so only another hex already given up can
    // rule it out. Crossings count in this test, though not in the search for an entering unit
    // below.
    if (neighbour_across(col, row, d, true, c, r) && holds_selected(c, r) && next_to_given_up(c, r, col, row))
      return false;
  }
  // Starts from an empty tried list, so that units noted in an earlier advance are not passed
  // over. The target has to be set before pick_attrition_advancer, which judges its unit against
  // it, and is cleared again afterwards.
  tried_count = 0;
  bool could = false;
  advance_target_col = col;
  advance_target_row = row;
  // Only across land hexsides: the advance rules take no unit across a crossing.
  for (int d = 1; d <= 6 && !could; ++d) {
    int c = 0, r = 0;
    if (!neighbour_across(col, row, d, false, c, r) || marked(c, r)) continue;
    // Mode 3 ignores what a stack would prefer to keep back and asks only whether some unit could
    // go. The trial moves nothing between hexes, but it does bring the unit it judges to the top
    // of its stack.
    could = pick_attrition_advancer(c, r, 3) != nullptr;
  }
  tried_count = 0;
  advance_target_col = advance_target_row = -1;
  return could;
}

// A hex the attacker may choose: a target hex, not refused, that one of its units could enter.
bool choosable(int col, int row) {
  // The refusal table is asked first and attacker_could_enter last, since the latter can scan the
  // whole map for each neighbour it tries.
  return !hex_refusals.refused(col, row) && is_attrition_target_hex(col, row) != 0 &&
         attacker_could_enter(col, row);
}

void click_choice(int col, int row) {
  // The click is noted before the rules have answered it. It is only posted here; the events run
  // in ai_attrition_substep once the choice has returned.
  hex_refusals.posted(col, row);
  post_hex_click(col, row);
}

int units_in(int col, int row) {
  int n = 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) ++n;
  return n;
}

}  // namespace

int hex_faces_enemy_except(int side, int col, int row, int col2, int row2) {
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0 || (c == col2 && r == row2)) continue;
    const hex_record& n = hex_at(c, r);
    if (!has_side(land_sides(n), d)) continue;
    const int controller = hex_controller(n);
    // Only hexes held by a major power count: controller 0 and ids above major_count are passed
    // over before their side is looked up.
    if (controller <= 0 || controller > major_count) continue;
    if (get_side(controller) == other_side(side)) return 1;
  }
  return 0;
}

int attrition_hex_acceptable(int col, int row, int mode) {
  const int s = get_side(hex_controller(hex_at(col, row)));
  int counted = 0;
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    const hex_record& n = hex_at(c, r);
    if (!has_side(land_sides(n), d) || get_side(hex_controller(n)) == s) continue;
    // Stacks in a capital or fortress hex have no say in the decision, however many of their units
    // are selected.
    if ((n.terrain & terrain_capital) != 0 || hex_landform(n) == landform_fortress) continue;
    int selected = 0;
    for (const unit_node* u = n.units; u != nullptr; u = u->next) {
      if (u->selected != 0) ++selected;
    }
    if (selected == 0) continue;
    if (selected > 1) return 0;
    if (mode == 2) ++counted;
    if (mode == 3 && hex_faces_enemy_except(other_side(s), c, r, col, row) == 0) return 0;
  }
  return mode == 2 && counted > 1 ? 0 : 1;
}

int attrition_target_near(int col, int row, int* out_col, int* out_row) {
  // The hex itself is preferred; only when it cannot be chosen are its neighbours tried, and of
  // those only the ones holding an armour unit. The out values are written only on success.
  if (choosable(col, row)) {
    *out_col = col;
    *out_row = row;
    return 1;
  }
  for (int d = 1; d <= 6; ++d) {
    int c = 0, r = 0;
    if (!neighbour_across(col, row, d, false, c, r)) continue;
    bool armour = false;
    for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
      if (u->kind == kind_ground && class_of(u) == class_armor) armour = true;
    }
    if (armour && choosable(c, r)) {
      *out_col = c;
      *out_row = r;
      return 1;
    }
  }
  return 0;
}

int attrition_target_toward_supply(int col, int row, int* out_col, int* out_row) {
  const int controller = hex_controller(hex_at(col, row));
  const int distance = supply_source_distance(controller, controller, col, row);
  if (distance >= 100) return 0;
  for (int d = 1; d <= 6; ++d) {
    int c = 0, r = 0;
    if (!neighbour_across(col, row, d, false, c, r)) continue;
    // An equal distance is good enough: from a hex at distance 4, neighbours at 3 and 4 are tried
    // and one at 5 is skipped. Neighbours are taken in direction order, so the first usable one
    // wins rather than the nearest to supply.
    if (supply_source_distance(controller, controller, c, r) > distance) continue;
    if (attrition_target_near(c, r, out_col, out_row) != 0) return 1;
  }
  return 0;
}

int ai_open_supply_in_area(int area) {
  hex_list hexes;
  get_front_hexes(hexes.cols.data(), hexes.rows.data(), area, hexes.count);
  for (int i = 0; i < hexes.count; ++i) {
    const int c = hexes.cols[static_cast<std::size_t>(i)], r = hexes.rows[static_cast<std::size_t>(i)];
    if (is_valid_hex(c, r) == 0 || get_side(hex_controller(hex_at(c, r))) != phasing_side) continue;
    int tc = 0, tr = 0;
    // The target search runs only for a hex where select_unsupplied_unit succeeds. The first
    // target found ends the whole search, so at most one click is posted.
    if (select_unsupplied_unit(c, r) != 0 && attrition_target_toward_supply(c, r, &tc, &tr) != 0) {
      click_choice(tc, tr);
      return 1;
    }
  }
  return 0;
}

int ai_open_supply_lines() {
  const int count = goal_count_of(phasing_side);
  // Goals are taken from the highest rank number down: with three goals the order is 3, 2, 1. A
  // rank that no area holds gives area 0 and is skipped.
  for (int rank = count; rank >= 1; --rank) {
    const int area = area_of_rank(phasing_side, rank);
    if (area != 0 && ai_open_supply_in_area(area) != 0) return 1;
  }
  return 0;
}

int pick_area_attrition_hex(int area, int mode) {
  hex_list hexes;
  get_front_hexes(hexes.cols.data(), hexes.rows.data(), area, hexes.count);
  for (int i = 0; i < hexes.count; ++i) {
    const int c = hexes.cols[static_cast<std::size_t>(i)], r = hexes.rows[static_cast<std::size_t>(i)];
    if (!choosable(c, r)) {
      animate_turn_indicator();
      continue;
    }
    // Mode 4 skips the acceptance test, so that any choosable hex of the area will do.
    if (mode <= 3 && attrition_hex_acceptable(c, r, mode) == 0) continue;
    click_choice(c, r);
    return 1;
  }
  return 0;
}

void ai_choose_attrition_hex() {
  // Has to come before any search, because choosable consults this refusal table for the present
  // situation.
  hex_refusals.begin(attrition_situation());
  if (ai_open_supply_lines() != 0) return;
  const int count = goal_count_of(phasing_side);
  // The mode is the outer loop, so every area is tried in one mode before the next mode begins.
  // With two goals the order is mode 1 rank 2, mode 1 rank 1, mode 2 rank 2 and so on.
  for (int mode = 1; mode <= 4; ++mode) {
    for (int rank = count; rank >= 1; --rank) {
      const int area = area_of_rank(phasing_side, rank);
      if (area != 0 && pick_area_attrition_hex(area, mode) != 0) return;
    }
  }
  post_done_key();
}

int mostly_water_sided(int col, int row) {
  const int land = land_sides(hex_at(col, row));
  int closed = 0;
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(land, d)) ++closed;
  }
  // Four closed hexsides of the six are enough; a hex with three closed and three open does not
  // count.
  return closed > 3 ? 1 : 0;
}

int find_retreat_hex(int nationality, int col, int row, int* out_col, int* out_row) {
  const int n = nationality;
  const hex_record& from = hex_at(col, row);
  // Each pass relaxes the last. Pass 1 wants a hex with no ground units and not mostly water; pass
  // 2 accepts units if the stack state is 0; pass 3 also accepts mostly water; pass 4 drops the
  // stacking test. The other conditions hold in all four, and the first direction that fits is
  // taken.
  for (int pass = 1; pass <= 4; ++pass) {
    for (int d = 1; d <= 6; ++d) {
      int c = col, r = row;
      step_hex(c, r, d);
      if (is_valid_hex(c, r) == 0 || retreat_refusals.refused(c, r)) continue;
      const hex_record& h = hex_at(c, r);
      if (pass == 1 && (count_hex_ground_units(c, r) != 0 || mostly_water_sided(c, r) != 0)) continue;
      if (pass == 2 && (ground_stack_state(n, c, r) != 0 || mostly_water_sided(c, r) != 0)) continue;
      if (pass == 3 && ground_stack_state(n, c, r) != 0) continue;
      if (phasing_side == 2 && (anglo_french_may_enter(c, r, n) == 0 || hex_always_ok(c, r, n) == 0)) continue;
      const bool friendly = is_friendly_hex(n, c, r) != 0;
      if (!friendly && !at_war(n, hex_controller(h))) continue;
      if (n > major_count && n < nation_count) {
        // For ids above major_count, a minor ally follows minor_ally_hex_ok, while any other such
        // nation may retreat only into hexes it owns.
        if (nation_table[static_cast<std::size_t>(n)].status == status_minor_ally) {
          if (minor_ally_hex_ok(c, r, n) == 0) continue;
        } else if (hex_owner(h) != n) {
          continue;
        }
      }
      // A marked hex is itself being given up, so it cannot take in a retreating unit. The checks
      // after it require a land hexside or a crossing, and an enemy hex must be empty.
      if (h.marks != 0) continue;
      if (!has_side(land_sides(from), d) && is_crossing_hexside(col, row, d) == 0) continue;
      if (!friendly && h.units != nullptr) continue;
      *out_col = c;
      *out_row = r;
      return 1;
    }
  }
  return 0;
}

void ai_select_retreating_unit() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (!marked(c, r) || hex_at(c, r).units == nullptr) continue;
      // The events run at once, because ai_retreat_unit, called next in the same sub-step, reads
      // the selected unit and its starting hex from the work buffer.
      click_and_run(c, r);
      return;
    }
  }
}

void ai_retreat_unit() {
  auto& work = move_combat_work;
  unit_node* chosen = work.selected_unit;
  if (chosen == nullptr) return;
  const int fc = work.from_col, fr = work.from_row;
  // The stack size is part of the key, so a unit leaving the hex makes a new situation: three
  // units in the hex becoming two changes it even though the hex is the same.
  retreat_refusals.begin(situation_key(work.attrition_index, fc, fr, units_in(fc, fr), 0));
  int tc = 0, tr = 0;
  if (find_retreat_hex(chosen->nationality, fc, fr, &tc, &tr) == 0) {
    post_and_run_done();
    return;
  }
  retreat_refusals.posted(tc, tr);
  click_and_run(tc, tr);
}

int advance_allowed(const unit_node* unit, int col, int row) {
  if (unit->supply == supply_unsupplied) return 0;
  if (anglo_french_allows(col, row, unit->nationality) == 0) return 0;
  if (anglo_french_may_enter(col, row, unit->nationality) == 0) return 0;
  return hex_always_ok(col, row, unit->nationality) != 0 ? 1 : 0;
}

unit_node* pick_attrition_advancer(int col, int row, int mode) {
  // Mode 1 leaves at least one ground unit behind, mode 2 lets a lone unit go if it has no contact
  // with an enemy major power, and mode 3 drops both limits. A lone unit in contact is thus
  // refused in modes 1 and 2 and considered in 3.
  if (col < 0 || row < 0 || !is_map_position(col, row)) return nullptr;
  const hex_record& h = hex_at(col, row);
  if (mode <= 2 && ((h.terrain & terrain_capital) != 0 || hex_landform(h) == landform_fortress)) return nullptr;
  const int ground = count_hex_ground_units(col, row);
  if (ground == 0) return nullptr;
  if (ground == 1 && (mode == 1 || (mode == 2 && in_contact_with_enemy_major(col, row) != 0))) return nullptr;
  for (unit_node* u = h.units; u != nullptr; u = u->next) {
    if (u->kind != kind_ground || u->selected == 0 || was_tried(u)) continue;
    const bool into_target = is_map_position(advance_target_col, advance_target_row);
    if (advance_allowed(u, into_target ? advance_target_col : col, into_target ? advance_target_row : row) == 0)
      continue;
    // The rule asked next is given a position and no unit, so the unit meant has to be on top
    // first. One unit is judged per call: if the rule refuses it, the result is null.
    bring_unit_to_top(u, col, row);
    return may_advance_into_target(col, row) ? u : nullptr;
  }
  return nullptr;
}

void ai_attrition_advance() {
  tried_count = 0;
  auto advance_from = [](int hc, int hr, int nc, int nr, int mode) {
    advance_target_col = hc;
    advance_target_row = hr;
    unit_node* u = pick_attrition_advancer(nc, nr, mode);
    if (u == nullptr) return false;
    mark_tried(u);
    click_and_run(nc, nr);
    // With two marked hexes beside it the unit waits to be told which one.
    if (move_combat_work.selected_unit == u) click_and_run(hc, hr);
    return true;
  };
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (!marked(c, r)) continue;
      const int controller = hex_controller(hex_at(c, r));
      for (int d = 1; d <= 6; ++d) {
        int nc = 0, nr = 0;
        if (!neighbour_across(c, r, d, true, nc, nr) || marked(nc, nr)) continue;
        // Mode 1 repeats, so several units may enter from one neighbour or from several, until the
        // stack state is no longer 0, the mark is gone or no unit is offered.
        while (marked(c, r) && ground_stack_state(controller, c, r) == 0 && advance_from(c, r, nc, nr, 1)) {
        }
      }
      for (int mode = 2; mode <= 3; ++mode) {
        for (int d = 1; d <= 6; ++d) {
          int nc = 0, nr = 0;
          if (!neighbour_across(c, r, d, true, nc, nr) || marked(nc, nr)) continue;
          // The looser modes act only while the hex is still empty: once a single unit has
          // entered, no stack is stripped further for it.
          if (!marked(c, r) || hex_at(c, r).units != nullptr || ground_stack_state(controller, c, r) != 0) continue;
          advance_from(c, r, nc, nr, mode);
        }
      }
      // Still empty: the rules hold the step while an outlined unit could enter it, so any
      // outlined unit beside it that may go in does, whatever the modes would keep.
      for (int d = 1; d <= 6; ++d) {
        int nc = 0, nr = 0;
        if (!neighbour_across(c, r, d, true, nc, nr) || marked(nc, nr)) continue;
        if (!marked(c, r) || hex_at(c, r).units != nullptr || ground_stack_state(controller, c, r) != 0) break;
        for (unit_node* u = hex_at(nc, nr).units; u != nullptr; u = u->next) {
          if (u->kind != kind_ground || u->selected == 0 || was_tried(u) || advance_allowed(u, c, r) == 0) continue;
          bring_unit_to_top(u, nc, nr);
          mark_tried(u);
          click_and_run(nc, nr);
          if (move_combat_work.selected_unit == u) click_and_run(c, r);
          // One unit per neighbour is tried here. The walk must stop after the click, since the
          // unit may have left this stack and its next pointer may no longer lead through it.
          break;
        }
      }
    }
  }
  tried_count = 0;
  advance_target_col = advance_target_row = -1;
  post_and_run_done();
}

void ai_attrition_substep() {
  const auto& work = move_combat_work;
  if (work_buffer_kind != 4 || phase != 7 || (step != 19 && step != 20)) return;
  if (work.attrition_index < 0 || work.attrition_index >= work.attrition_count) return;
  const int defender = other_side(phasing_side);
  // The defender acts in sub-steps 2 and 4, for losses and retreats, and the phasing side in 1, 3
  // and 5.
  const int acting = work.attrition_substep == 2 || work.attrition_substep == 4 ? defender : phasing_side;
  if (work.attrition_substep < 1 || work.attrition_substep > 5 || !computer_plays(acting)) return;
  const int the_step = step;
  const std::int64_t before = attrition_situation();
  if (before != stalled_situation) {
    stalled_situation = before;
    stalled_answers = 0;
  }
  // Returns without setting ai_step_pending, so this function does not ask for the step again. A
  // changed situation starts the count afresh at 0.
  if (stalled_answers >= stalled_answer_limit) return;
  switch (work.attrition_substep) {
    case 1:
      post_and_run_done();
      break;
    case 2:
      if (ai_choose_attrition_elimination() != 0) {
        run_posted_events();
      } else {
        post_and_run_done();
      }
      break;
    case 3:
      ai_choose_attrition_hex();
      run_posted_events();
      break;
    case 4:
      if (work.selected_unit == nullptr) ai_select_retreating_unit();
      // The sub-step is read again because the selecting click has already run events, which may
      // have moved the attrition on.
      if (work.attrition_substep == 4) ai_retreat_unit();
      break;
    default:
      ai_attrition_advance();
      break;
  }
  if (attrition_situation() == before) ++stalled_answers;
  // One answer per call: the step is asked for again while the attrition goes on.
  if (phase == 7 && step == the_step && work_buffer_kind == 4) ai_step_pending = 1;
}

void reset_attrition_answers() {
  hex_refusals.clear();
  retreat_refusals.clear();
  advance_target_col = advance_target_row = -1;
  // The list holds bare pointers to units, so it is emptied along with its count and none is kept
  // into a new game.
  tried_units = {};
  tried_count = 0;
  stalled_situation = -1;
  stalled_answers = 0;
}

}  // namespace game

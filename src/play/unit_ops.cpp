// Unit operations of the actions menu and the counter exchanges against the force pool.
#include "play/unit_ops.h"
#include "data/records.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/geometry.h"
#include "data/hooks.h"
#include "data/plans.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "ui/state.h"

namespace game {

namespace {

// The indices go in unchecked, so a caller tests is_map_position or loops within map_cols and
// map_rows before it gets here.
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

// Airbases, bridgeheads, a null node and a unit without a type record count as 0 factors, so a
// size search for 1 or more does not match them.
int factors_of(const unit_node* u) {
  if (u == nullptr || u->kind == kind_airbase || u->kind == kind_bridgehead || u->type_rec == nullptr) return 0;
  return u->type_rec->factors;
}

// The exchanges also run outside the menu steps. This test keeps them from popping a phase that
// enter_unit_operation did not push.
bool in_step(int n) { return phase == phase_unit_operation && step == n; }

// The first counter of the slot, unlinked, onto the private list.
void take_from_slot(int nation, int slot, unit_node*& taken) {
  // The slot must not be empty, since its head is dereferenced at once; callers pass a slot just
  // returned by find_air_slot or find_naval_slot. The reference to the head makes the unlinking
  // change the pool itself.
  unit_node*& head = nation_table[static_cast<std::size_t>(nation)].slots[static_cast<std::size_t>(slot)];
  unit_node* u = head;
  head = u->next;
  u->next = taken;
  taken = u;
}

// Unlinks the node from the hex's stack: true when it was there.
bool unlink_from_hex(unit_node* node, int col, int row) {
  // The walk goes over the links rather than the nodes, so removing the top unit changes the hex's
  // own head pointer without a special case.
  for (unit_node** link = &hex_at(col, row).units; *link != nullptr; link = &(*link)->next) {
    if (*link == node) {
      *link = node->next;
      node->next = nullptr;
      return true;
    }
  }
  return false;
}

// An old counter of an exchange leaves the hex for the head of its slot.
void retire_counter(unit_node* u, int col, int row) {
  unlink_from_hex(u, col, row);
  u->selected = 0;
  u->placed_from_pool = 0;
  play_hooks.reset_unit_state(u);
  // Both values index the pool table, so they are checked before the counter is linked to a slot.
  if (u->nationality < nation_count && u->type < pool_slot_count) {
    unit_node*& head = nation_table[u->nationality].slots[u->type];
    u->next = head;
    head = u;
  }
}

// The new counters of the private list go on top of the hex; the last one taken ends on top.
void stack_new_counters(unit_node* taken, int col, int row) {
  // Stacking overwrites next, so the order is noted first. If a 3 and then a 2 were taken, the
  // list runs 2, 3; walking it backwards stacks the 3 and then the 2, which ends on top.
  std::vector<unit_node*> order;
  for (unit_node* u = taken; u != nullptr; u = u->next) order.push_back(u);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    (*it)->next = hex_at(col, row).units;
    hex_at(col, row).units = *it;
  }
}

// The size tried in place of n: no 4-factor air counter is ever made.
int air_size(int n) { return n == 4 ? 3 : n; }

// Takes counters for a break-up of f factors; null (nothing taken) when the pool lacks them.
unit_node* take_break_up_counters(int nation, int f) {
  // Works greedily from the largest piece down, starting at f - 1 so that the unit is not swapped
  // for one of its own size. For f = 5, n = 4 is tried as size 3, which leaves 2; a 2-factor
  // counter then finishes it, or two 1-factor counters if there is no 2.
  unit_node* taken = nullptr;
  int rest = f;
  int from = f - 1;
  while (rest > 0) {
    int slot = no_pool_slot;
    int size = 0;
    for (int n = from; n >= 1; --n) {
      size = air_size(n);
      slot = find_air_slot(nation, size);
      if (slot != no_pool_slot) break;
    }
    if (slot == no_pool_slot) {
      // The counters taken so far go back, so a failed break-up leaves the pool with the same
      // counters as before.
      return_counters_to_pool(taken);
      return nullptr;
    }
    take_from_slot(nation, slot, taken);
    rest -= size;
    // The next piece may be as large as the whole remainder but not larger, so rest cannot fall
    // below 0.
    from = rest;
  }
  return taken;
}

void restore_unit_op_prompt() {
  data_hooks.show_prompt(unit_op_prompt.data());
}

// Undoes enter_unit_operation: the phase is popped first, then the prompt saved on entry is shown
// again.
void leave_unit_operation() {
  pop_phase();
  restore_unit_op_prompt();
  play_ui.draw_window(4);
}

// After a successful exchange combine_pair is already empty, so only the redraw and the reset of
// the position remain. After a refusal or Done it also takes the highlight off the picks.
void drop_combine_picks() {
  for (unit_node* u : combine_pair) {
    if (u == nullptr) continue;
    u->selected = 0;
    // Only the pick mark is cleared; another placed_from_pool value stays as it is.
    if (u->placed_from_pool == first_combine_pick) u->placed_from_pool = 0;
  }
  if (is_map_position(last_air_col, last_air_row)) data_hooks.redraw_hex(last_air_col, last_air_row);
  combine_pair = {};
  last_air_col = 0;
  last_air_row = 0;
}

// A hex where air units may combine: friendly to the nationality and a base, or the box.
bool combine_hex_ok(const unit_node* u, int col, int row) {
  const hex_record& hex = hex_at(col, row);
  // An owner value of 3 is accepted at once, without the friendly or base tests below.
  if (hex_owner(hex) == 3) return true;
  if (is_friendly_hex(u->nationality, col, row) == 0) return false;
  const std::uint32_t places = terrain_capital | terrain_objective | terrain_port | terrain_city |
                               terrain_dual_city | terrain_dual_port;
  if ((hex.terrain & places) != 0) return true;
  for (const unit_node* v = hex.units; v != nullptr; v = v->next) {
    if (v->kind == kind_airbase) return true;
  }
  return false;
}

// The picking of both combinations: false while the second unit is still to come.
bool pick_for_combination(int col, int row, int kind, const char* wrong_kind, const char* not_friendly,
                          const char* other_hex, const char* other_nationality, void (*end)()) {
  // Only the top unit of the stack can be picked, so the second unit has to be brought to the top
  // before it is clicked.
  unit_node* top = hex_at(col, row).units;
  if (top == nullptr || top->kind != kind) {
    data_hooks.bad_click(wrong_kind);
    return false;
  }
  if (combine_pair[0] == nullptr) {
    combine_pair[0] = top;
    if (kind == kind_air) top->placed_from_pool = first_combine_pick;
    if (!combine_hex_ok(top, col, row)) {
      if (kind == kind_air) top->placed_from_pool = 0;
      combine_pair[0] = nullptr;
      data_hooks.bad_click(not_friendly);
      return false;
    }
    top->selected = 1;
    // The hex is remembered here for the same-hex test of the second pick, and combine_air_units
    // and combine_naval_units read it as the place of the exchange.
    last_air_col = col;
    last_air_row = row;
    data_hooks.redraw_hex(col, row);
    return false;
  }
  // A second click on the same counter takes the pick back and leaves the step open for a new
  // first pick.
  if (top == combine_pair[0]) {
    top->selected = 0;
    top->placed_from_pool = 0;
    combine_pair[0] = nullptr;
    data_hooks.redraw_hex(col, row);
    return false;
  }
  if (col != last_air_col || row != last_air_row) {
    data_hooks.bad_click(other_hex);
    return false;
  }
  if (top->nationality != combine_pair[0]->nationality) {
    data_hooks.bad_click(other_nationality);
    // Unlike the other refusals, which keep the step open, a second unit of another nationality
    // ends it; the end routine also clears the first pick.
    end();
    return false;
  }
  // The mark has to go before the exchange, because merge_unit_state copies placed_from_pool from
  // the first unit and would pass it to the new counters.
  if (combine_pair[0]->placed_from_pool == first_combine_pick) combine_pair[0]->placed_from_pool = 0;
  combine_pair[1] = top;
  top->selected = 1;
  return true;
}

}  // namespace

// Looks only at the first counter of each slot, so a slot is judged by its head. A nation out of
// range gives no_pool_slot, as does a pool with no match.
int find_air_slot(int nation, int factors) {
  if (nation < 0 || nation >= nation_count) return no_pool_slot;
  const nation_record& n = nation_table[static_cast<std::size_t>(nation)];
  for (int s = 0; s < pool_slot_count; ++s) {
    const unit_node* head = n.slots[static_cast<std::size_t>(s)];
    if (head != nullptr && head->kind == kind_air && factors_of(head) == factors) return s;
  }
  return no_pool_slot;
}

int find_naval_slot(int nation, int factors) {
  if (nation < 0 || nation >= nation_count) return no_pool_slot;
  const nation_record& n = nation_table[static_cast<std::size_t>(nation)];
  for (int s = 0; s < pool_slot_count; ++s) {
    const unit_node* head = n.slots[static_cast<std::size_t>(s)];
    if (head != nullptr && head->kind == kind_naval && factors_of(head) == factors) return s;
  }
  return no_pool_slot;
}

void return_counters_to_pool(unit_node* list) {
  while (list != nullptr) {
    // The next node is read before the relinking overwrites it. A null list is accepted and does
    // nothing, which the failure paths rely on when no counter was taken yet.
    unit_node* next = list->next;
    if (list->nationality < nation_count && list->type < pool_slot_count) {
      unit_node*& head = nation_table[list->nationality].slots[list->type];
      list->next = head;
      head = list;
    }
    list = next;
  }
}

// The selected flag is not copied, so the break-up routines pass it on themselves to a single new
// counter.
void copy_unit_state(const unit_node* src, unit_node* dst) {
  if (src == nullptr || dst == nullptr) return;
  dst->used = src->used;
  // The old plan is released before the pointer is replaced. Each new counter then gets its own
  // copy of the chain, so several counters made from one unit do not share plan nodes.
  free_unit_plan(dst);
  dst->plan = copy_plan_chain(src->plan);
  dst->mission = src->mission;
  dst->moved = src->moved;
  dst->placed_from_pool = src->placed_from_pool;
  dst->col = src->col;
  dst->row = src->row;
  dst->nation = src->nation;
  dst->allied_goal = src->allied_goal;
  dst->axis_goal = src->axis_goal;
}

// The first unit wins where both have a nonzero used or mission value, and moved takes the larger
// of the two: 2 and 5 give 5. Both nodes must be non-null. Plans and goals are not carried over.
void merge_unit_state(const unit_node* a, const unit_node* b, unit_node* dst) {
  dst->used = a->used != 0 ? a->used : b->used;
  dst->mission = a->mission != 0 ? a->mission : b->mission;
  dst->moved = a->moved > b->moved ? a->moved : b->moved;
  dst->placed_from_pool = a->placed_from_pool;
  dst->nation = a->nation;
  if (a->col == b->col && a->row == b->row) {
    dst->col = a->col;
    dst->row = a->row;
  } else {
    // Two units with different recorded positions have no common one, so the result gets no_hex in
    // both fields.
    dst->col = no_hex;
    dst->row = no_hex;
  }
}

// Tries one counter for the whole sum first, then the largest sizes below it. For 3 + 3 without a
// 6-factor counter it takes a 5, and the remaining 1 is then looked up as a whole. The units on
// the map stay untouched until the full sum is covered.
int combine_air_units() {
  unit_node* a = combine_pair[0];
  unit_node* b = combine_pair[1];
  const int col = last_air_col;
  const int row = last_air_row;
  if (a == nullptr || b == nullptr || !is_map_position(col, row)) return 0;
  const int nation = a->nationality;
  const int fa = factors_of(a);
  const int fb = factors_of(b);
  const int larger = fa > fb ? fa : fb;
  int rest = fa + fb;
  unit_node* taken = nullptr;
  bool failed = false;
  bool pointless = false;
  while (rest > 0 && !failed && !pointless) {
    const int whole = find_air_slot(nation, rest);
    if (whole != no_pool_slot) {
      take_from_slot(nation, whole, taken);
      rest = 0;
      break;
    }
    int found = no_pool_slot;
    int size = 0;
    for (int n = rest - 1; n >= 1; --n) {
      // Before anything is taken, a size no larger than the bigger unit would gain nothing. For 1
      // + 1 without a 2-factor counter, n = 1 is already not above 1, so the exchange is given up.
      // Once a counter is taken, smaller ones may complete the sum.
      if (taken == nullptr && n <= larger) {
        pointless = true;
        break;
      }
      size = air_size(n);
      found = find_air_slot(nation, size);
      if (found != no_pool_slot) break;
    }
    if (pointless) break;
    // With rest at 1 and no 1-factor counter the inner loop does not run at all, so found is still
    // no_pool_slot and the attempt fails here.
    if (found == no_pool_slot) {
      failed = true;
      break;
    }
    take_from_slot(nation, found, taken);
    rest -= size;
  }
  if (pointless || failed) {
    return_counters_to_pool(taken);
    if (pointless) {
      data_hooks.show_prompt("Counters not available. Aborted");
      play_ui.wait_seconds(2);
    } else {
      play_ui.beep(200, 100);
    }
    if (in_step(2)) end_combine_air();
    return 0;
  }
  // The states are merged while both old counters still hold theirs; retire_counter resets them.
  for (unit_node* u = taken; u != nullptr; u = u->next) merge_unit_state(a, b, u);
  retire_counter(a, col, row);
  retire_counter(b, col, row);
  // Emptied before the step ends, so that drop_combine_picks does not touch counters that are
  // already back in the pool.
  combine_pair = {};
  stack_new_counters(taken, col, row);
  unit_node* top = hex_at(col, row).units;
  // The merge keeps the larger moved value, so the must-combine mark can pass to the new counters.
  // A 5-factor counter on top counts as combined, and its moved value goes back to 0.
  if (factors_of(top) == 5 && top->moved == must_combine_mark) top->moved = 0;
  data_hooks.redraw_hex(col, row);
  if (in_step(2)) {
    restore_unit_op_prompt();
    end_combine_air();
  }
  return 1;
}

int combine_naval_units() {
  unit_node* a = combine_pair[0];
  unit_node* b = combine_pair[1];
  const int col = last_air_col;
  const int row = last_air_row;
  if (a == nullptr || b == nullptr || !is_map_position(col, row)) return 0;
  const int fa = factors_of(a);
  const int fb = factors_of(b);
  // 9 is the largest size in the table below, so a unit that already has it is not combined
  // further.
  if (fa == 9 || fb == 9) {
    if (in_step(4)) end_combine_naval();
    return 0;
  }
  // Sizes are tried in falling order, each taken when it fits the remainder: 8 + 4 = 12 becomes 9,
  // 2 and 1.
  static constexpr int sizes[] = {9, 8, 6, 4, 2, 1};
  const int nation = a->nationality;
  int rest = fa + fb;
  unit_node* taken = nullptr;
  std::size_t i = 0;
  while (rest > 0 && i < std::size(sizes)) {
    const int n = sizes[i];
    if (n > rest) {
      ++i;
      continue;
    }
    const int slot = find_naval_slot(nation, n);
    // Needing a size that one of the two units already has means nothing is gained: 4 + 1 = 5
    // would start with a 4 again, so it is refused without a message. A missing size also stops
    // the exchange, as no smaller one is tried in its place.
    if (slot == no_pool_slot || n == fa || n == fb) {
      return_counters_to_pool(taken);
      if (slot == no_pool_slot) data_hooks.bad_click("Unit and/or Force Pool limits prohibit this action");
      if (in_step(4)) end_combine_naval();
      return 0;
    }
    take_from_slot(nation, slot, taken);
    merge_unit_state(a, b, taken);
    rest -= n;
  }
  retire_counter(a, col, row);
  retire_counter(b, col, row);
  combine_pair = {};
  stack_new_counters(taken, col, row);
  data_hooks.redraw_hex(col, row);
  if (in_step(4)) {
    restore_unit_op_prompt();
    end_combine_naval();
  }
  return 1;
}

int break_up_air_unit(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  unit_node* unit = hex_at(col, row).units;
  // Only nationalities 1 to major_count are broken up here; the menu click has no such limit and
  // goes through take_break_up_counters instead.
  if (unit == nullptr || unit->kind != kind_air || unit->nationality < 1 || unit->nationality > major_count) return 0;
  const int f = factors_of(unit);
  if (f <= 1) return 0;
  // Every 1-factor counter is taken before anything changes; short of them, all go back.
  unit_node* taken = nullptr;
  for (int i = 0; i < f; ++i) {
    const int slot = find_air_slot(unit->nationality, 1);
    if (slot == no_pool_slot) {
      return_counters_to_pool(taken);
      play_ui.show_message("Counters not available");
      return 0;
    }
    take_from_slot(unit->nationality, slot, taken);
  }
  for (unit_node* u = taken; u != nullptr; u = u->next) copy_unit_state(unit, u);
  // The head of the private list ends on top of the hex, so the selection passes to the new top
  // counter.
  if (unit->selected != 0) taken->selected = 1;
  retire_counter(unit, col, row);
  stack_new_counters(taken, col, row);
  data_hooks.make_hex_visible(col, row);
  data_hooks.redraw_hex(col, row);
  return 1;
}

void break_up_air_units(int alignment) {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      // The units are collected first because each break-up relinks the stack and would upset a
      // walk along it.
      std::vector<unit_node*> big;
      for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        if (u->kind == kind_air && u->nationality >= 1 && u->nationality <= major_count && factors_of(u) > 1 &&
            nation_table[u->nationality].setup_order == alignment) {
          big.push_back(u);
        }
      }
      for (unit_node* u : big) {
        // break_up_air_unit works on the top of the stack, so each unit is brought there first.
        // One for which the pool lacks counters stays whole, and the loop goes on.
        if (bring_unit_to_top(u, col, row) != 0) break_up_air_unit(col, row);
      }
    }
  }
}

void enter_unit_operation(int n, const char* prompt) {
  // The current prompt is copied before the step shows its own. Passing it through %s keeps a
  // percent sign in the text from being read as a format.
  std::snprintf(unit_op_prompt.data(), unit_op_prompt.size(), "%s", prompt_text.data());
  combine_pair = {};
  push_phase(phase_unit_operation, n);
  data_hooks.show_prompt(prompt);
}

// Apart from a click off the map, which is ignored, each outcome ends the step, refusals included.
// The unit is split into the largest pieces the pool offers, not into 1-factor counters.
void click_break_up_air(int, int col, int row, int) {
  if (!is_map_position(col, row)) return;
  unit_node* unit = hex_at(col, row).units;
  if (unit == nullptr || unit->kind != kind_air || factors_of(unit) <= 1) {
    data_hooks.show_prompt(unit == nullptr || unit->kind != kind_air
                               ? "This is not an air unit. Aborted."
                               : "This air unit is the lowest-factor air available.  Aborted.");
    play_ui.wait_seconds(2);
    end_break_up_air();
    return;
  }
  unit_node* taken = take_break_up_counters(unit->nationality, factors_of(unit));
  if (taken == nullptr) {
    data_hooks.bad_click("Insufficient partial unit in Force Pool");
    end_break_up_air();
    return;
  }
  unit_node* last = taken;  // the private list runs newest first
  for (unit_node* u = taken; u != nullptr; u = u->next) copy_unit_state(unit, u);
  if (unit->selected != 0) last->selected = 1;
  retire_counter(unit, col, row);
  stack_new_counters(taken, col, row);
  data_hooks.redraw_hex(col, row);
  end_break_up_air();
}

void click_combine_air(int, int col, int row, int) {
  if (!is_map_position(col, row)) return;
  if (pick_for_combination(col, row, kind_air, "You must choose an air unit", "Air units must be in a friendly airbase.",
                           "Choose an air unit in the same hex!", "Air units must be of same nationality. Aborted.",
                           end_combine_air)) {
    // The step needs no closing here: combine_air_units ends it itself on success and on failure,
    // as step 2 is open.
    combine_air_units();
  }
}

void click_combine_naval(int, int col, int row, int) {
  if (!is_map_position(col, row)) return;
  if (pick_for_combination(col, row, kind_naval, "You must choose a naval unit", "Naval units must be in a friendly hex.",
                           "Choose a naval unit in the same hex!", "Naval units must be of same nationality. Aborted.",
                           end_combine_naval)) {
    combine_naval_units();
  }
}

void click_place_airbase(int, int col, int row, int) {
  if (!is_map_position(col, row)) return;
  // In this step last_air_col holds the nation that places the airbase, not a map column.
  const int nation = last_air_col;
  if (nation < 0 || nation >= nation_count) return;
  if (is_friendly_hex(nation, col, row) == 0) {
    char text[100];
    std::snprintf(text, sizeof text, "Select a hex controlled by %s, or press Done to abort", nation_name(nation));
    data_hooks.bad_click(text);
    return;
  }
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_airbase) {
      data_hooks.show_prompt("An airbase is already present there; Select another hex or press Done");
      return;
    }
  }
  unit_node*& list = nation_table[static_cast<std::size_t>(nation)].airbases;
  unit_node* base = list;
  // A nation with no airbase counter left places nothing, and the step stays open.
  if (base == nullptr) return;
  // The list head moves on before next is overwritten to link the base into the hex.
  list = base->next;
  base->col = static_cast<std::uint8_t>(col);
  base->row = static_cast<std::uint8_t>(row);
  base->moved = 1;
  base->next = hex_at(col, row).units;
  hex_at(col, row).units = base;
  data_hooks.redraw_hex(col, row);
  end_place_airbase();
}

void click_remove_bridgehead(int, int col, int row, int) {
  if (!is_map_position(col, row)) return;
  unit_node* top = hex_at(col, row).units;
  if (top == nullptr || top->kind != kind_bridgehead) {
    data_hooks.bad_click("That is not a bridgehead unit");
    return;
  }
  // For a bridgehead, nationality holds the side counted from 0 while phasing_side counts from 1:
  // a value of 0 belongs to side 1.
  if (top->nationality + 1 != phasing_side) {
    data_hooks.bad_click("Choose your side's bridgehead or click done");
    return;
  }
  play_hooks.eliminate_unit_at(&hex_at(col, row).units, 1);
  data_hooks.redraw_hex(col, row);
  end_remove_bridgehead();
}

void end_break_up_air() { leave_unit_operation(); }

// Serves Done, a refused second pick and the end of an exchange alike; the picks are dropped
// before the phase is popped.
void end_combine_air() {
  drop_combine_picks();
  leave_unit_operation();
}

// No picks exist in this step and last_air_col holds a nation, so drop_combine_picks, which would
// treat it as a map position, is not called.
void end_place_airbase() { leave_unit_operation(); }

void end_combine_naval() {
  drop_combine_picks();
  leave_unit_operation();
}

void end_remove_bridgehead() { leave_unit_operation(); }

}  // namespace game

// Elimination into the pools, losses with breakdown, and the removals of whole nations.
#include "combat/elimination.h"

#include <vector>

#include "combat/displacement.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "data/teardown.h"
#include "play/diplomacy.h"
#include "play/phases.h"
#include "play/state.h"
#include "play/supply.h"
#include "play/ui_calls.h"
#include "play/unit_ops.h"
#include "ui/state.h"

namespace game {

namespace {

// Takes counters off a hex stack or a caller's list and files them in the pool their kind and
// nationality select, or frees them when they are lost for good or have no pool; airbases are sent
// home where possible. Losses counted in factors remove whole counters first, then swap one larger
// counter for smaller ones drawn from the same pools. Removal by position also gives air and naval
// factors back to the nation's build allowance, while removal by node leaves the allowances alone.
// The sweeps over hexes gather their victims before removing them, because filing a counter
// overwrites the next pointer that a walk would follow.
nation_record& nation_of(int n) { return nation_table[static_cast<std::size_t>(n)]; }
hex_record& hex_of(int col, int row) { return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]; }
int factors_of_unit(const unit_node* u) { return u != nullptr && u->type_rec != nullptr ? u->type_rec->factors : 0; }

bool is_airborne(const unit_node* u) {
  return u->kind == kind_ground && u->type_rec != nullptr && u->type_rec->ground_class == class_airborne;
}

// Unlinks the node from the list; false when it is not there.
bool unlink(unit_node** list, unit_node* node) {
  // Walking the links rather than the nodes lets the head of the list be removed the same way as a
  // node in the middle.
  for (unit_node** link = list; link != nullptr && *link != nullptr; link = &(*link)->next) {
    if (*link == node) {
      *link = node->next;
      // The removed node must not keep its old tail: remove_nation_units uses it straight away as
      // a list of one.
      node->next = nullptr;
      return true;
    }
  }
  return false;
}

void push(unit_node** list, unit_node* node) {
  node->next = *list;
  *list = node;
}

// The hex whose stack the list is, when it is one.
bool hex_of_list(unit_node** list, int& col, int& row) {
  // The address of the list head is compared, not its contents, so a caller's local list gives
  // false even when its counters stand on the map.
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (&hex_of(c, r).units == list) {
        col = c;
        row = r;
        return true;
      }
    }
  }
  return false;
}

// A counter that never comes back: its records are freed.
void destroy_for_good(unit_node* u) {
  // The attached records go first, as they can be reached only through the node.
  if (u->entered != nullptr) free_record(u->entered);
  free_unit_plan(u);
  free_unit(u);
}

// A dropped airborne unit is lost for good when the target hex of the current attack is
// neither friendly nor supplied for it. Without a combat record aiming at a hex the rule
// does not apply.
bool airborne_lost(const unit_node* u) {
  if (!is_airborne(u) || u->mission != mission_dropped) return false;
  // The combat pointer is read only while the work buffer is of kind 4, the kind fleet mode also
  // sets up.
  if (work_buffer_kind != 4 || move_combat_work.combat == nullptr) return false;
  const combat_record& c = *move_combat_work.combat;
  if (!is_map_position(c.col, c.row)) return false;
  return hex_supplied_or_friendly(c.col, c.row, u->nation, u->nationality) == 0;
}

// The pool list a returned counter goes to (null when it has none).
unit_node** pool_of(const unit_node* u) {
  // Bridgeheads are pooled by side, so their nationality indexes the two side lists and is tested
  // before the nation range. A null result, as for a type beyond the pool slots, makes
  // file_in_pool free the counter.
  if (u->kind == kind_bridgehead) {
    return u->nationality < 2 ? &bridgehead_pools[u->nationality] : nullptr;
  }
  if (u->kind == kind_construction) return &construction_pool;
  if (u->nationality >= nation_count) return nullptr;
  nation_record& n = nation_of(u->nationality);
  if (u->kind == kind_airbase) return &n.airbases;
  return u->type < pool_slot_count ? &n.slots[u->type] : nullptr;
}

void file_in_pool(unit_node* u) {
  unit_node** pool = pool_of(u);
  if (pool == nullptr) {
    destroy_for_good(u);
    return;
  }
  push(pool, u);
}

// An airbase goes to its capital when that is friendly: 1 when it went somewhere.
bool send_airbase_home(unit_node** list, unit_node* u, bool test_remembered) {
  // With test_remembered set, a capital equal to the airbase's own stored hex does not count as a
  // home, so the airbase is not sent to where it already is. Nationality 4 alone has a second
  // choice, the hex found east of the Urals, which overwrites the target. False leaves the airbase
  // where it was.
  int cc = -1;
  int cr = -1;
  get_capital_hex(u->nationality, cc, cr);
  const bool home = is_map_position(cc, cr) && is_friendly_hex(u->nationality, cc, cr) &&
                    (!test_remembered || cc != u->col || cr != u->row);
  int tc = cc;
  int tr = cr;
  if (!home) {
    if (u->nationality != 4 || find_east_urals_hex(tc, tr) == 0) return false;
  }
  // Sent to its capital or east of the Urals, it arrives supplied: left marked, the
  // elimination of what is unsupplied would take it again when its scan reaches that hex.
  if (u->supply == supply_unsupplied) u->supply = supply_supplied;
  int fc = 0;
  int fr = 0;
  // A list that is a hex stack gives a real map move from that hex. A caller's private list has no
  // source hex, so the airbase is unlinked from it and pushed on the target stack directly.
  if (hex_of_list(list, fc, fr)) {
    move_unit(u, fc, fr, tc, tr);
  } else if (unlink(list, u)) {
    push(&hex_of(tc, tr).units, u);
    data_hooks.redraw_hex(tc, tr);
  }
  return true;
}

}  // namespace

unit_node* reset_unit_state(unit_node* u) {
  if (u == nullptr) return u;
  u->used = 0;
  u->mission = 0;
  u->moved = 0;
  u->selected = 0;
  u->supply_left = 0;
  u->supply = 0;
  u->allied_goal = 0;
  u->axis_goal = 0;
  // A minor ally's counter keeps the nation commanding it; for other statuses command falls back
  // to the nationality. Nationalities outside the table are left alone, since there is no record
  // to consult.
  if (u->nationality < nation_count && nation_of(u->nationality).status != status_minor_ally) {
    u->nation = u->nationality;
  }
  free_unit_plan(u);
  return u;
}

// A position past the end of the list returns null with nothing changed. An airbase with no usable
// home, other than one of nationality 4, carries on to the ordinary path and lands in its nation's
// airbase pool.
unit_node* eliminate_unit_at(unit_node** list, int position) {
  if (list == nullptr || position < 1) return nullptr;
  unit_node* u = *list;
  for (int i = 1; i < position && u != nullptr; ++i) u = u->next;
  if (u == nullptr) return nullptr;
  if (u->kind == kind_airbase && u->nationality < nation_count) {
    int cc = -1;
    int cr = -1;
    get_capital_hex(u->nationality, cc, cr);
    const bool home_ok = is_map_position(cc, cr) && is_friendly_hex(u->nationality, cc, cr) &&
                         (cc != u->col || cr != u->row);
    // Home, or for the U.S.S.R. east of the Urals (staying put when there is no such hex).
    if (home_ok || u->nationality == 4) {
      send_airbase_home(list, u, true);
      return u;
    }
  }
  unlink(list, u);
  // While returning_destroyed_units is set, a dropped airborne unit goes back to its pool even if
  // its target hex would have cost it for good.
  if (returning_destroyed_units == 0 && airborne_lost(u)) {
    destroy_for_good(u);
    return nullptr;
  }
  reset_unit_state(u);
  if (u->nationality < nation_count) {
    nation_record& n = nation_of(u->nationality);
    // The factors become available to build again. Whoever draws a replacement from the pool
    // subtracts its factors in turn, so a breakdown from 4 to 1 raises the allowance by a net 3,
    // short of clamping.
    if (u->kind == kind_air) n.air_left = clamp_allowance(n.air_left + factors_of_unit(u));
    if (u->kind == kind_naval) n.naval_left = clamp_allowance(n.naval_left + factors_of_unit(u));
  }
  file_in_pool(u);
  return u;
}

void eliminate_unit(unit_node** list, unit_node* node) {
  if (list == nullptr || node == nullptr) return;
  // The change to 40 comes before anything else, so the reset, the airborne test and the choice of
  // pool below work with the new nationality.
  if (phase == 6 && nation_of(1).status == status_capital_lost && node->nationality == 1) {
    node->nationality = 40;
    node->nation = 40;
  }
  // Here an airbase that cannot go home is freed rather than pooled. With vichy_state at 77 this
  // branch is skipped and airbases are unlinked and pooled like other counters.
  if (node->kind == kind_airbase && vichy_state != 77) {
    if (!send_airbase_home(list, node, false)) {
      if (unlink(list, node)) destroy_for_good(node);
    }
    return;
  }
  int col = 0;
  int row = 0;
  const bool on_map = hex_of_list(list, col, row);
  if (!unlink(list, node)) return;
  if (airborne_lost(node)) {
    destroy_for_good(node);
    return;
  }
  // Only a marker taken from a hex stack has a pending fleet to release, because
  // release_construction needs the hex. It runs while the node is unlinked but not yet filed.
  if (node->kind == kind_construction && on_map) {
    release_construction(node, col, row);
  }
  reset_unit_state(node);
  file_in_pool(node);
}

namespace {

using substitute_finder = int (*)(int, int);

// The unit with the fewest factors among those of the kind with at most `limit` (and 10)
// factors, the later one on a tie; its position, 0 when none.
int smallest_unit(unit_node* list, int kind, int limit, unit_node*& found) {
  // The position counts counters of other kinds too, so that it can be passed to eliminate_unit_at
  // on the same list. With factors 3, 1, 1 of the right kind and a limit of 2, the result is
  // position 3.
  int best = 0;
  int position = 1;
  found = nullptr;
  for (unit_node* u = list; u != nullptr; u = u->next, ++position) {
    const int f = factors_of_unit(u);
    if (u->kind != kind || f > 10 || f > limit) continue;
    if (found == nullptr || f <= factors_of_unit(found)) {
      found = u;
      best = position;
    }
  }
  return best;
}

// Whole counters go while one fits in what is left of the loss; the rest is met by breaking a
// larger one. For a loss of 5 on counters of 2 and 4, the 2 goes, leaving 3; the 4 does not fit,
// so it is eliminated and 4 - 3 = 1 factor is drawn back from the pool. Counters above 10 factors
// are not touched.
void take_factor_losses(unit_node** list, int n, int kind, substitute_finder find) {
  if (list == nullptr || n <= 0) return;
  unit_node* u = nullptr;
  for (int pos = smallest_unit(*list, kind, n, u); pos != 0 && n > 0; pos = smallest_unit(*list, kind, n, u)) {
    n -= factors_of_unit(u);
    eliminate_unit_at(list, pos);
  }
  if (n <= 0) return;
  const int pos = smallest_unit(*list, kind, 10, u);
  if (pos == 0) return;
  // These are copied before the elimination, which clears the used, moved and mission fields; the
  // replacements must stand in the same state as the counter they stand for.
  const int nationality = u->nationality;
  const int moved = u->moved;
  const int used = u->used;
  const int col = u->col;
  const int row = u->row;
  const int mission = u->mission;
  int m = factors_of_unit(u) - n;
  eliminate_unit_at(list, pos);
  // The change may take several counters. It stops early when the finder has no substitute or the
  // slot yields no factors, and then the list loses more than was asked.
  while (m > 0) {
    const int slot = find(nationality, m);
    if (slot == no_substitute) break;
    const int f = factors_of_unit(nation_of(nationality).slots[static_cast<std::size_t>(slot)]);
    if (f <= 0) break;
    take_pool_counter(list, nationality, slot, moved, used, col, row, mission);
    m -= f;
  }
}

}  // namespace

void take_naval_factor_losses(unit_node** list, int factors) {
  take_factor_losses(list, factors, kind_naval, find_naval_substitute);
}

void take_air_factor_losses(unit_node** list, int factors) {
  take_factor_losses(list, factors, kind_air, find_air_substitute);
}

// The list is emptied into two piles by the used flag, which also reverses the order within each
// pile, and the piles are joined again at the end. With 3 idle factors, 4 acted ones and a loss of
// 5, the idle pile is asked for 3 and the acted pile for 2.
int take_air_losses_idle_first(unit_node** list, int n) {
  if (list == nullptr) return 0;
  unit_node* idle = nullptr;
  unit_node* acted = nullptr;
  int a = 0;
  int b = 0;
  while (*list != nullptr) {
    unit_node* u = *list;
    *list = u->next;
    if (u->used == 0) {
      push(&idle, u);
      a += factors_of_unit(u);
    } else {
      push(&acted, u);
      b += factors_of_unit(u);
    }
  }
  unit_node* result = nullptr;
  if (a < n) {
    take_air_factor_losses(&idle, a);
    take_air_factor_losses(&acted, n - a);
    // Counters the loss could not take (above 10 factors) stay in the caller's list.
    result = acted;
    unit_node** tail = &result;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = idle;
  } else {
    take_air_factor_losses(&idle, n);
    result = idle;
    unit_node** tail = &result;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = acted;
  }
  *list = result;
  // The factors removed are measured, not assumed to equal n: a lone 4-factor counter asked to
  // lose 1, with no substitute in the pool, goes whole and gives 4.
  int left = 0;
  for (const unit_node* u = result; u != nullptr; u = u->next) left += factors_of_unit(u);
  return a + b - left;
}

// The loss must lie between 1 and the unit's factors, otherwise nothing happens. The result can
// exceed the loss: a 5 losing 2 that is replaced by a 2 returns 3, and with no substitute the
// whole 5 is returned.
int reduce_top_air_unit(int col, int row, int loss) {
  if (!is_map_position(col, row)) return 0;
  unit_node** list = &hex_of(col, row).units;
  unit_node* top = *list;
  if (top == nullptr || top->kind != kind_air) return 0;
  const int f = factors_of_unit(top);
  if (loss <= 0 || loss > f) return 0;
  const int slot = find_air_substitute(top->nationality, f - loss);
  if (slot == no_substitute) {
    eliminate_unit_at(list, 1);
    return f;
  }
  nation_record& n = nation_of(top->nationality);
  // The substitute leaves its slot before the old unit is eliminated, because the elimination
  // pushes onto the same nation's pool. The state is likewise copied first, before the reset
  // clears it.
  unit_node* sub = n.slots[static_cast<std::size_t>(slot)];
  n.slots[static_cast<std::size_t>(slot)] = sub->next;
  sub->next = nullptr;
  copy_unit_state(top, sub);
  // The returned factors are counted before the new counter's are taken, so that the byte
  // allowance does not stop at 0 in between.
  eliminate_unit_at(list, 1);
  n.air_left = clamp_allowance(n.air_left - factors_of_unit(sub));
  push(list, sub);
  data_hooks.redraw_hex(col, row);
  return f - factors_of_unit(sub);
}

// The caller's link to the node is not updated here, so after a loss the caller must store the
// returned node in its place.
unit_node* reduce_air_unit(unit_node* node, int loss) {
  if (node == nullptr) return nullptr;
  unit_node* next = node->next;
  if (loss <= 0) return next;
  const int f = factors_of_unit(node);
  const int slot = find_air_substitute(node->nationality, f - loss);
  unit_node* alone = node;
  // The unit is cut off and eliminated through a list of one. Its successor was saved above
  // because filing in the pool overwrites next; the substitute, or the caller, takes up the rest
  // of the list from there.
  node->next = nullptr;
  if (slot == no_substitute) {
    eliminate_unit_at(&alone, 1);
    return next;
  }
  nation_record& n = nation_of(node->nationality);
  unit_node* sub = n.slots[static_cast<std::size_t>(slot)];
  n.slots[static_cast<std::size_t>(slot)] = sub->next;
  sub->next = next;
  copy_unit_state(node, sub);
  eliminate_unit_at(&alone, 1);
  n.air_left = clamp_allowance(n.air_left - factors_of_unit(sub));
  play_ui.show_message("Check force pool");
  return sub;
}

// Bad arguments or an empty slot change nothing and give no sign of it. The counter is charged to
// the air or naval allowance, the opposite of what eliminate_unit_at does. The hex given is just
// stored in the counter; which stack it joins depends on the list.
void take_pool_counter(unit_node** list, int nation, int slot, int moved, int used, int col, int row,
                       int mission) {
  if (list == nullptr || nation < 0 || nation >= nation_count || slot < 0 || slot >= pool_slot_count) return;
  nation_record& n = nation_of(nation);
  unit_node* u = n.slots[static_cast<std::size_t>(slot)];
  if (u == nullptr) return;
  n.slots[static_cast<std::size_t>(slot)] = u->next;
  if (u->kind == kind_air) n.air_left = clamp_allowance(n.air_left - factors_of_unit(u));
  if (u->kind == kind_naval) n.naval_left = clamp_allowance(n.naval_left - factors_of_unit(u));
  push(list, u);
  u->moved = static_cast<std::int16_t>(moved);
  u->used = static_cast<std::uint8_t>(used);
  u->col = static_cast<std::uint8_t>(col);
  u->row = static_cast<std::uint8_t>(row);
  u->mission = static_cast<std::int16_t>(mission);
}

void unlink_from_hex(int col, int row, unit_node* node) {
  if (!is_map_position(col, row)) return;
  unlink(&hex_of(col, row).units, node);
}

void remove_french_fleets() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      std::vector<unit_node*> fleets;
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (u->kind == kind_naval && (u->nationality == 1 || u->nationality == 40 || u->nationality == 41)) {
          fleets.push_back(u);
        }
      }
      for (unit_node* u : fleets) {
        // Nationalities 1, 40 and 41 are merged into 40 before removal, so the fleets are handled
        // under one nationality.
        u->nationality = 40;
        u->nation = 40;
        eliminate_unit(&hex_of(c, r).units, u);
      }
      data_hooks.redraw_hex(c, r);
    }
  }
}

void remove_nation_units(int nation) {
  // For nation 6, a die roll plus 2 is the number of naval factors that pass to nation 5 instead
  // of leaving; a roll of 3 gives 5. Fleets are served in map order, column by column, until the
  // number is used up.
  int transfer = nation == 6 ? roll_die() + 2 : 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      hex_record& hex = hex_of(c, r);
      if (hex.units == nullptr) continue;
      const int owner = hex_owner(hex);
      // Only the top counter's nationality is tested, but the whole hex is then skipped, whatever
      // else is stacked in it.
      if (vichy_state == 77 && hex.units->nationality == 40 && owner != 40 && owner < nation_count &&
          (nation_of(owner).controller == 1 || nation_of(owner).controller == 40)) {
        continue;
      }
      std::vector<unit_node*> units;
      for (unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->nationality == nation && u->kind != kind_bridgehead) units.push_back(u);
      }
      for (unit_node* u : units) {
        if (nation == 6 && u->kind == kind_naval && transfer > 0) {
          const int f = factors_of_unit(u);
          if (f <= transfer) {
            // Command passes to nation 5 while the nationality stays 6, so the fleet would still
            // return to the pool of nation 6.
            u->nation = 5;
            transfer -= f;
            continue;
          }
          unlink(&hex.units, u);
          unit_node* own = u;
          // A fleet too large for the remaining transfer is broken down: with 4 factors and 3
          // left, it loses 1 and pool counters make up the 3. They are drawn under nationality 6,
          // so the loop below hands them to nation 5 before stacking them.
          take_naval_factor_losses(&own, f - transfer);
          while (own != nullptr) {
            unit_node* next = own->next;
            own->nation = 5;
            push(&hex.units, own);
            own = next;
          }
          transfer = 0;
          continue;
        }
        eliminate_unit(&hex.units, u);
      }
      if (!units.empty()) data_hooks.redraw_hex(c, r);
    }
  }
}

void remove_out_of_supply_units(int col, int row) {
  if (!is_map_position(col, row)) return;
  std::vector<unit_node*> out;
  for (unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    if (u->supply == supply_unsupplied) out.push_back(u);
  }
  // As the victims are fixed beforehand, an airbase whose capital is this very hex is handled
  // once, although it ends up here again.
  for (unit_node* u : out) eliminate_unit(&hex_of(col, row).units, u);
  if (!out.empty()) data_hooks.make_hex_visible(col, row);
}

void remove_stranded_in_hex(int col, int row) {
  if (!is_map_position(col, row)) return;
  std::vector<unit_node*> out;
  for (unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    // Friendliness is judged for the commanding nation, not the nationality, so a minor's unit
    // counts as stranded or not by who commands it.
    if (u->kind == kind_ground && !is_friendly_hex(u->nation, col, row)) out.push_back(u);
  }
  for (unit_node* u : out) eliminate_unit(&hex_of(col, row).units, u);
  data_hooks.make_hex_visible(col, row);
}

void remove_stranded_units() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (const unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        // A unit of nationality 0 does not start a removal by itself, but the removal it triggers
        // through another unit covers the whole hex.
        if (u->kind == kind_ground && u->nationality != 0 && !is_friendly_hex(u->nation, c, r)) {
          remove_stranded_in_hex(c, r);
          // The walk must stop here: the node it stands on may have been unlinked, and the call
          // has already dealt with the rest of the stack.
          break;
        }
      }
    }
  }
}

}  // namespace game

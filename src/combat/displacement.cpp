// Taking control of hexes, fortresses, and the displacement of the units that cannot stay.
#include "combat/displacement.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "combat/elimination.h"
#include "combat/movement.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "platform/platform.h"
#include "play/diplomacy.h"
#include "play/grants.h"
#include "play/placement.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "ui/state.h"

namespace game {

namespace {

// Changes who controls a hex and removes what cannot stay there. take_hex_control applies the
// diplomatic limits, notes captured capitals in the work record, and handles the canal and
// fortresses; it displaces no units itself. displace_units_in_hex does that, passing each kind to
// displace_kind, which sends air and naval units to the nearest base or port with room and
// eliminates the rest. Both parts work on the global hex map and nation table, and who must leave
// depends on phasing_side and the minor's sub-turn.
nation_record& nation_of(int n) { return nation_table[static_cast<std::size_t>(n)]; }
hex_record& hex_of(int col, int row) { return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]; }
// How a stands toward b, read from a's row only. The mask drops marks kept in the same byte, and
// numbers out of range count as relation_none.
int relation_toward(int a, int b) {
  if (a < 0 || a >= nation_count || b < 0 || b >= nation_count) return relation_none;
  return nation_of(a).relations[static_cast<std::size_t>(b)] & relation_mask;
}
int alignment_of(int n) { return n >= 0 && n < nation_count ? nation_of(n).setup_order : 0; }
bool human_phasing() { return (computer_sides & phasing_side) == 0; }
// A missing unit or type counts as 0 factors, so it asks for no room in the base and port
// searches.
int factors_of_unit(const unit_node* u) { return u != nullptr && u->type_rec != nullptr ? u->type_rec->factors : 0; }
bool is_capital(int col, int row) { return (hex_of(col, row).terrain & terrain_capital) != 0; }

// The nation whose minor's sub-turn runs, 0 outside one.
int subturn_minor() {
  if (!in_minor_subturn()) return 0;
  return move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)];
}

}  // namespace

void take_hex_control(int n, int col, int row, move_combat_work_record* record) {
  if (!is_map_position(col, row) || n <= 0 || n >= nation_count) return;
  // Capital captures go into the caller's record if one is given, otherwise into the global one.
  move_combat_work_record& work = record != nullptr ? *record : move_combat_work;
  hex_record& hex = hex_of(col, row);
  const int k = hex_controller(hex);
  const int owner = hex_owner(hex);
  if (k >= nation_count || owner >= nation_count) return;
  // The tests from here on leave the hex as it is: an ally's hex, an Axis minor ally's hex against
  // nations 5 and 6 when not at war, and hexes whose controller's alignment bars the taker's side.
  if (relation_toward(k, n) == relation_allied) return;
  if ((n == 5 || n == 6) && !mutually_at_war(n, k) && is_axis_minor_ally(k)) return;
  if (get_side(n) == 2 && alignment_of(k) == 7) return;
  if (get_side(n) == 1 && alignment_of(k) == 5 && !(n == 4 && k == 15 && relation_toward(15, 4) != relation_allied)) {
    return;
  }
  // Hex (16, 14) counts as a capital even without the terrain bit.
  const bool capital = is_capital(col, row) || (col == 16 && row == 14);
  // A nation retaking its own hex from an enemy. A lost capital returns it to normal status;
  // otherwise the owner is entered as holder of its own capital. The early return skips the canal
  // and fortress steps.
  if (owner == n && mutually_at_war(n, k)) {
    if (capital) {
      if (nation_of(n).status == status_capital_lost) nation_of(n).status = status_normal;
      else work.capital_taken[static_cast<std::size_t>(owner)] = static_cast<std::uint8_t>(owner);
    }
    set_hex_controller(hex, n);
    capture_russian_brps();
    return;
  }
  // k was read before control changes, so the war test still concerns the previous controller. An
  // owner already conquered also gets a new controller, while capital_taken is noted in either
  // case.
  if (nation_of(owner).held_from_start == 0 && capital && k != n && mutually_at_war(n, k)) {
    if (nation_of(owner).status == status_conquered) {
      play_ui.announce_fall(nation_names[static_cast<std::size_t>(owner)].data(), phasing_side, n, 1);
      update_minor_recapture_state(owner, n);
      nation_of(owner).controller = static_cast<std::uint8_t>(n);
    }
    work.capital_taken[static_cast<std::size_t>(owner)] = static_cast<std::uint8_t>(n);
  }
  set_hex_controller(hex, n);
  const bool canal_end = (col == 32 && row == 39) || (col == 33 && row == 39) || (col == 32 && row == 38);
  // Damage needs a hex next to (33, 38) other than the three canal ends, and (33, 38) not friendly
  // to the taker. Taking (33, 38) itself is distance 0 and does not count.
  if (!canal_end && hex_distance(col, row, 33, 38) == 1 && suez_state != 0 && is_friendly_hex(n, 33, 38) == 0) {
    if (human_phasing()) play_ui.show_message("The Suez Canal has been damaged; It will take two turns to repair");
    suez_state = 0;
  }
  // An owner regaining its own hex keeps the fortress.
  if (n != owner) clear_fortress_on_capture(col, row);
  capture_russian_brps();
}

void clear_fortress_on_capture(int col, int row) {
  // These two hexes keep their fortress whoever takes them.
  if ((col == 19 && row == 32) || (col == 4 && row == 26)) return;
  hex_record& hex = hex_of(col, row);
  const int form = hex_landform(hex);
  if (form == landform_fortress) {
    // Called before the landform is overwritten, while the hex still holds the old form.
    record_landform_change(col, row);
    set_hex_landform(hex, landform_clear);
    // Replaces the top two bits of the low byte with 0x40 and keeps the others: 0x85 becomes 0x45.
    // clear_fortress_change_flags later makes that 0x05.
    hex.start_control = (hex.start_control & ~0xC0u) | 0x40u;
  } else if (form == landform_island_fort) {
    record_landform_change(col, row);
    set_hex_landform(hex, landform_island);
  } else {
    return;
  }
  if (col == 32 && row == 21) sevastopol_fortress = 0;
}

void clear_fortress_change_flags() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) hex.start_control &= ~0xC0u;
  }
}

namespace {
// Takes column and row pairs and does not check them, so the lists must hold map positions.
// Nothing is passed to record_landform_change.
void set_landform(std::initializer_list<std::array<int, 2>> hexes, int form) {
  for (const auto& h : hexes) set_hex_landform(hex_of(h[0], h[1]), form);
}
}  // namespace

void clear_french_fortresses() { set_landform({{15, 15}, {16, 16}, {16, 15}}, landform_clear); }
void set_1944_fortresses() { set_landform({{17, 12}, {16, 13}, {17, 14}, {17, 15}}, landform_fortress); }
// Must list the same hexes as set_1944_fortresses. They become clear terrain, whatever they were
// before.
void clear_1944_fortresses() { set_landform({{17, 12}, {16, 13}, {17, 14}, {17, 15}}, landform_clear); }

namespace {

// 1 when the unit is displaced from a hex taken by the phasing side.
bool displaceable(const unit_node* u, int kind) {
  if (u->kind != kind) return false;
  const int minor = subturn_minor();
  // The minor's own units stay during its sub-turn, even if its alignment differs from the phasing
  // side.
  if (minor != 0 && u->nation == minor) return false;
  return alignment_of(u->nation) != phasing_side;
}

void mark_mover_displaced() {
  // The flag goes on the selected unit that caused the displacement, not on the one being
  // displaced.
  if (work_buffer_kind == 4 && move_combat_work.selected_unit != nullptr) {
    move_combat_work.selected_unit->displaced_enemy = 1;
  }
}

// Moves the unit from the hex to (tc, tr), or eliminates it with the message.
void rebase_or_eliminate(unit_node* u, int col, int row, bool found, int tc, int tr, const char* message) {
  if (found) {
    move_unit(u, col, row, tc, tr);
    return;
  }
  if (human_phasing()) play_ui.show_message(message);
  eliminate_unit(&hex_of(col, row).units, u);
}

}  // namespace

int displace_kind(int kind, int col, int row) {
  if (!is_map_position(col, row)) return 0;
  int count = 0;
  // The units to displace are collected first and then dealt with one by one, since each
  // move or elimination changes the stack; repeated until none of the kind is left.
  for (;;) {
    std::vector<unit_node*> units;
    for (unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
      // A bridgehead's nationality holds its side counted from 0. With side 2 phasing, 1 + 1 = 2
      // stays and 0 + 1 = 1 is displaced.
      const bool out = kind == kind_bridgehead ? u->kind == kind && u->nationality + 1 != phasing_side
                                               : displaceable(u, kind);
      if (out) {
        units.push_back(u);
      }
    }
    if (units.empty()) break;
    for (unit_node* u : units) {
      const int position = unit_position_in_hex(u, col, row);
      // Position 0 means the unit has already left the stack, perhaps with an earlier removal, so
      // it is not counted.
      if (position == 0) continue;
      ++count;
      switch (kind) {
        case kind_airbase:
          mark_mover_displaced();
          u->col = static_cast<std::uint8_t>(col);
          u->row = static_cast<std::uint8_t>(row);
          eliminate_unit_at(&hex_of(col, row).units, position);
          break;
        case kind_bridgehead:
          eliminate_unit_at(&hex_of(col, row).units, position);
          break;
        case kind_air: {
          mark_mover_displaced();
          u->row = 61;
          int tc = col;
          int tr = row;
          // The search starts from tc and tr, copies of the hex, because the unit's own row has
          // just been overwritten.
          const bool found = nearest_air_base(tc, tr, u->nation, factors_of_unit(u)) != 0;
          rebase_or_eliminate(u, col, row, found, tc, tr, "The air unit has no hex to displace to, so will be eliminated");
          break;
        }
        case kind_naval: {
          u->row = 60;
          mark_mover_displaced();
          // Ports are sought by nationality, not by nation as for air units, except that
          // nationality 6 under nation 5 searches as 5.
          const int search = u->nationality == 6 && u->nation == 5 ? 5 : u->nationality;
          int tc = col;
          int tr = row;
          bool found = nearest_naval_port(tc, tr, search, factors_of_unit(u)) != 0;
          // nearest_naval_port accepts only ports on the start hex's sea front, so nationality 1
          // gets a second search from (4, 26), which may open another front.
          if (!found && u->nationality == 1) {
            tc = 4;
            tr = 26;
            found = nearest_naval_port(tc, tr, search, factors_of_unit(u)) != 0;
          }
          rebase_or_eliminate(u, col, row, found, tc, tr, "The naval unit has no hex to displace to, so will be eliminated");
          break;
        }
        case kind_construction:
          // Must come before the marker is eliminated, since the build is found through the
          // marker's stage.
          release_construction(u, col, row);
          eliminate_unit_at(&hex_of(col, row).units, unit_position_in_hex(u, col, row));
          break;
        default:
          break;
      }
      data_hooks.make_hex_visible(col, row);
    }
    // A unit that found no way out stays only when it could not be removed at all.
    bool left = false;
    for (const unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
      // Compares addresses only, so units already removed are not read.
      for (const unit_node* v : units) left = left || u == v;
    }
    // Without this stop the outer loop would collect the same unit again without end.
    if (left) break;
  }
  return count;
}

int displace_units_in_hex(int col, int row) {
  int moved = 0;
  for (int kind : {kind_airbase, kind_bridgehead, kind_naval, kind_air, kind_construction}) {
    moved += displace_kind(kind, col, row);
  }
  // Reduces the total to yes or no; the number of displaced units is not passed on.
  return moved != 0 ? 1 : 0;
}

namespace {
// Bars hexes held by another nation of alignment 5 or 7, in addition to the friendly test the
// searches make.
bool foreign_minor_controls(int col, int row, int nation) {
  const int k = hex_controller(hex_of(col, row));
  const int a = alignment_of(k);
  return k != nation && (a == 5 || a == 7);
}
}  // namespace

int nearest_air_base(int& col, int& row, int nation, int air_factors) {
  int best = 999;
  int bc = 0;
  int br = 0;
  // Looks 8 columns and rows each way, cut off at the map edge: from column 3 the columns run from
  // 0 to 11.
  for (int c = std::max(0, col - 8); c <= std::min(map_cols - 1, col + 8); ++c) {
    for (int r = std::max(0, row - 8); r <= std::min(map_rows - 1, row + 8); ++r) {
      if ((c == col && r == row) || !is_valid_hex(c, r)) continue;
      const hex_record& hex = hex_of(c, r);
      if (air_room(c, r, 42) < air_factors) continue;
      if (!anglo_french_may_enter(c, r, nation) || !is_friendly_hex(nation, c, r)) continue;
      if (foreign_minor_controls(c, r, nation) || (hex.marks & 1) != 0) continue;
      const int d = hex_distance(col, row, c, r);
      // A strict comparison keeps the first of equally near hexes, the one with the lowest column
      // and then the lowest row.
      if (d < best) {
        best = d;
        bc = c;
        br = r;
      }
    }
  }
  // Candidates farther than 9 are refused, and the starting 999 fails the same test when there was
  // none. On failure col and row keep their values.
  if (best > 9) return 0;
  col = bc;
  row = br;
  return 1;
}

int nearest_naval_port(int& col, int& row, int nation, int naval_factors) {
  // With the canal out of use, a fleet at (33, 38) has no port to go to.
  if (suez_state == 0 && col == 33 && row == 38) return 0;
  int best = 99999;
  int bc = 0;
  int br = 0;
  // Unlike the air search this covers the whole map, with no limit on distance; the sea front is
  // what confines it.
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (c == col && r == row) continue;
      const hex_record& hex = hex_of(c, r);
      if ((hex.terrain & terrain_port) == 0 || naval_room(c, r) < naval_factors) continue;
      if (!anglo_french_may_enter(c, r, nation) || !is_friendly_hex(nation, c, r)) continue;
      if (foreign_minor_controls(c, r, nation) || !on_same_sea_front(col, row, c, r) || (hex.marks & 1) != 0) continue;
      const int d = hex_distance(col, row, c, r);
      if (d < best) {
        best = d;
        bc = c;
        br = r;
      }
    }
  }
  if (best == 99999) return 0;
  col = bc;
  row = br;
  return 1;
}

void release_construction(unit_node* marker, int col, int row) {
  if (marker == nullptr) return;
  const int stage = marker->type_rec != nullptr ? marker->type_rec->stage : 0;
  // Rebuilds the due turn to find the matching entry. On turn 10 with stage 1 it is 13, or 12 when
  // the phasing side has the initiative.
  const int due = turn_number + 4 - stage - (phasing_side == initiative_side ? 1 : 0);
  pending_build** link = &pending_builds;
  // Walks the links rather than the entries, so the first entry can be unhooked like any other.
  while (*link != nullptr && !((*link)->col == col && (*link)->row == row && (*link)->turn == due)) {
    link = &(*link)->next;
  }
  if (*link == nullptr) {
    // No fleet is waiting behind this marker: only the marker goes back.
    platform::console_print("A construction marker had no fleet waiting behind it");
    return;
  }
  pending_build* build = *link;
  *link = build->next;
  unit_node* unit = build->unit;
  // The record goes to the free list below, so it must not keep the fleet, which moves to its
  // nation's pool.
  build->unit = nullptr;
  if (unit != nullptr && unit->nationality < nation_count && unit->type < pool_slot_count) {
    nation_record& n = nation_of(unit->nationality);
    unit->next = n.slots[unit->type];
    n.slots[unit->type] = unit;
    // Gives back 9 of the naval allowance, within the limits of clamp_allowance.
    n.naval_left = clamp_allowance(n.naval_left + 9);
  }
  build->next = pending_build_free;
  pending_build_free = build;
}

void place_bridgehead(int col, int row, int side, int state) {
  if (side < 1 || side > 2 || !is_map_position(col, row)) return;
  // A reference to the head of the side's pool, so taking a marker below shortens the pool itself.
  // An empty pool places nothing and leaves bridgehead_attack alone.
  unit_node*& spares = bridgehead_pools[static_cast<std::size_t>(side - 1)];
  if (spares == nullptr) return;
  unit_node* b = spares;
  // The pool moves on before b->next is reused to link the marker on top of the hex's stack.
  spares = b->next;
  b->action_state = static_cast<std::uint8_t>(state);
  b->next = hex_of(col, row).units;
  hex_of(col, row).units = b;
  bridgehead_attack = 0;
  data_hooks.redraw_hex(col, row);
}

}  // namespace game

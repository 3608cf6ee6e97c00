// The computer's set-up placement of force-pool counters.
#include "ai/operations/setup_placement.h"

#include <array>
#include <memory>

#include "ai/operations/front_lists.h"
#include "ai/operations/input.h"
#include "ai/operations/movement_queries.h"
#include "ai/strategy/hex_lists.h"
#include "data/geometry.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/setup.h"
#include "play/state.h"

namespace game {

// Puts force-pool counters on the map in three ways: from scripted runs of slots and hex names,
// along the hexes of an area's list, and by passes over the pool slots, some fixed to nation 40
// and one for the leftovers of a given nation. Apart from the scripted runs, they go through
// ai_place_one_counter, which runs the posted events at once, so that the next test sees the
// changed stacks. The slot passes notice a refusal by comparing the slot or pool before and after;
// the line fill instead spends one of its count per attempt.
constinit std::int32_t ai_armour_fill = 0;

namespace {

int build_nation() { return build_work_active != 0 ? build_work.nation : 0; }

bool counted_neighbour(int col, int row, int d, int& c, int& r) {
  // A neighbour counts across a land side or a crossing hexside. c and r are written before the
  // validity check, so they mean something only when the result is true.
  if (!has_side(land_sides(hex_map[col][row]), d) && is_crossing_hexside(col, row, d) == 0) {
    return false;
  }
  c = col;
  r = row;
  step_hex(c, r, d);
  return is_valid_hex(c, r) != 0;
}

// The counted neighbours of the hex that stand on the list, in the list's order.
int listed_neighbours(int col, int row, const std::int32_t* cols, const std::int32_t* rows,
                      int count, std::array<int, 18>& out_c, std::array<int, 18>& out_r) {
  int n = 0;
  for (int d = 1; d <= 6; ++d) {
    int c = 0;
    int r = 0;
    if (!counted_neighbour(col, row, d, c, r)) continue;
    out_c[static_cast<std::size_t>(n)] = c;
    out_r[static_cast<std::size_t>(n)] = r;
    ++n;
  }
  filter_by_list(n, out_c.data(), out_r.data(), cols, rows, count);
  return n;
}

void place_and_spend(int col, int row, int slot, int* count) {
  ai_place_one_counter(col, row, slot);
  // Spent whether or not the hex took the counter, so a loop that runs on *count ends even when
  // placements are refused.
  --*count;
}

}  // namespace

void place_counter_at_hex_name(int slot, const char* letters, const char* number) {
  int row = 0;
  int col = 0;
  if (!hex_name_to_rowcol(letters, number, row, col)) return;
  // The pick is not followed by run_posted_events here, unlike in ai_place_one_counter.
  ai_pick_pool_unit(slot, col, row);
}

void place_counter_runs(const char* runs) {
  // A run is a slot number, a colon and hex names, each with an optional repeat. "3:AB12x2 C7;
  // 5:D8" puts two counters of slot 3 at AB 12, one at C 7 and one of slot 5 at D 8. The slot
  // holds until the next number.
  int slot = -1;
  const char* p = runs;
  while (*p != '\0') {
    if (*p == ' ' || *p == ';') {
      ++p;
    } else if (*p >= '0' && *p <= '9') {
      slot = 0;
      while (*p >= '0' && *p <= '9') slot = slot * 10 + (*p++ - '0');
      if (*p == ':') ++p;
    } else if (*p >= 'A' && *p <= 'Z') {
      std::array<char, 3> letters{};
      std::array<char, 4> number{};
      std::size_t n = 0;
      while (*p >= 'A' && *p <= 'Z') {
        // Two letters and three digits are kept and further ones skipped, which leaves the last
        // element of each array 0 as the end of the string.
        if (n < 2) letters[n++] = *p;
        ++p;
      }
      n = 0;
      while (*p >= '0' && *p <= '9') {
        if (n < 3) number[n++] = *p;
        ++p;
      }
      int times = 1;
      if (*p == 'x') {
        ++p;
        // Starts from 0 to gather the digits, so an x without a number places nothing.
        times = 0;
        while (*p >= '0' && *p <= '9') times = times * 10 + (*p++ - '0');
      }
      // Names ahead of the first slot number are read but place nothing, as slot is still -1.
      for (int k = 0; k < times && slot >= 0; ++k) place_counter_at_hex_name(slot, letters.data(), number.data());
    } else {
      // Any other character is stepped over; without this the loop would stay on it for ever.
      ++p;
    }
  }
}

void ai_place_one_counter(int col, int row, int slot) {
  ai_step_pending = 0;
  ai_pick_pool_unit(slot, col, row);
  run_posted_events();  // computer-driven, the caller's ai_driven put back after
}

int setup_hex_acceptable(int col, int row, int nation, int need_room) {
  if (!is_map_position(col, row)) return 0;
  const hex_record& hex = hex_map[col][row];
  if (get_side(hex_controller(hex)) != get_side(nation)) return 0;
  if (nation < 0 || nation >= nation_count) return 0;
  if (nation_table[static_cast<std::size_t>(nation)].status == status_minor_ally && minor_ally_hex_ok(col, row, nation) == 0) {
    return 0;
  }
  // With need_room 0 the stacking test is left out. Callers pass that when they apply a test of
  // their own, such as no ground unit in the hex, infantry present, or air or naval room.
  if (need_room != 0 && ground_stack_state(nation, col, row) != 0) return 0;
  if (scenario == 2 && nation == 5 && hex_owner(hex) == 10) return 0;
  return 1;
}

int has_adjacent_goal_armour(int col, int row, int area, int side) {
  if (!is_map_position(col, row)) return 0;
  for (int d = 1; d <= 6; ++d) {
    int c = 0;
    int r = 0;
    if (!counted_neighbour(col, row, d, c, r)) continue;
    if (get_side(hex_controller(hex_map[c][r])) != side) continue;
    for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
      if (u->kind != kind_ground || u->type_rec == nullptr || u->type_rec->ground_class != class_armor) {
        continue;
      }
      if (get_side(u->nation) != side) continue;
      // The goal read is the one kept for the armour's own side, so armour marked for another area
      // counts only if nations_cooperate accepts that pair.
      const int mark = side == 2 ? u->axis_goal : u->allied_goal;
      if (nations_cooperate(mark, area) != 0) return 1;
    }
  }
  return 0;
}

void fill_hex_next_to_armour(int col, int row, int area, int side, int slot, int* count) {
  const int nation = build_nation();
  // Both tests are repeated before each counter because a placement changes the stacks. The loop
  // stops when the count is spent, the hex is no longer acceptable or no such armour stands beside
  // it.
  while (*count > 0 && setup_hex_acceptable(col, row, nation, 1) != 0 &&
         has_adjacent_goal_armour(col, row, area, side) != 0) {
    place_and_spend(col, row, slot, count);
  }
}

void ai_place_units_on_line(int area, int mode, int slot, int* count, int side, int list) {
  const int nation = build_nation();
  ai_all_targets = 0;
  ai_armour_fill = 1;
  std::array<std::int32_t, candidate_capacity> lc{};
  std::array<std::int32_t, candidate_capacity> lr{};
  int n = 0;
  clear_hex_list(lc.data(), lr.data(), n);
  // Lists 1 and 2 start from the same front hexes and differ only in the tests below. Any other
  // list number leaves n at 0, and nothing is placed.
  if (list == 1 || list == 2) {
    get_front_hexes(lc.data(), lr.data(), area, n);
  } else if (list == 3) {
    collect_area_hexes(lc.data(), lr.data(), area, n);
  }
  // Placement runs down the list until the count is spent, so this ordering decides which hexes go
  // without when counters are short.
  order_front_hexes(lc.data(), lr.data(), n, side);
  order_first_hex_neighbours(lc.data(), lr.data(), n, side);
  const int own_side = get_side(nation);
  std::array<int, 18> nc{};
  std::array<int, 18> nr{};
  for (int i = 0; i < n; ++i) {
    if (*count <= 0) return;
    const int hc = lc[static_cast<std::size_t>(i)];
    const int hr = lr[static_cast<std::size_t>(i)];
    // Mode and list together choose the rule. A pair with no branch here, such as mode 2 with list
    // 2, places nothing.
    if (mode == 1 && (list == 1 || list == 2)) {
      if (is_hostile_hex(nation, hc, hr, area) == 0) continue;
      const int k = listed_neighbours(hc, hr, lc.data(), lr.data(), n, nc, nr);
      for (int j = 0; j < k && *count > 0; ++j) {
        const int c = nc[static_cast<std::size_t>(j)];
        const int r = nr[static_cast<std::size_t>(j)];
        // The hostile hex is only the anchor; counters go on its listed neighbours. List 1 passes
        // over a neighbour that already holds a ground unit, while list 2 asks only for room, so a
        // neighbour of two hostile hexes can be given a counter from each.
        const bool ok = list == 1
                            ? setup_hex_acceptable(c, r, nation, 0) != 0 && hex_has_ground_unit(c, r) == 0
                            : setup_hex_acceptable(c, r, nation, 1) != 0;
        if (ok) place_and_spend(c, r, slot, count);
      }
    } else if (mode == 1 && list == 3) {
      if (setup_hex_acceptable(hc, hr, nation, 1) != 0) place_and_spend(hc, hr, slot, count);
    } else if (mode == 2 && list == 1) {
      // The skip counts positions in the ordered list: for area 4 the first entry used is number
      // 20, counted from 0.
      if (area == 4 && i < 20) continue;
      if (is_hostile_hex(nation, hc, hr, area) == 0) continue;
      const int k = listed_neighbours(hc, hr, lc.data(), lr.data(), n, nc, nr);
      for (int j = 0; j < k && *count > 0; ++j) {
        const int c = nc[static_cast<std::size_t>(j)];
        const int r = nr[static_cast<std::size_t>(j)];
        if (setup_hex_acceptable(c, r, nation, 0) == 0 || hex_has_infantry(c, r) == 0) continue;
        // This looks around the hostile hex and not around c, r: once armour marked for the area
        // stands beside that hex, its remaining neighbours are passed over.
        if (has_adjacent_goal_armour(hc, hr, area, own_side) != 0) continue;
        place_and_spend(c, r, slot, count);
      }
      // The second ring: two steps from H through a hex of the nation's side.
      std::array<int, 18> mc{};
      std::array<int, 18> mr{};
      int m = 0;
      for (int d = 1; d <= 6; ++d) {
        int c = 0;
        int r = 0;
        if (!counted_neighbour(hc, hr, d, c, r)) continue;
        if (get_side(hex_controller(hex_map[c][r])) != own_side) continue;
        for (int e = 1; e <= 6; ++e) {
          int c2 = 0;
          int r2 = 0;
          if (!counted_neighbour(c, r, e, c2, r2)) continue;
          // A second step can lead back to H at distance 0 or across to another neighbour at
          // distance 1; only distance 2 belongs to the ring.
          if (hex_distance(hc, hr, c2, r2) != 2) continue;
          bool seen = false;
          for (int q = 0; q < m && !seen; ++q) {
            seen = mc[static_cast<std::size_t>(q)] == c2 && mr[static_cast<std::size_t>(q)] == r2;
          }
          // Two neighbours can lead to the same outer hex, so repeats are dropped. A ring at
          // distance 2 has 12 hexes, which fits the 18 places.
          if (seen || m >= 18) continue;
          mc[static_cast<std::size_t>(m)] = c2;
          mr[static_cast<std::size_t>(m)] = r2;
          ++m;
        }
      }
      filter_by_list(m, mc.data(), mr.data(), lc.data(), lr.data(), n);
      for (int j = 0; j < m && *count > 0; ++j) {
        fill_hex_next_to_armour(mc[static_cast<std::size_t>(j)], mr[static_cast<std::size_t>(j)], area,
                                own_side, slot, count);
      }
    } else if (mode == 2 && list == 3) {
      if (setup_hex_acceptable(hc, hr, nation, 0) != 0 && hex_has_ground_unit(hc, hr) == 0) {
        place_and_spend(hc, hr, slot, count);
      }
    } else if (mode == 0 && list == 3) {
      // Room is asked for again before each counter, so this hex is filled up before the next one
      // on the list gets any.
      while (*count > 0 && setup_hex_acceptable(hc, hr, nation, 0) != 0 && air_room(hc, hr, nation) > 0) {
        place_and_spend(hc, hr, slot, count);
      }
    }
  }
}

namespace {

constexpr int vichy = 40;

int slot_length(int slot) {
  int n = 0;
  for (const unit_node* u = nation_table[vichy].slots[static_cast<std::size_t>(slot)]; u != nullptr;
       u = u->next) {
    ++n;
  }
  return n;
}

const unit_node* slot_head(int slot) { return nation_table[vichy].slots[static_cast<std::size_t>(slot)]; }

// Places the slot's counters one by one into the first candidate that admits the class. A
// hex that refused a counter is not tried again, and there are at most as many attempts as
// the slot held counters, so a refusing hex cannot hold the set-up for ever.
template <typename Go_on>
void place_class_in_first_hexes(int slot, int ground_class, const std::int32_t* cols,
                                const std::int32_t* rows, int n, Go_on go_on) {
  // Indexed by place in the candidate list and made anew for each call, so one slot's refusals do
  // not bar a hex to the next slot.
  std::array<bool, candidate_capacity> refused{};
  const int attempts = slot_length(slot);
  for (int attempt = 0; attempt < attempts && go_on(); ++attempt) {
    int at = -1;
    // The search starts again at the top for each counter, so the first hex takes counters until
    // it is no longer acceptable and only then does the second get one.
    for (int i = 0; i < n && at < 0; ++i) {
      if (!refused[static_cast<std::size_t>(i)] && class_hex_acceptable(ground_class, cols[i], rows[i], 1) != 0) {
        at = i;
      }
    }
    if (at < 0) return;
    // ai_place_one_counter returns nothing, so the slot's length before and after is what shows a
    // refusal.
    const int before = slot_length(slot);
    ai_place_one_counter(cols[at], rows[at], slot);
    if (slot_length(slot) == before) refused[static_cast<std::size_t>(at)] = true;
  }
}

}  // namespace

int class_hex_acceptable(int ground_class, int col, int row, int need) {
  if (in_special_block(col, row) == 0 || !is_map_position(col, row)) return 0;
  const hex_record& hex = hex_map[col][row];
  if (ground_class != 0 && ground_stack_state(vichy, col, row) != 0) return 0;
  if (ground_class == 0) {
    // Any bit from 22 to 27 will do, or an airbase. Bit 24, which class 5 needs below, is one of
    // them.
    const bool place = ((hex.terrain >> 22) & 0x3F) != 0 || hex_has_airbase(col, row, vichy) != 0;
    if (!place || air_room(col, row, vichy) < need) return 0;
  }
  if (ground_class == 5 && (((hex.terrain >> 24) & 1) == 0 || naval_room(col, row) < need)) return 0;
  return 1;
}

void ai_place_class_from_slots(int ground_class) {
  if (ground_class == 5) return;
  if (ground_class == 0) {
    // Class 0 has a pass of its own because it takes its candidates from the front list and is
    // limited by air_left.
    ai_place_air_from_slots();
    return;
  }
  std::array<std::int32_t, candidate_capacity> cols{};
  std::array<std::int32_t, candidate_capacity> rows{};
  int n = 0;
  collect_area_hexes(cols.data(), rows.data(), vichy, n);
  for (int slot = 0; slot < pool_slot_count; ++slot) {
    // The slot is judged by its head alone, so it is treated as holding counters of one class.
    const unit_node* first = slot_head(slot);
    if (first == nullptr || first->kind != kind_ground || first->type_rec == nullptr ||
        first->type_rec->ground_class != ground_class) {
      continue;
    }
    place_class_in_first_hexes(slot, ground_class, cols.data(), rows.data(), n, [slot] {
      const unit_node* u = slot_head(slot);
      return u != nullptr && u->kind == kind_ground;
    });
  }
}

void ai_place_air_from_slots() {
  std::array<std::int32_t, candidate_capacity> cols{};
  std::array<std::int32_t, candidate_capacity> rows{};
  int n = 0;
  get_front_hexes(cols.data(), rows.data(), vichy, n);
  for (int slot = 0; slot < pool_slot_count; ++slot) {
    const unit_node* first = slot_head(slot);
    // Only slots headed by a one-factor counter are used; a slot headed by a counter of 3 factors
    // is passed over.
    if (first == nullptr || first->kind == kind_naval || first->type_rec == nullptr ||
        first->type_rec->ground_class != 0 || first->type_rec->factors != 1) {
      continue;
    }
    // The condition is asked again before each counter, so the pass stops as soon as the slot is
    // empty or the air allowance is used up.
    place_class_in_first_hexes(slot, 0, cols.data(), rows.data(), n, [slot] {
      return slot_head(slot) != nullptr && nation_table[vichy].air_left != 0;
    });
  }
}

void ai_setup_minor_40_axis() {
  // Each pass sees the stacks left by those before it, so class 2 has first claim on the room and
  // class 0 takes what remains.
  for (int ground_class : {2, 1, 3, 0}) ai_place_class_from_slots(ground_class);
  post_done_key();
}
namespace {

int pool_size(const nation_record& record) {
  // Adds both allowances to the number of counters, so a placement shows whether it empties a slot
  // or only charges an allowance. With 4 air and 2 naval left and 3 counters the sum is 9; it
  // serves only for comparison before and after.
  int n = record.air_left + record.naval_left;
  for (const unit_node* u : record.slots) {
    for (; u != nullptr; u = u->next) ++n;
  }
  return n;
}

int counter_factor_count(const unit_node* u) { return u != nullptr && u->type_rec != nullptr ? u->type_rec->factors : 0; }

// The slot's first counter is still due: every ground counter; an air or naval counter
// while the allowance it is charged to takes it.
bool slot_due(const nation_record& record, int slot) {
  const unit_node* u = record.slots[static_cast<std::size_t>(slot)];
  if (u == nullptr) return false;
  if (u->kind == kind_ground) return true;
  // A counter without a type record has 0 factors here, so an air or naval one is not due. With
  // air_left at 3, a 4-factor air counter is not due either.
  const int factors = counter_factor_count(u);
  if (u->kind == kind_air) return factors > 0 && factors <= record.air_left;
  if (u->kind == kind_naval) return factors > 0 && factors <= record.naval_left;
  return false;
}

// The candidate hexes and refusals of one nation's leftover pass. first() chooses a hex through
// takes(), and place() tries it and marks a refusal, after which takes() no longer offers that hex
// to the same kind.
struct leftover_hexes {
  int nation;
  std::array<std::int32_t, candidate_capacity> cols{};
  std::array<std::int32_t, candidate_capacity> rows{};
  int count = 0;
  // Hexes that refused a counter of each kind (ground, air, naval); never tried again.
  std::array<std::array<std::array<bool, map_rows>, map_cols>, 3> refused{};

  bool takes(int kind, int col, int row) const {
    if (!is_map_position(col, row) || refused[static_cast<std::size_t>(kind - 1)][col][row]) return false;
    const hex_record& hex = hex_map[col][row];
    if (hex_controller(hex) != nation && hex_owner(hex) != nation) return false;
    if (kind == kind_ground) return setup_hex_acceptable(col, row, nation, 1) != 0;
    if (setup_hex_acceptable(col, row, nation, 0) == 0) return false;
    if (kind == kind_air) return air_room(col, row, nation) > 0;
    return (hex.terrain & terrain_port) != 0 && naval_room(col, row) > 0;
  }
  // The first hex of the area's list, then of the map, that takes a counter of the kind.
  bool first(int kind, int& col, int& row) const {
    for (int i = 0; i < count; ++i) {
      if (takes(kind, cols[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(i)])) {
        col = cols[static_cast<std::size_t>(i)];
        row = rows[static_cast<std::size_t>(i)];
        return true;
      }
    }
    // The fallback reaches hexes that the nation controls or owns outside its area list. Listed
    // hexes come up again here but fail the same test as before.
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        if (takes(kind, c, r)) {
          col = c;
          row = r;
          return true;
        }
      }
    }
    return false;
  }
  // One placement of the slot's counter; false when the hex refused it.
  bool place(int col, int row, int slot, int kind) {
    const nation_record& record = nation_table[static_cast<std::size_t>(nation)];
    const int before = pool_size(record);
    ai_place_one_counter(col, row, slot);
    if (pool_size(record) != before) return true;
    refused[static_cast<std::size_t>(kind - 1)][col][row] = true;
    return false;
  }
};

bool capital_hex(int nation, int& col, int& row) {
  // Nation 40 has a fixed hex, column 12 and row 17; for others the first hex in map order that
  // the nation owns and that carries the capital bit is taken.
  if (nation == vichy) {
    col = 12;
    row = 17;
    return true;
  }
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& hex = hex_map[c][r];
      if (hex_owner(hex) == nation && (hex.terrain & terrain_capital) != 0) {
        col = c;
        row = r;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void ai_place_leftover_units(int nation) {
  if (nation <= 0 || nation >= nation_count) {
    post_done_unless_debug();
    return;
  }
  // A reference and not a copy: slot_due and the loops below must see the slots and allowances as
  // the placements change them.
  const nation_record& record = nation_table[static_cast<std::size_t>(nation)];
  // Kept on the heap for its size: with 51 columns and 40 rows, refused alone holds 3 * 51 * 40 =
  // 6120 flags.
  auto hexes = std::make_unique<leftover_hexes>();
  hexes->nation = nation;
  collect_area_hexes(hexes->cols.data(), hexes->rows.data(), nation, hexes->count);
  int placed = 0;
  // The capital first, with the first ground counter due.
  int cc = 0;
  int cr = 0;
  if (capital_garrisoned(nation) == 0 && capital_hex(nation, cc, cr)) {
    for (int slot = 0; slot < pool_slot_count; ++slot) {
      const unit_node* u = record.slots[static_cast<std::size_t>(slot)];
      if (u == nullptr || u->kind != kind_ground) continue;
      // takes() has to come first, as place() does no check of its own.
      if (hexes->takes(kind_ground, cc, cr) && hexes->place(cc, cr, slot, kind_ground)) ++placed;
      // Only the first ground counter is tried on the capital; if it is not taken there, it stays
      // in its slot for the general pass below.
      break;
    }
  }
  for (int slot = 0; slot < pool_slot_count; ++slot) {
    // This ends because each turn either changes the pool or strikes out one hex for that kind.
    // When no hex is left, the slot is given up and the next one tried.
    while (slot_due(record, slot)) {
      const int kind = record.slots[static_cast<std::size_t>(slot)]->kind;
      int col = 0;
      int row = 0;
      if (!hexes->first(kind, col, row)) break;
      if (hexes->place(col, row, slot, kind)) ++placed;
    }
  }
  // Nothing more goes onto the map: the set-up's Done passes for the computer side.
  if (placed == 0 && build_work_active != 0 && build_work.nation == nation) build_work.ai_nothing_placeable = 1;
  // A nation outside the valid range posts this too, in the early return above, without placing
  // anything.
  post_done_unless_debug();
}

}  // namespace game

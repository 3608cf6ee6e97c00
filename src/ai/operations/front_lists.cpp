// Candidate-list tools of the computer's set-up and movement.
#include "ai/operations/front_lists.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "ai/strategy/area_queries.h"
#include "ai/strategy/hex_lists.h"
#include "ai/strategy/state.h"
#include "data/geometry.h"
#include "data/messages.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "platform/platform.h"
#include "ui/dialogs.h"

namespace game {

namespace {

// Gathers an area's hexes into one candidate list and sorts parts of it by how strongly the other
// side holds them. get_front_hexes fills the list, and its first hex has a special place:
// order_front_hexes leaves it alone and sorts the rest in sixes, while order_first_hex_neighbours
// rearranges only its neighbours. Both put low values of side_hex_score first. Columns and rows
// are parallel arrays owned by the caller, so a move in one must be matched in the other.
constexpr int fatal_too_many = 121;  // an area's lists hold more hexes than a candidate list

void append_run(std::int32_t* cols, std::int32_t* rows, int& count, const std::uint8_t* c,
                const std::uint8_t* r, std::size_t size, hex_run run, int area) {
  for (int i = 0; i < run.count; ++i) {
    const std::size_t at = static_cast<std::size_t>(run.first + i);
    // A negative index turns into a huge unsigned value and also stops here, so a run that starts
    // at -1 adds nothing.
    if (at >= size) break;
    bool seen = false;
    for (int k = 0; k < count && !seen; ++k) seen = cols[k] == c[at] && rows[k] == r[at];
    // Duplicates are dropped before the capacity test, so a repeated hex cannot raise the fatal
    // error on a full list.
    if (seen) continue;
    if (count >= candidate_capacity) {
      // More hexes than a candidate list holds: the area's lists are broken.
      char what[32];
      std::snprintf(what, sizeof what, "the hex lists of area %d", area);
      fatal_crit_args3(fatal_too_many, what, 0, 0);
    }
    cols[count] = c[at];
    rows[count] = r[at];
    ++count;
  }
}

// `c` and `r` may be left unset or off the map when this returns false; use them only on true. The
// caller must pass a hex on the map, as it is not checked here.
bool counted_neighbour(int col, int row, int d, int& c, int& r) {
  if (!has_side(land_sides(hex_map[col][row]), d) && is_crossing_hexside(col, row, d) == 0) {
    return false;
  }
  c = col;
  r = row;
  step_hex(c, r, d);
  return is_valid_hex(c, r) != 0;
}

bool has_ground_class(int col, int row, int ground_class) {
  if (!is_map_position(col, row)) return false;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->type_rec != nullptr && u->type_rec->ground_class == ground_class) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The first occurrence of a hex fixes its place, so infantry hexes come first, then new armour
// hexes, then new minimum-defence hexes. Both arrays need room for candidate_capacity entries.
void get_front_hexes(std::int32_t* cols, std::int32_t* rows, int area, int& count) {
  count = 0;
  append_run(cols, rows, count, iops_cols.data(), iops_rows.data(), iops_cols.size(),
             area_run(area_list::infantry, area), area);
  append_run(cols, rows, count, aops_cols.data(), aops_rows.data(), aops_cols.size(),
             area_run(area_list::armor, area), area);
  append_run(cols, rows, count, mops_cols.data(), mops_rows.data(), mops_cols.size(),
             area_run(area_list::minimum_defence, area), area);
}

// A side is closed when it cannot be crossed, leads off the map, or faces a hex of the same side
// that holds a ground unit; a friendly but empty neighbour stays open. Two sea sides and one
// garrisoned friend make 3. A position off the map counts as fully closed, 6.
int count_closed_hexsides(int col, int row) {
  if (!is_map_position(col, row)) return 6;
  const hex_record& hex = hex_map[col][row];
  const int own_side = get_side(hex_controller(hex));
  int closed = 0;
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(land_sides(hex), d) && is_crossing_hexside(col, row, d) == 0) {
      ++closed;
      continue;
    }
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) {
      ++closed;
      continue;
    }
    const hex_record& next = hex_map[c][r];
    if (get_side(hex_controller(next)) == own_side && hex_has_ground_unit(c, r) != 0) ++closed;
  }
  return closed;
}

int side_hex_score(int col, int row, int side) {
  if (!is_map_position(col, row)) return 0;
  const hex_record& hex = hex_map[col][row];
  if (get_side(hex_controller(hex)) == side) return 0;
  const int factors = ground_factors_unmarked(0, hex.units);
  // Zero means held by `side` or without ground factors; otherwise 6 factors with 3 closed
  // hexsides score 9.
  return factors != 0 ? factors + count_closed_hexsides(col, row) : 0;
}

void order_front_hexes(std::int32_t* cols, std::int32_t* rows, int count, int side) {
  if (count < 2) return;
  // Hex 0 keeps its place and each group of six is sorted on its own: a list of 10 gives groups 1
  // to 6 and 7 to 9, and no hex moves between them. Scores 9, 0, 4 become 0, 4, 9, and equal
  // scores keep their order.
  for (int start = 1; start < count; start += 6) {
    const int end = start + 6 < count ? start + 6 : count;
    std::array<int, 6> score{};
    for (int i = start; i < end; ++i) score[static_cast<std::size_t>(i - start)] = side_hex_score(cols[i], rows[i], side);
    for (int pass = start; pass < end; ++pass) {
      for (int i = start; i + 1 < end; ++i) {
        auto& a = score[static_cast<std::size_t>(i - start)];
        auto& b = score[static_cast<std::size_t>(i + 1 - start)];
        if (a > b) {
          std::swap(a, b);
          std::swap(cols[i], cols[i + 1]);
          std::swap(rows[i], rows[i + 1]);
        }
      }
    }
  }
}

void order_first_hex_neighbours(std::int32_t* cols, std::int32_t* rows, int count, int side) {
  if (count < 1 || !is_map_position(cols[0], rows[0])) return;
  const int col = cols[0];
  const int row = rows[0];
  struct entry {
    int col, row, score, position;
  };
  std::array<entry, 6> gathered{};
  int n = 0;
  const int own_factors = ground_factors_unmarked(0, hex_map[col][row].units);
  for (int d = 1; d <= 6; ++d) {
    int c = 0;
    int r = 0;
    if (!counted_neighbour(col, row, d, c, r)) continue;
    int score = side_hex_score(c, r, side);
    // A river on the shared hexside adds the first hex's own ground factors to the score, but a
    // zero stays zero because the adjustment below relies on it.
    if (score != 0 && has_side(river_sides(hex_map[col][row]), d)) score += own_factors;
    gathered[static_cast<std::size_t>(n++)] = {c, r, score, -1};
  }
  // Take part in list order: scan the list from its start.
  std::array<entry, 6> part{};
  int found = 0;
  for (int i = 0; i < count && found < n; ++i) {
    for (int k = 0; k < n; ++k) {
      entry& g = gathered[static_cast<std::size_t>(k)];
      // The position test takes each neighbour once, at its first place in the list, even if the
      // list repeats it.
      if (g.position < 0 && g.col == cols[i] && g.row == rows[i]) {
        g.position = i;
        part[static_cast<std::size_t>(found++)] = g;
        break;
      }
    }
  }
  if (found != n) {
    // A neighbour missing from the list is a data fault: a box only for the developer, so
    // that a computer turn never waits for Ok; a log line otherwise.
    char text[48];
    std::snprintf(text, sizeof text, "tmp!=hexes: col %d row %d", col, row);
    if (debug_mode != 0) {
      show_message(text);
    } else {
      std::strncat(text, "\n", sizeof text - std::strlen(text) - 1);
      platform::console_print(text);
    }
  }
  std::array<int, 6> adjusted{};
  for (int i = 0; i < found; ++i) {
    const entry& a = part[static_cast<std::size_t>(i)];
    int s = a.score;
    if (a.score > 0) {
      for (int k = 0; k < found; ++k) {
        const entry& b = part[static_cast<std::size_t>(k)];
        if (k == i || b.score != 0) continue;
        if (direction_to(a.col, a.row, b.col, b.row) == 0) continue;
        if (hex_controller(hex_map[a.col][a.row]) != hex_controller(hex_map[b.col][b.row])) continue;
        // `b` shares the controller of `a`, which is not on `side`, so its zero means a hex
        // without ground factors. Each such neighbour takes off 100: a score of 12 beside one
        // becomes -88 and sorts ahead of the empty hex itself.
        s -= 100;
      }
    }
    adjusted[static_cast<std::size_t>(i)] = s;
  }
  // Stable sort of the taking-part neighbours by adjusted score.
  std::array<int, 6> order{0, 1, 2, 3, 4, 5};
  for (int i = 1; i < found; ++i) {
    for (int k = i; k > 0 && adjusted[static_cast<std::size_t>(order[static_cast<std::size_t>(k - 1)])] >
                                 adjusted[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])];
         --k) {
      std::swap(order[static_cast<std::size_t>(k - 1)], order[static_cast<std::size_t>(k)]);
    }
  }
  for (int i = 0; i < found; ++i) {
    const entry& e = part[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
    // The sorted neighbours go back into the slots that neighbours held before, so the other hexes
    // of the list do not move.
    const int at = part[static_cast<std::size_t>(i)].position;
    cols[at] = e.col;
    rows[at] = e.row;
  }
}

// Keeps the ring hexes that are also in the list, in list order: ring A, B, C with list C, X, A
// becomes C, A and `n` becomes 2. Only the first 18 ring entries are considered. The result is
// built aside because the ring is both source and target.
void filter_by_list(int& n, int* ring_cols, int* ring_rows, const std::int32_t* list_cols,
                    const std::int32_t* list_rows, int list_count) {
  std::array<int, 18> out_cols{};
  std::array<int, 18> out_rows{};
  const int want = n < 18 ? n : 18;
  int got = 0;
  for (int i = 0; i < list_count && got < want; ++i) {
    for (int k = 0; k < want && got < want; ++k) {
      if (ring_cols[k] == list_cols[i] && ring_rows[k] == list_rows[i]) {
        out_cols[static_cast<std::size_t>(got)] = ring_cols[k];
        out_rows[static_cast<std::size_t>(got)] = ring_rows[k];
        ++got;
      }
    }
  }
  for (int i = 0; i < got; ++i) {
    ring_cols[i] = out_cols[static_cast<std::size_t>(i)];
    ring_rows[i] = out_rows[static_cast<std::size_t>(i)];
  }
  n = got;
}

int hex_has_infantry(int col, int row) { return has_ground_class(col, row, class_infantry) ? 1 : 0; }
int hex_has_armor(int col, int row) { return has_ground_class(col, row, class_armor) ? 1 : 0; }

bool standing(int nation) { return nation_table[static_cast<std::size_t>(nation)].status != status_conquered; }

// Writes flags[1] to flags[6] and leaves flags[0] alone, so the array needs at least 7 entries.
// Any side other than 2 gets the flags of nations 1 to 4. Nation 3 is tested by turn, from 12 on,
// and not by whether it stands.
void majors_for_area(int side, int* flags, int area) {
  for (int n = 1; n <= 6; ++n) flags[n] = 0;
  if (side == 2) {
    for (int n : {5, 6}) flags[n] = may_operate_in_nation(n, area) != 0 && standing(n) ? 1 : 0;
    return;
  }
  for (int n : {1, 2, 4}) flags[n] = may_operate_in_nation(n, area) != 0 && standing(n) ? 1 : 0;
  flags[3] = may_operate_in_nation(3, area) != 0 && turn_number >= 12 ? 1 : 0;
}

int is_active_minor_area(int area) {
  // The range test must come before standing(), which indexes the nation table unchecked.
  if (area < 0 || area >= nation_count || area <= 6) return 0;
  if (area == 23 || area == 25 || area == 36 || area == 41 || area == 42) return 0;
  return standing(area) ? 1 : 0;
}

}  // namespace game

// A side's goal table and the operations of its priority list.
#include "ai/strategy/goals.h"

#include <algorithm>
#include <utility>

#include "data/state.h"
#include "platform/platform.h"

namespace game {

namespace {

// Keeps a side's goals as a priority list held as rank numbers in a table indexed by area: 0 is
// unlisted, 1 the bottom and the count the top. The list edits work from the old rank, slide a
// band of ranks with shift_ranks to close or open a gap, then write the goal's new rank. The count
// is stored apart from the table, so an edit that adds or removes a goal must change both.
// ranked_goal turns the ranks round for readers who want the top goal first. The remaining
// functions reset or fill a side's plan data and unit marks.
constexpr int first_area = 1;
constexpr int last_area = nation_count - 1;

bool valid_area(int area) { return area >= first_area && area <= last_area; }

// Adds `delta` to the rank of every area 1..42 whose rank lies in [low, high].
void shift_ranks(int side, int low, int high, int delta) {
  // Each area is tested once, on the rank it had before its own change, so none moves twice.
  // Callers start the band at 1 or higher, because a band holding 0 would pull unlisted areas into
  // the list. A band with low above high changes nothing.
  auto& goals = goals_of(side);
  for (int a = first_area; a <= last_area; ++a) {
    const int r = goals[static_cast<std::size_t>(a)].rank;
    if (r >= low && r <= high) goals[static_cast<std::size_t>(a)].rank = r + delta;
  }
}

constexpr int no_limit = 1 << 30;

}  // namespace

std::array<ai_goal, nation_count>& goals_of(int side) { return side == 2 ? axis_goals : allied_goals; }

std::int32_t& goal_count_of(int side) { return side == 2 ? axis_goal_count : allied_goal_count; }

void clear_goal_ranks(int side) {
  auto& goals = goals_of(side);
  for (int a = first_area; a <= last_area; ++a) {
    ai_goal& g = goals[static_cast<std::size_t>(a)];
    g.rank = 0;
    g.kind = 0;
    g.first_call = 0;
  }
}

void insert_goal_at_top(int side, int area, int kind, int first_call) {
  if (!valid_area(area)) return;
  ai_goal& g = goals_of(side)[static_cast<std::size_t>(area)];
  std::int32_t& count = goal_count_of(side);
  // Growing the count first gives the free top rank: with 4 goals listed the newcomer takes 5 and
  // no other rank moves. The area must be unlisted, or its old rank is left as a gap.
  ++count;
  g.rank = count;
  g.kind = kind;
  g.first_call = first_call;
}

void append_goal_at_bottom(int side, int area, int kind, int first_call) {
  if (!valid_area(area)) return;
  // The shift comes before the goal takes rank 1, or the goal itself would be lifted to 2.
  shift_ranks(side, 1, no_limit, +1);
  ai_goal& g = goals_of(side)[static_cast<std::size_t>(area)];
  g.rank = 1;
  g.kind = kind;
  g.first_call = first_call;
  ++goal_count_of(side);
}

void remove_goal(int side, int area) {
  if (!valid_area(area)) return;
  ai_goal& g = goals_of(side)[static_cast<std::size_t>(area)];
  const int r = g.rank;
  if (r <= 0) return;  // an unlisted goal: nothing to remove
  // Removing rank 2 from a list of 4 turns ranks 3 and 4 into 2 and 3, which matches the new count
  // of 3.
  shift_ranks(side, r + 1, no_limit, -1);
  g.rank = 0;
  g.kind = 0;
  g.first_call = 0;
  --goal_count_of(side);
}

void move_goal_to_top(int side, int area) {
  if (!valid_area(area)) return;
  ai_goal& g = goals_of(side)[static_cast<std::size_t>(area)];
  const int r = g.rank;
  // From unlisted, every listed goal moves down and the lowest leaves the list.
  shift_ranks(side, r + 1, no_limit, -1);
  g.rank = goal_count_of(side);
}

void move_goal_to_bottom(int side, int area) {
  if (!valid_area(area)) return;
  ai_goal& g = goals_of(side)[static_cast<std::size_t>(area)];
  const int r = g.rank;
  if (r <= 0) return;  // only a listed goal moves to the bottom
  shift_ranks(side, 1, r - 1, +1);
  g.rank = 1;
}

void place_goal_above(int side, int area, int other) {
  if (!valid_area(area) || !valid_area(other) || area == other) return;
  auto& goals = goals_of(side);
  ai_goal& g = goals[static_cast<std::size_t>(area)];
  const int r = g.rank;
  const int big_r = goals[static_cast<std::size_t>(other)].rank;
  if (r == big_r) return;  // both unlisted: no place to take
  if (r < big_r) {
    // Moving up: with r = 2 and big_r = 5, ranks 3 to 5 become 2 to 4 and the goal takes 5. From
    // unlisted, the goal pushes rank 1 off the list, so the count still fits.
    shift_ranks(side, r + 1, big_r, -1);
  } else {
    // Moving down: with r = 5 and big_r = 2, ranks 3 and 4 become 4 and 5 and the goal takes 3. An
    // unlisted `other` counts as 0, which sends the goal to rank 1.
    shift_ranks(side, big_r + 1, r - 1, +1);
  }
  // The other goal's rank is read again because the first branch has just lowered it by one.
  g.rank = goals[static_cast<std::size_t>(other)].rank + 1;
}

void place_goal_below(int side, int area, int other) {
  if (!valid_area(area) || !valid_area(other) || area == other) return;
  auto& goals = goals_of(side);
  ai_goal& g = goals[static_cast<std::size_t>(area)];
  const int r = g.rank;
  const int big_r = goals[static_cast<std::size_t>(other)].rank;
  if (r >= big_r) return;  // only a goal ranked below the other moves
  // With r = 2 and big_r = 5, ranks 3 and 4 become 2 and 3 and the goal takes 4. If it already
  // stands just below, the band is empty and it gets its own rank back.
  shift_ranks(side, r + 1, big_r - 1, -1);
  g.rank = big_r - 1;
}

void insert_goal_below(int side, int area, int other) {
  if (!valid_area(area) || !valid_area(other) || area == other) return;
  auto& goals = goals_of(side);
  const ai_goal& o = goals[static_cast<std::size_t>(other)];
  // Copied before the shift, since `o` refers to the live row and its rank grows below.
  const int big_r = o.rank;
  if (big_r <= 0) {
    // No place below an unlisted goal: the goal goes to the bottom.
    append_goal_at_bottom(side, area, o.kind, o.first_call);
    return;
  }
  // The band includes `other` itself: with big_r = 3 in a list of 5, ranks 3 to 5 become 4 to 6
  // and the newcomer takes 3.
  shift_ranks(side, big_r, no_limit, +1);
  ai_goal& g = goals[static_cast<std::size_t>(area)];
  g.rank = big_r;
  g.kind = o.kind;
  g.first_call = o.first_call;
  ++goal_count_of(side);
}

void raise_or_insert_goal(int side, int area) {
  if (!valid_area(area)) return;
  ai_goal& g = goals_of(side)[static_cast<std::size_t>(area)];
  if (g.rank <= 0) {
    std::int32_t& count = goal_count_of(side);
    ++count;
    g.rank = count;
  } else {
    move_goal_to_top(side, area);
  }
}

void swap_goal_ranks(int side, int a, int b) {
  if (!valid_area(a) || !valid_area(b)) return;
  auto& goals = goals_of(side);
  // Kind and first_call stay with their areas. If one area is unlisted, the other gives it its
  // place, so the count still holds.
  std::swap(goals[static_cast<std::size_t>(a)].rank, goals[static_cast<std::size_t>(b)].rank);
}

bool goal_ranks_valid(int side) {
  const auto& goals = goals_of(side);
  const int count = goal_count_of(side);
  // This bound also keeps each rank accepted below within the `seen` array.
  if (count < 0 || count > last_area) return false;
  std::array<int, nation_count> seen{};
  for (int a = first_area; a <= last_area; ++a) {
    const int r = goals[static_cast<std::size_t>(a)].rank;
    if (r == 0) continue;
    if (r < 0 || r > count || seen[static_cast<std::size_t>(r)]++ != 0) return false;
  }
  for (int r = 1; r <= count; ++r) {
    if (seen[static_cast<std::size_t>(r)] != 1) return false;
  }
  return true;
}

void check_goal_ranks(int side) {
  if (debug_mode == 0 || goal_ranks_valid(side)) return;
  platform::console_print(side == 2 ? "Axis priority list: broken ranks\n"
                                    : "Allied priority list: broken ranks\n");
}

int ranked_goal(int side, ranked_list& list) {
  list.fill({});
  const auto& goals = goals_of(side);
  const int count = goal_count_of(side);
  for (int a = first_area; a <= last_area; ++a) {
    const int r = goals[static_cast<std::size_t>(a)].rank;
    // A rank above the count would map to entry 0 or lower. With a count of 5, rank 5 goes to
    // entry 1 and rank 1 to entry 5.
    if (r <= 0 || r > count) continue;
    // A count left over from an earlier game can exceed the list; such an entry is dropped
    // rather than written past its end.
    const int entry = count - r + 1;
    if (entry >= static_cast<int>(list.size())) continue;
    ranked_entry& e = list[static_cast<std::size_t>(entry)];
    e.area = a;
    e.kind = goals[static_cast<std::size_t>(a)].kind;
  }
  // Callers read entries 1..count: never more than the list holds.
  return std::min(count, static_cast<int>(list.size()) - 1);
}

void init_ai_front_options() {
  for (int n = 1; n <= 40; ++n) {
    for (int f = 0; f < 3; ++f) ai_front_options[n][f] = 3;
  }
  for (int n : {1, 2, 3, 6}) ai_front_options[n][0] = 2;
  ai_front_options[3][2] = 2;
}

void clear_dow_plan(int side) { (side == 2 ? axis_dow_plan : allied_dow_plan).fill({}); }

void clear_turn_plan(int side) {
  for (ai_goal& g : goals_of(side)) {
    g.infantry = g.armor = g.air = g.naval = g.airborne = g.replacement = 0;
    g.posture = 0;
  }
  // The option table is not split by side, so clearing either side's plan zeroes the rows of all
  // nations.
  for (auto& row : ai_front_options) {
    for (std::int32_t& o : row) o = 0;
  }
  clear_dow_plan(side);
}

void plan_dow(int side, int declarer, int target) {
  auto& plan = side == 2 ? axis_dow_plan : allied_dow_plan;
  for (dow_entry& e : plan) {
    // Declarer 0 marks a free entry, so the plan fills from the front and depends on having been
    // cleared.
    if (e.declarer == 0) {
      e.declarer = declarer;
      e.target = target;
      return;
    }
  }
}

void release_goal_units(int side, int goal) {
  for (int col = 1; col < map_cols; ++col) {
    for (int row = 1; row < map_rows; ++row) {
      for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
        // Keeps a nationality outside the table from being used as an index on the next line.
        if (u->nationality >= nation_count) continue;
        if (nation_table[u->nationality].setup_order != side) continue;
        std::int16_t& mark = side == 2 ? u->axis_goal : u->allied_goal;
        if (mark == goal) mark = 0;
      }
    }
  }
}

}  // namespace game

// The computer's ground and air movement.
#include "ai/operations/movement_planner.h"

#include <array>
#include <cstdio>
#include <vector>

#include "ai/operations/air_advance.h"
#include "ai/operations/front_lists.h"
#include "ai/operations/hex_fillers.h"
#include "ai/operations/movement_queries.h"
#include "ai/operations/setup_placement.h"
#include "ai/operations/unit_routing.h"
#include "ai/strategy/area_queries.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/hex_lists.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/records.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/state.h"

namespace game {

namespace {

// The candidate list of the area being worked and what each major committed to it.
struct movement_area {
  // Parallel arrays: entry j of both gives one hex, and entries below count are in use. Hex 0 has
  // a special role, since the capital steps take it as the capital.
  std::array<std::int32_t, candidate_capacity> cols{};
  std::array<std::int32_t, candidate_capacity> rows{};
  int count = 0;
  // Indexed by major number 1 to 6, with slot 0 left idle. A nonzero flag lets the major take part
  // in the passes.
  int flags[7] = {};
  // What the major still has to commit. The filling steps receive these counters and can lower
  // them, and a walk stops at 0.
  int inf[7] = {};
  int arm[7] = {};
  int air[7] = {};
};

// One area worked at a time: the lists are large, so they are kept out of the stack.
movement_area& work_area() {
  // Shared by the classification and all the drivers, so each build_area overwrites the last one's
  // result. Nothing read from it stays valid once another area is built.
  static movement_area area;
  return area;
}

void step_label(const char* text) {
  if (debug_mode != 0) data_hooks.show_prompt(text);
}

void step_label_area(const char* format, int area) {
  if (debug_mode == 0) return;
  char text[64];
  std::snprintf(text, sizeof text, format, area);
  data_hooks.show_prompt(text);
}

// Only the hex list is taken from area 29. The steps themselves are still told area 30, so goal
// marks and hostility are judged for 30.
int list_area(int area, int side, bool offensive) {
  return offensive && side == 1 && area == 30 ? 29 : area;
}

void order_list(movement_area& a, int side) {
  order_front_hexes(a.cols.data(), a.rows.data(), a.count, side);
  order_first_hex_neighbours(a.cols.data(), a.rows.data(), a.count, side);
}

// The list, the majors that may act and their committed units; a major with none drops out.
void build_area(movement_area& a, int area, int side, bool offensive) {
  // The arrays still hold the previously worked area, so they are cleared before the new hexes are
  // collected.
  clear_hex_list(a.cols.data(), a.rows.data(), a.count);
  get_front_hexes(a.cols.data(), a.rows.data(), list_area(area, side, offensive), a.count);
  order_list(a, side);
  majors_for_area(side, a.flags, area);
  for (int m = 1; m <= 6; ++m) {
    a.inf[m] = a.arm[m] = a.air[m] = 0;
    if (a.flags[m] == 0) continue;
    for (int j = 0; j < a.count; ++j) {
      count_area_forces(a.cols[static_cast<std::size_t>(j)], a.rows[static_cast<std::size_t>(j)], area, a.inf[m],
                        a.arm[m], a.air[m], m, 0);
    }
    // A flag cleared here stays cleared for the whole driver, because rebuild_list leaves the
    // flags alone and for_each_major looks at nothing else.
    if (a.inf[m] == 0 && a.arm[m] == 0 && a.air[m] == 0) a.flags[m] = 0;
  }
}

// The list again before the advance, from every group of the hex lists; counts are kept.
void rebuild_list(movement_area& a, int area, int side, bool offensive) {
  // Flags and counters survive on purpose of the sequence: the advance spends only what the
  // filling steps left over.
  clear_hex_list(a.cols.data(), a.rows.data(), a.count);
  collect_area_hexes(a.cols.data(), a.rows.data(), list_area(area, side, offensive), a.count);
  order_list(a, side);
}

// A step over the list from hex `from` while the major's counter is above 0.
void walk(movement_area& a, int area, int m, ring_step routine, int* counters, int from = 0) {
  // The counter is tested again before each hex, so hexes early in the list are served first and a
  // major with nothing left makes no calls.
  for (int j = from; j < a.count && counters[m] > 0; ++j) {
    routine(a.cols[static_cast<std::size_t>(j)], a.rows[static_cast<std::size_t>(j)], area, m, a.cols.data(),
            a.rows.data(), a.count, counters[m]);
  }
}

// The same over the list hexes within distance 1 of hex 0.
void walk_near_capital(movement_area& a, int area, int m, ring_step routine, int* counters) {
  if (a.count < 1) return;
  for (int j = 0; j < a.count && counters[m] > 0; ++j) {
    // Hex 0 is at distance 0 from itself, so the step runs on the capital too and not just on its
    // neighbours.
    if (hex_distance(a.cols[0], a.rows[0], a.cols[static_cast<std::size_t>(j)], a.rows[static_cast<std::size_t>(j)]) > 1) {
      continue;
    }
    routine(a.cols[static_cast<std::size_t>(j)], a.rows[static_cast<std::size_t>(j)], area, m, a.cols.data(),
            a.rows.data(), a.count, counters[m]);
  }
}

// Majors act in number order. Steps inside one block are finished by a major before the next one
// starts, while steps in separate calls are finished by all the majors first. Merging or splitting
// calls therefore changes who gets a hex.
template <typename F>
void for_each_major(movement_area& a, F&& block) {
  for (int m = 1; m <= 6; ++m) {
    if (a.flags[m] != 0) block(m);
  }
}

void capital_and_area30(movement_area& a, int area, int side, int m) {
  if (a.count < 1) return;
  move_to_capital(a.cols[0], a.rows[0], area, m, a.cols.data(), a.rows.data(), a.count, a.inf[m], a.arm[m]);
  // The two hold variables are shared by all majors and areas of a plan, and ai_plan_movement
  // resets them before the first area.
  if (side == 2 && area == 30) {
    hold_area30_hexes(m, a.cols.data(), a.rows.data(), a.count, a.inf[m], a.arm[m], area30_hold_a, area30_hold_b);
  }
}

void paratroopers(movement_area& a, int area, int m) {
  step_label("Move Paratrooper");
  // Starts at 1, so hex 0 is not offered as a target. No counter bounds this loop: it covers the
  // rest of the list whatever infantry or armour remains.
  for (int j = 1; j < a.count; ++j) {
    move_paratrooper(a.cols[static_cast<std::size_t>(j)], a.rows[static_cast<std::size_t>(j)], area, m,
                     a.cols.data(), a.rows.data(), a.count);
  }
}

// Infantry and then armour until full into the capital's listed neighbours, while the
// capital is in enemy hands.
void capital_ring(movement_area& a, int area, int m) {
  // The hostility test also reads ai_all_targets, so the driver must have set that before this
  // call.
  if (a.count < 1 || is_hostile_hex(m, a.cols[0], a.rows[0], area) == 0) return;
  fill_ring1(m, a.cols[0], a.rows[0], 1, area, a.cols.data(), a.rows.data(), a.count, a.inf[m], 3);
  fill_ring1(m, a.cols[0], a.rows[0], 1, area, a.cols.data(), a.rows.data(), a.count, a.arm[m], 5);
}

bool nation_standing(int nation) { return nation_table[static_cast<std::size_t>(nation)].status != status_conquered; }

// Side 1 is checked against areas 1, 40 and 2, and any other side against 5 and 6. Area 40 depends
// on nation 1 still standing, not on a nation of its own number.
bool is_home_capital_area(int area, int side) {
  if (side == 1) return ((area == 1 || area == 40) && nation_standing(1)) || (area == 2 && nation_standing(2));
  return (area == 5 && nation_standing(5)) || (area == 6 && nation_standing(6));
}

// Opening shared by both defensive drivers. The capital draws on the counters first, then the
// front line, so a shortage is felt by the later hexes and not by the capital.
void defensive_block1(movement_area& a, int area, int side) {
  for_each_major(a, [&](int m) {
    step_label_area("Move to Capital %d", area);
    capital_and_area30(a, area, side, m);
    paratroopers(a, area, m);
    walk(a, area, m, thin_out_armor, a.arm);
    walk(a, area, m, thin_out_infantry, a.inf);
    step_label("Move in front line Infantry");
    walk(a, area, m, fill_ring1_mode1, a.inf);
    walk_near_capital(a, area, m, fill_ring1_mode3, a.inf);
    walk_near_capital(a, area, m, fill_ring1_mode6, a.arm);
  });
}

void advance_block(movement_area& a, int area, int side, bool offensive) {
  // The filling steps worked on the front hexes alone. The advance needs the wider list, so this
  // must come after them.
  rebuild_list(a, area, side, offensive);
  for_each_major(a, [&](int m) {
    step_label("Advance Infantry");
    walk(a, area, m, advance_one_infantry, a.inf);
    step_label("Advance Armor");
    walk(a, area, m, advance_one_armor, a.arm);
    step_label("Advance Air");
    // Takes no unit counter, so air advances even for a major whose infantry and armour are used
    // up. The last argument is 0 in an offensive and 1 in a defence.
    advance_air(area, m, a.cols.data(), a.rows.data(), a.count, offensive ? 0 : 1);
  });
}

}  // namespace

int ai_classify_area(int area, int side) {
  // Must precede the goal lookup, which uses the area as an index.
  if (area <= 0 || area >= nation_count || (side != 1 && side != 2)) return 0;
  const ai_goal& goal = goals_of(side)[static_cast<std::size_t>(area)];
  if (goal.posture == 0) return 0;
  // Fixed cases by turn and scenario are settled before the list is built, so they ignore which
  // majors have units there.
  if (side == 1 && area == 39 && turn_number == 2) return 2;
  if (side == 2 && scenario == 2 && turn_number == 12 && area != 4 && area != 41 && area != 42) return 0;
  movement_area& a = work_area();
  build_area(a, area, side, false);
  // Holds for the classification only, since the drivers build their flags anew.
  if (turn_number == 2) a.flags[6] = 0;
  const int fronts = get_target_hex_fronts(area);
  for (int m = 1; m <= 6; ++m) {
    // One major with an offensive on these fronts is enough, and all six are checked before the
    // goal's kind is considered.
    if (a.flags[m] != 0 && nation_has_offensive(m, fronts) != 0) return 1;
  }
  // The first major still flagged decides for everyone, as the body always returns. With majors 2
  // and 4 flagged, only 2 is asked whether it may attack. With none flagged the area is left
  // alone.
  for (int m = 1; m <= 6; ++m) {
    if (a.flags[m] == 0) continue;
    if (goal.kind != 1) return 2;
    return ai_may_attack_nation(m, get_effective_nation(area)) != 0 ? 1 : 2;
  }
  return 0;
}

void ai_move_defensive(int area, int side) {
  // These two switches are globals that keep their value after the driver ends, so every driver
  // sets both on entry instead of relying on the last one.
  ai_all_targets = 1;
  ai_armour_fill = 1;
  movement_area& a = work_area();
  build_area(a, area, side, false);
  defensive_block1(a, area, side);
  for_each_major(a, [&](int m) {
    step_label("Move in second line Infantry");
    walk(a, area, m, fill_ring2_mode1, a.inf);
    step_label("Fill in Infantry Gaps");
    walk(a, area, m, fill_ring1_mode3, a.inf);
    step_label("Protect Beaches");
    walk(a, area, m, protect_beach_hex, a.inf);
    walk(a, area, m, fill_ring2_mode3, a.inf);
  });
  // Stays 1 through the opening block and the infantry pass, and must be 0 before the armour
  // passes begin.
  ai_armour_fill = 0;
  // Each armour line has its own pass, so all majors have had their turn at the front line before
  // any of them starts on the second.
  for_each_major(a, [&](int m) {
    step_label("Move in front line Armor");
    walk(a, area, m, fill_ring1_mode4, a.arm);
  });
  for_each_major(a, [&](int m) {
    step_label("Move in second line Armor");
    walk(a, area, m, fill_ring2_mode4, a.arm);
  });
  for_each_major(a, [&](int m) {
    step_label("Move in third line Armor");
    walk(a, area, m, fill_ring3_mode4, a.arm);
    step_label("Fill in Armor Gaps");
    walk(a, area, m, fill_ring1_mode6, a.arm);
    walk(a, area, m, fill_ring2_mode6, a.arm);
    // Infantry still uncommitted after the first two rings goes to the third.
    walk(a, area, m, fill_ring3_mode1, a.inf);
  });
  advance_block(a, area, side, false);
}

// Uses the same steps as ai_move_defensive in another order: armour takes the front and second
// lines before infantry fills the second, so armour has first call on the space there.
void ai_move_defensive_alt(int area, int side) {
  ai_all_targets = 1;
  ai_armour_fill = 1;
  movement_area& a = work_area();
  build_area(a, area, side, false);
  defensive_block1(a, area, side);
  ai_armour_fill = 0;
  for_each_major(a, [&](int m) {
    step_label("Move in front line Armor");
    walk(a, area, m, fill_ring1_mode4, a.arm);
  });
  for_each_major(a, [&](int m) {
    step_label("Move in second line Armor");
    walk(a, area, m, fill_ring2_mode4, a.arm);
  });
  // Raised again for the infantry pass and lowered after it, matching the values those steps have
  // in ai_move_defensive.
  ai_armour_fill = 1;
  for_each_major(a, [&](int m) {
    step_label("Move in second line Infantry");
    walk(a, area, m, fill_ring2_mode1, a.inf);
    step_label("Fill in Infantry Gaps");
    walk(a, area, m, fill_ring1_mode3, a.inf);
    step_label("Protect Beaches");
    walk(a, area, m, protect_beach_hex, a.inf);
  });
  ai_armour_fill = 0;
  for_each_major(a, [&](int m) {
    step_label("Fill in Armor Gaps");
    walk(a, area, m, fill_ring1_mode6, a.arm);
    step_label("Move in third line Armor");
    walk(a, area, m, fill_ring3_mode4, a.arm);
  });
  advance_block(a, area, side, false);
}

void ai_move_offensive(int area, int side) {
  if (area <= 0 || area >= nation_count) return;
  // A goal of kind 0 makes every enemy ground counter a target. Otherwise the hostility tests also
  // look at goal marks, which narrows the attack to this area.
  ai_all_targets = goals_of(side)[static_cast<std::size_t>(area)].kind == 0 ? 1 : 0;
  ai_armour_fill = 1;
  // Smallest distance between two supported hexes. With 2, only adjacent hexes are refused; with
  // 3, hexes two apart are refused as well.
  const int spacing = area == 39 || area == 4 ? 3 : 2;
  const bool spaced = is_active_minor_area(area) == 0 || (area == 15 && side == 2 && turn_number == 2);
  // Shared by all majors, so a hex supported by one also keeps the next major from supporting a
  // hex close to it.
  std::vector<std::array<int, 2>> supported;  // the hexes that received attack support
  movement_area& a = work_area();
  build_area(a, area, side, true);
  for_each_major(a, [&](int m) {
    step_label("Move to Capital");
    capital_and_area30(a, area, side, m);
    if (is_home_capital_area(area, side)) capital_ring(a, area, m);
    paratroopers(a, area, m);
    step_label("Move stacked front line Armor");
    walk(a, area, m, move_stacked_armor, a.arm);
    walk(a, area, m, thin_out_armor, a.arm);
    walk(a, area, m, thin_out_infantry, a.inf);
    step_label("Move in front line Infantry");
    walk(a, area, m, fill_ring1_mode1, a.inf);
    if (is_active_minor_area(area) == 0) {
      step_label("Grab hexes with Armor");
      walk(a, area, m, fill_ring1_mode7, a.arm);
    }
  });
  for_each_major(a, [&](int m) {
    step_label("Move in front line armor");
    // Written out instead of using walk because each hex needs the spacing test and a comparison
    // of the counter before and after.
    for (int j = 0; j < a.count && a.arm[m] > 0; ++j) {
      const int c = a.cols[static_cast<std::size_t>(j)];
      const int r = a.rows[static_cast<std::size_t>(j)];
      bool too_near = false;
      for (const auto& t : supported) too_near = too_near || hex_distance(c, r, t[0], t[1]) < spacing;
      if (spaced && too_near) continue;
      const int before = a.arm[m];
      fill_ring1_mode2(c, r, area, m, a.cols.data(), a.rows.data(), a.count, a.arm[m]);
      // A lower counter is the sign that armour was committed. If it goes from 4 to 3 the hex is
      // recorded; if it stays at 4 the hex is not, and its neighbours remain open.
      if (a.arm[m] < before) {
        supported.push_back({c, r});
        // Exploiters follow at once in spaced attacks, before the next hex can draw on the same
        // armour. The later pass offers what is left to the whole list.
        if (spaced) move_in_exploiters(c, r, area, m, a.cols.data(), a.rows.data(), a.count, a.arm[m]);
      }
    }
  });
  for_each_major(a, [&](int m) {
    step_label("Fill in Infantry Gaps");
    walk(a, area, m, fill_ring1_mode3, a.inf);
    // Runs for any area here, while the first pass does it early only for home capitals. It does
    // nothing once the capital is no longer hostile.
    capital_ring(a, area, m);
    step_label("Protect Beaches");
    walk(a, area, m, protect_beach_hex, a.inf);
  });
  for_each_major(a, [&](int m) {
    step_label("Move in exploiters");
    walk(a, area, m, move_in_exploiters, a.arm);
  });
  // Repeats the gap filling after the exploiters have had their turn, and only then lets infantry
  // go to the second line.
  for_each_major(a, [&](int m) {
    step_label("Fill in Infantry Gaps");
    walk(a, area, m, fill_ring1_mode3, a.inf);
    step_label("Move in second line Infantry");
    walk(a, area, m, fill_ring2_mode1, a.inf);
  });
  advance_block(a, area, side, true);
}

// The nation number serves as both area and acting power in every call. Counters are local, so the
// majors' flags and counts in the shared work area are neither read nor changed.
void ai_move_minor(int nation) {
  if (nation <= 0 || nation >= nation_count) return;
  ai_all_targets = 1;
  ai_armour_fill = 1;
  movement_area& a = work_area();
  clear_hex_list(a.cols.data(), a.rows.data(), a.count);
  get_front_hexes(a.cols.data(), a.rows.data(), nation, a.count);
  // Hex 0 is read below, so an empty list has to end here.
  if (a.count < 1) return;
  int inf = 0;
  int arm = 0;
  int air = 0;
  for (int j = 0; j < a.count; ++j) {
    count_area_forces(a.cols[static_cast<std::size_t>(j)], a.rows[static_cast<std::size_t>(j)], nation, inf, arm,
                      air, nation, 0);
  }
  step_label_area("Move Minor to Capital %d", nation);
  move_to_capital(a.cols[0], a.rows[0], nation, nation, a.cols.data(), a.rows.data(), a.count, inf, arm);
  ai_armour_fill = 0;
  const auto own_hexes = [&](ring_step routine, int& counter) {
    for (int j = 0; j < a.count && counter > 0; ++j) {
      const int c = a.cols[static_cast<std::size_t>(j)];
      const int r = a.rows[static_cast<std::size_t>(j)];
      // The list may include hexes beyond the minor's own country; the advance is run only for
      // those it owns.
      if (hex_owner(hex_map[c][r]) != nation) continue;
      routine(c, r, nation, nation, a.cols.data(), a.rows.data(), a.count, counter);
    }
  };
  step_label("Advance Infantry");
  own_hexes(advance_one_infantry, inf);
  step_label("Advance Armor");
  own_hexes(advance_one_armor, arm);
}

void ai_plan_movement() {
  // Cleared once per plan and not per area, so choices made for one area are still known to the
  // next.
  area30_hold_a = 0;
  area30_hold_b = 0;
  if (in_minor_subturn()) {
    const int index = move_combat_work.minor_index;
    if (index >= 0 && index < nation_count) ai_move_minor(move_combat_work.minor_list[static_cast<std::size_t>(index)]);
    // A minor's sub-turn moves that minor alone; the ranked goals are not touched.
    return;
  }
  const int side = phasing_side;
  if (side != 1 && side != 2) return;
  ranked_list ranked{};
  const int n = ranked_goal(side, ranked);
  const int kind = side == 1 ? allied_ai_kind : axis_ai_kind;
  // Entries run from 1 to n. Higher ranked areas are worked first, and each is classified just
  // before its driver runs because both use the same work area.
  for (int k = 1; k <= n; ++k) {
    const int area = ranked[static_cast<std::size_t>(k)].area;
    switch (ai_classify_area(area, side)) {
      case 1: ai_move_offensive(area, side); break;
      case 2:
        // The side's AI kind selects only between the two defences; offensives are the same for
        // every kind.
        if (kind == 1) ai_move_defensive_alt(area, side);
        else ai_move_defensive(area, side);
        break;
      default: break;
    }
  }
}

}  // namespace game

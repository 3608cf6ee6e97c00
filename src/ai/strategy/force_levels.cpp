// The enemy's strength at each ranked goal of a side and the force levels wanted there.
#include "ai/strategy/force_levels.h"

#include <cmath>
#include <cstdio>

#include "ai/strategy/area_queries.h"
#include "ai/strategy/areas.h"
#include "ai/strategy/commitment.h"
#include "ai/strategy/goals.h"
#include "ai/strategy/state.h"
#include "data/state.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"

namespace game {

namespace {

constexpr int allies = 1;
constexpr int axis = 2;

// 1/9 as a single-precision float: slightly above 1/9, so that exact multiples come out whole.
constexpr float one_ninth = 1.0f / 9.0f;

const char* side_word(int side) { return side == axis ? "Axis" : "Allied"; }
const char* kind_word(int kind) { return kind == 1 ? "Conquer" : "Defend"; }

// Enemy strength of one area for the side: counts the other side's counters and writes the
// side's mark on them.
void add_enemy_forces(int side, int area, std::int32_t& ground, std::int32_t& air) {
  // An area outside the table, an unranked goal or an area of side 0 returns early and leaves the
  // caller's totals as they were.
  if (area < 1 || area >= nation_count) return;
  const ai_goal& goal = goals_of(side)[static_cast<std::size_t>(area)];
  if (goal.rank == 0 || get_area_side(area) == 0) return;
  const int enemy = side == axis ? allies : axis;
  int g = 0;
  tally_goal_units(area, enemy, g, side);
  tally_goal_armor(area, enemy, g, side);
  int col = 0;
  int row = 0;
  ai_target_hex(area, col, row);
  int a = 0;
  // These goals look further out: air units within 12 hexes, and airborne units within 6, which
  // count as ground strength. Other goals take only air units within 4 hexes and no airborne
  // units.
  if (goal.kind == 0 || area == 3 || area == 39) {
    a += sum_enemy_around(area, 3, enemy, 12, col, row, side);
    g += sum_enemy_around(area, 4, enemy, 6, col, row, side);
  } else {
    a += sum_enemy_around(area, 3, enemy, 4, col, row, side);
  }
  // The result is added to the caller's totals, not assigned, so a caller that wants fresh figures
  // must zero them first, as report_enemy_forces does.
  ground += g;
  air += a;
}

// Four pages of ten list entries (the last of twelve), each titled for the side.
template <typename line_writer>
void show_report_pages(int count, const char* const titles[4], line_writer write_line) {
  struct page {
    int first, last;
  };
  // The last page's 12 entries and its title need 13 lines, the size of text and lines below. A
  // longer page needs larger arrays.
  static constexpr page pages[] = {{1, 10}, {11, 20}, {21, 30}, {31, 42}};
  for (int p = 0; p < 4; ++p) {
    // The first page is shown even for an empty list. A later page needs at least one entry: a
    // count of 10 stops after page one, 11 brings up the second.
    if (p > 0 && count <= pages[p].first - 1) break;
    char text[13][200] = {};
    const char* lines[13];
    std::snprintf(text[0], sizeof text[0], "%s", titles[p]);
    int n = 1;
    for (int e = pages[p].first; e <= pages[p].last; ++e, ++n) {
      // Entries past count stay as empty strings, so a partly filled page still has its full
      // number of lines.
      if (e <= count) write_line(e, text[n], sizeof text[n]);
    }
    for (int i = 0; i < n; ++i) lines[i] = text[i];
    show_message_lines(lines, n);
  }
}

void report_enemy_forces(int side, enemy_forces& enemy) {
  // Clearing comes first because add_enemy_forces accumulates. Areas that are not in the ranked
  // list therefore end with zero strength, not with figures from an earlier call.
  for (int a = 1; a < nation_count; ++a) enemy[static_cast<std::size_t>(a)] = {};
  ranked_list list{};
  const int count = ranked_goal(side, list);
  for (int e = 1; e <= count; ++e) {
    animate_turn_indicator();
    const int area = list[static_cast<std::size_t>(e)].area;
    enemy_force& f = enemy[static_cast<std::size_t>(area)];
    add_enemy_forces(side, area, f.ground, f.air);
  }
  char titles[4][100];
  const char* ordinals[] = {"top ten", "second ten", "third ten", "remaining"};
  const char* title_ptrs[4];
  for (int p = 0; p < 4; ++p) {
    std::snprintf(titles[p], sizeof titles[p], "The enemy forces in the %s %s priorities are:",
                  ordinals[p], side_word(side));
    title_ptrs[p] = titles[p];
  }
  show_report_pages(count, title_ptrs, [&](int e, char* out, std::size_t size) {
    const ranked_entry& r = list[static_cast<std::size_t>(e)];
    const enemy_force& f = enemy[static_cast<std::size_t>(r.area)];
    std::snprintf(out, size, "%s %s G %i A %i", kind_word(r.kind),
                  area_names[static_cast<std::size_t>(r.area)], static_cast<int>(f.ground),
                  static_cast<int>(f.air));
  });
}

// trunc(G x f x k x c + A), the products formed left to right in extended precision.
std::int32_t scaled_level(std::int32_t ground, float f, int k, std::int32_t air) {
  // With ground 100, f 2.25 and k 4 the product is 900 x one_ninth, a hair over 100, and truncates
  // to 100. A factor slightly below 1/9 would give 99.
  const long double product = static_cast<long double>(ground) * static_cast<long double>(f) *
                              static_cast<long double>(k) * static_cast<long double>(one_ninth);
  return static_cast<std::int32_t>(std::trunc(product + static_cast<long double>(air)));
}

bool not_conquered(int nation) {
  return nation_table[static_cast<std::size_t>(nation)].status != status_conquered;
}

// Both relations between the nation and the Soviet Union are war.
bool at_war_with_ussr(int nation) {
  // The relation is stored once per direction and shares its entry with other bits, so the mask
  // must be applied before comparing.
  const auto relation = [](int a, int b) {
    return nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] &
           relation_mask;
  };
  return relation(nation, 4) == relation_at_war && relation(4, nation) == relation_at_war;
}

// A fixed override: -1 leaves the value as computed.
struct level_override {
  // Index 0 of ba and na is infantry, 1 is armor and 2 is air, in the order compute_area_levels
  // fills them.
  int area;
  std::array<int, 5> ba, na;
};

void apply_override(force_level& l, const level_override& o) {
  for (std::size_t s = 0; s < 5; ++s) {
    // Zero is a real override and only negative entries are skipped, so a 0 in a table forces that
    // level to 0.
    if (o.ba[s] >= 0) l.ba[s] = o.ba[s];
    if (o.na[s] >= 0) l.na[s] = o.na[s];
  }
  // The infantry defence levels are cleared whatever the table row holds; the air defence level
  // stays as computed.
  l.nd[slot_infantry] = 0;
  l.md[slot_infantry] = 0;
}

void allied_overrides(int area, force_level& l) {
  static constexpr level_override table[] = {
      {39, {15, -1, -1, -1, -1}, {15, -1, -1, -1, -1}},
      {21, {4, -1, -1, -1, -1}, {4, -1, -1, -1, -1}},
      {10, {8, 15, 15, -1, -1}, {8, 12, 10, -1, -1}},
      {16, {12, 15, 13, -1, -1}, {6, 12, 8, -1, -1}},
      {12, {12, 9, 13, -1, -1}, {6, 6, 8, -1, -1}},
      {8, {12, 6, 6, -1, -1}, {12, -1, 6, -1, -1}},
  };
  for (const level_override& o : table) {
    if (o.area != area) continue;
    // Areas 39 and 21 use their row only while they belong to side 0. The others use it until they
    // are conquered or both relations with nation 4 are war.
    const bool applies = (area == 39 || area == 21)
                             ? get_area_side(area) == 0
                             : not_conquered(area) && !at_war_with_ussr(area);
    if (applies) apply_override(l, o);
  }
}

void axis_overrides(int area, force_level& l) {
  static constexpr level_override table[] = {
      {7, {6, 16, 10, -1, -1}, {6, 16, 7, -1, -1}},
      {9, {3, -1, 4, -1, -1}, {3, -1, 4, -1, -1}},
      {20, {18, 20, 10, -1, 0}, {18, 4, 10, -1, 0}},
      {11, {9, 28, 10, -1, 3}, {9, 16, 6, -1, 3}},
      {21, {6, -1, -1, -1, -1}, {3, -1, -1, -1, -1}},
      {26, {15, -1, -1, -1, -1}, {15, -1, -1, -1, -1}},
      {39, {30, -1, -1, -1, -1}, {30, -1, -1, -1, -1}},
      {13, {6, -1, 3, -1, -1}, {6, -1, 3, -1, -1}},
      {14, {3, -1, 9, 9, 3}, {-1, -1, 5, -1, 3}},
  };
  for (const level_override& o : table) {
    // add_enemy_forces counts nothing for an area of side 0, so these rows supply figures that the
    // strength formulas would leave at zero.
    if (o.area == area && get_area_side(area) == 0) apply_override(l, o);
  }
}

// l must come in zeroed: the attack and normal formulas write nothing when enemy ground strength
// is zero, and slots 3 and 4 are set only by overrides.
void compute_area_levels(int side, int area, const enemy_force& enemy, force_level& l) {
  set_attack_levels(area, enemy.ground, enemy.air, l.ba[0], l.ba[1], l.ba[2]);
  set_normal_levels(area, enemy.ground, enemy.air, l.na[0], l.na[1], l.na[2]);
  set_defence_levels(area, enemy.ground, enemy.air, l.nd[0], l.nd[2]);
  l.md[0] = get_min_defence_level(area);
  // set_defence_levels assigns nd[0], so the minimum has to be added after it. Enemy ground 6 with
  // a minimum of 3 gives 9.
  l.nd[0] += l.md[0];
  if (ai_alignment(get_effective_nation(area)) != 0) {
    if (side == allies) {
      // For the Allies the infantry level alone must reach the area's minimum defence; armor
      // doesn't count towards it.
      if (l.na[0] < l.md[0]) l.na[0] = l.md[0];
      if (l.ba[0] < l.md[0]) l.ba[0] = l.md[0];
    } else {
      // For the Axis, infantry and armor together must reach the full defence level, and infantry
      // makes up the gap. Enemy ground 5 gives 9 + 7 = 16; with a minimum of 12 the defence level
      // is 17, so infantry rises to 10.
      if (l.na[0] + l.na[1] < l.nd[0]) l.na[0] = l.nd[0] - l.na[1];
      if (l.ba[0] + l.ba[1] < l.nd[0]) l.ba[0] = l.nd[0] - l.ba[1];
    }
    // Enemy air without enemy ground leaves the attack and normal air levels at 0, since their
    // formulas return early. The defence air level, equal to the enemy's air strength, then stands
    // in.
    if (l.ba[2] == 0) l.ba[2] = l.nd[2];
    if (l.na[2] == 0) l.na[2] = l.nd[2];
  }
  // Overrides run last so that their fixed values replace both the formulas and the minimums
  // raised above.
  if (side == allies) {
    allied_overrides(area, l);
  } else {
    axis_overrides(area, l);
  }
}

void compute_force_levels(int side, const enemy_forces& enemy, force_levels& levels) {
  // Areas outside the ranked list keep these zero levels, because the loop below fills only the
  // listed ones.
  for (int a = 1; a < nation_count; ++a) levels[static_cast<std::size_t>(a)] = {};
  ranked_list list{};
  const int count = ranked_goal(side, list);
  for (int e = 1; e <= count; ++e) {
    const auto area = static_cast<std::size_t>(list[static_cast<std::size_t>(e)].area);
    compute_area_levels(side, static_cast<int>(area), enemy[area], levels[area]);
  }
  char titles[4][100];
  const char* ordinals[] = {"top ten", "second ten", "third ten", "remaining"};
  const char* title_ptrs[4];
  for (int p = 0; p < 4; ++p) {
    std::snprintf(titles[p], sizeof titles[p],
                  "The force levels required for the %s %s priorities are:", ordinals[p],
                  side_word(side));
    title_ptrs[p] = titles[p];
  }
  show_report_pages(count, title_ptrs, [&](int e, char* out, std::size_t size) {
    const ranked_entry& r = list[static_cast<std::size_t>(e)];
    const force_level& l = levels[static_cast<std::size_t>(r.area)];
    std::snprintf(out, size,
                  "%s %s BA %i %i %i %i %i NA %i %i %i %i %i ND %i %i %i %i %i MD %i %i %i %i %i",
                  kind_word(r.kind), area_names[static_cast<std::size_t>(r.area)], l.ba[0],
                  l.ba[1], l.ba[2], l.ba[3], l.ba[4], l.na[0], l.na[1], l.na[2], l.na[3], l.na[4],
                  l.nd[0], l.nd[1], l.nd[2], l.nd[3], l.nd[4], l.md[0], l.md[1], l.md[2], l.md[3],
                  l.md[4]);
  });
}

}  // namespace

void add_allied_enemy_forces(int area, std::int32_t& ground, std::int32_t& air) {
  add_enemy_forces(allies, area, ground, air);
}

void add_axis_enemy_forces(int area, std::int32_t& ground, std::int32_t& air) {
  add_enemy_forces(axis, area, ground, air);
}

void report_allied_enemy_forces(enemy_forces& enemy) { report_enemy_forces(allies, enemy); }
void report_axis_enemy_forces(enemy_forces& enemy) { report_enemy_forces(axis, enemy); }

void compute_allied_force_levels(const enemy_forces& enemy, force_levels& levels) {
  compute_force_levels(allies, enemy, levels);
}

void compute_axis_force_levels(const enemy_forces& enemy, force_levels& levels) {
  compute_force_levels(axis, enemy, levels);
}

// The area number is ignored. With ground at or below zero all three outputs keep the values the
// caller put there.
void set_attack_levels(int, const std::int32_t& ground, const std::int32_t& air,
                       std::int32_t& infantry, std::int32_t& armor, std::int32_t& air_level) {
  const std::int32_t g = ground;
  if (g <= 0) return;
  if (g <= 10) {
    static constexpr std::int32_t inf[] = {6, 10, 14, 10, 14};
    static constexpr std::int32_t arm[] = {0, 0, 0, 8, 8};
    // Strengths 1 to 5 come from the tables and 6 to 10 share one answer. Ground 4 asks for
    // infantry 10, armor 8 and the enemy's air plus 6; ground 8 asks for 14, 10 and the same air
    // margin.
    infantry = g <= 5 ? inf[g - 1] : 14;
    armor = g <= 5 ? arm[g - 1] : 10;
    air_level = air + 6;
    return;
  }
  // The factor shrinks as the enemy grows, so large forces are met at a lower ratio. Ground 100
  // gives (5 - 2) x 0.75 = 2.25, hence infantry 100, armor 75 and 50 air on top of the enemy's.
  const auto f = static_cast<float>((5.0L - std::log10(static_cast<long double>(g))) * 3 * 0.25L);
  infantry = scaled_level(g, f, 4, 0);
  armor = scaled_level(g, f, 3, 0);
  air_level = scaled_level(g, f, 2, air);
}

void set_normal_levels(int, const std::int32_t& ground, const std::int32_t& air,
                       std::int32_t& infantry, std::int32_t& armor, std::int32_t& air_level) {
  const std::int32_t g = ground;
  if (g <= 0) return;
  if (g <= 10) {
    // Up to strength 3 only infantry is asked for, four per point, and armor keeps the caller's
    // value. Strength 3 gives 12 infantry; strength 4 switches to 9 infantry and 7 armor.
    if (g <= 3) {
      infantry = 4 * g;
    } else {
      infantry = 9;
      armor = 7;
    }
    air_level = air + 4;
    return;
  }
  // The multiplier is 0.5 where the attack levels use 0.75. Ground 100 gives a factor of 1.5,
  // hence infantry 66 after truncation, armor 50 and 33 air above the enemy's.
  const auto f = static_cast<float>((5.0L - std::log10(static_cast<long double>(g))) * 0.5L);
  infantry = scaled_level(g, f, 4, 0);
  armor = scaled_level(g, f, 3, 0);
  air_level = scaled_level(g, f, 2, air);
}

void set_defence_levels(int, const std::int32_t& ground, const std::int32_t& air,
                        std::int32_t& infantry, std::int32_t& air_level) {
  // Defence matches the enemy one for one and, unlike the other two formulas, writes its outputs
  // even when ground is zero. The area's minimum is added later by compute_area_levels.
  infantry = ground;
  air_level = air;
}

}  // namespace game

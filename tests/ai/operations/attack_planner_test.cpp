// The computer's decisions on one attacked hex, on a small map built by the test: German
// units around a Polish hex on the Eastern front, Germany on the Offensive there.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/operations/advance.h"
#include "ai/operations/attack_on_hex.h"
#include "ai/operations/attack_planner.h"
#include "ai/operations/attackers.h"
#include "ai/operations/ops_fixture.h"
#include "ai/strategy/state.h"
#include "combat/land_combat.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/teardown.h"

namespace game::testing_support {
namespace {

// Sets up one attacked hex with a few units round it, calls a single planning function directly
// and reads the decision from the return value and from the plans left hanging on the units. The
// fixture lays the same block of clear land for every test, and the helpers add units and count
// plans by kind. Map, nation tables, step and pass flags are globals, so a test that loops over
// cases releases the plans, then the units, and lays the map again before the next case.
constexpr int germany = 5, poland = 15;
constexpr int tc = 13, tr = 13;  // the attacked hex

class attack_planner_map : public ops_test {
 protected:
  void SetUp() override {
    ops_test::SetUp();
    build_map();
  }
  // Plans go first, while the units that carry them are still on the map; the units follow, and
  // the base fixture closes last. The two pass flags are globals that a test may leave set if it
  // stops early.
  void TearDown() override {
    free_all_unit_plans();
    island_pass = key_hex_pass = 0;
    clear_map();
    ops_test::TearDown();
  }

 public:
  // The helpers from here on are public because the position lambdas of the case table reach them
  // through a plain reference to this class, which protected members would not allow.
  void build_map() {
    phase = 7;
    step = 1;
    phasing_side = 2;
    nation_table[germany].setup_order = 2;
    nation_table[poland].setup_order = 1;
    nation_table[germany].relations[poland] = relation_at_war;
    nation_table[poland].relations[germany] = relation_at_war;
    nation_table[germany].front_options[0] = option_offensive;
    // Lays hexes 8 to 18 both ways, all German, with the target in the middle. clear_map empties
    // exactly this block, so a unit put outside it would survive into the next case.
    for (int c = 8; c <= 18; ++c) {
      for (int r = 8; r <= 18; ++r) land(c, r, landform_clear, germany);
    }
    // Has to follow the loop, which has just made this hex German as well.
    land(tc, tr, landform_clear, poland);
  }
  static void clear_map() {
    for (int c = 8; c <= 18; ++c) {
      for (int r = 8; r <= 18; ++r) {
        // The head is unlinked before it is freed, so the next pointer is never read from a
        // released unit.
        while (unit_node* u = hex_map[c][r].units) {
          hex_map[c][r].units = u->next;
          free_unit(u);
        }
      }
    }
  }

  static void land(int col, int row, int form, int controller) {
    hex_record& h = hex_map[col][row];
    // The whole word is assigned, not merged: landform from bit 28, front from bit 12, all six
    // land sides in the low bits. Laying a hex again therefore also wipes a city, river or
    // Fortress that an earlier case added, and a flag wanted on top must be set after this call.
    h.terrain = static_cast<std::uint32_t>(form) << 28 | 0x3Fu | (static_cast<std::uint32_t>(front_east) << 12);
    set_hex_owner(h, controller);
    set_hex_controller(h, controller);
  }
  // Each unit gets a counter type of its own, so its factors can be chosen freely. The unit goes
  // to the head of the stack: of two units put in one hex, the later is met first. Every unit,
  // whatever its nation, starts with Poland as its goal; a test with another target has to
  // overwrite that.
  unit_node* put(int col, int row, int nation, int kind, int factors, int ground_class) {
    types.push_back(std::make_unique<counter_type>());
    types.back()->factors = static_cast<std::int16_t>(factors);
    types.back()->ground_class = static_cast<std::int16_t>(ground_class);
    types.back()->movement = 4;
    unit_node* u = new_unit_node();
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = u->nation = static_cast<std::uint8_t>(nation);
    u->type_rec = types.back().get();
    u->axis_goal = poland;
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  // A German unit in the neighbour of the target in direction d.
  unit_node* beside(int d, int factors, int ground_class) {
    int c = tc, r = tr;
    step_hex(c, r, d);
    return put(c, r, germany, kind_ground, factors, ground_class);
  }
  // Walks the whole map, not just the block laid here, so a plan given to a unit anywhere is
  // counted.
  static int planned(int kind) {
    int n = 0;
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
          if (plan_kind_of(u) == kind) ++n;
        }
      }
    }
    return n;
  }
  // Adds up kinds 0 to 19. An expected total of 0 with units on the map relies on plan_kind_of
  // giving a value outside that range for a unit without a plan.
  static int any_plans() {
    int n = 0;
    for (int k = 0; k < 20; ++k) n += planned(k);
    return n;
  }
  // Owns the types the units point to. Held by pointer, they keep their addresses while the vector
  // grows, and they last until the fixture is destroyed, after TearDown has freed the units.
  std::vector<std::unique_ptr<counter_type>> types;
};

struct decision_case {
  std::string name;
  std::function<void(attack_planner_map&)> position;
  int key_planner;  // 1 plan_key_hex_attack, 0 ai_plan_ground_attack
  bool committed;
  int attackers;    // kind-3 plans when committed
};

TEST_F(attack_planner_map, DecisionsOnOneHex) {
  const std::array<std::int32_t, 2> cols{tc, 0};  // the target is the area's key hex
  const std::array<std::int32_t, 2> rows{tr, 0};
  const std::array<std::int32_t, 2> other_cols{0, tc};  // the target is an ordinary hex
  const std::array<std::int32_t, 2> other_rows{0, tr};
  const decision_case cases[] = {
      {"key hex: infantry without armour is refused",
       [](attack_planner_map& t) {
         // The odds are not the reason here: 6 + 6 against 2 doubled to 4 is 3:1, the same as in
         // the next case. Only the armour is lacking.
         t.put(tc, tr, poland, kind_ground, 2, class_infantry);
         t.beside(1, 6, class_infantry);
         t.beside(2, 6, class_infantry);
       },
       1, false, 0},
      {"key hex: infantry and armour at 3:1",
       [](attack_planner_map& t) {
         t.put(tc, tr, poland, kind_ground, 2, class_infantry);  // 4 on clear ground
         t.beside(1, 6, class_infantry);
         t.beside(4, 2, class_armor);  // the exploiter that makes the armour hex worth it
         t.beside(4, 6, class_armor);
       },
       1, true, 2},
      {"key hex: 2:1 without air is still taken",
       [](attack_planner_map& t) {
         t.put(tc, tr, poland, kind_ground, 2, class_infantry);
         // 4 + 4 against 4 gives 2:1. The 2-factor armour stays out of the attack, hence two
         // attack plans and not three.
         t.beside(1, 4, class_infantry);
         t.beside(4, 2, class_armor);  // the exploiter that makes the armour hex worth it
         t.beside(4, 4, class_armor);
       },
       1, true, 2},
      {"key hex: below 2:1 is refused",
       [](attack_planner_map& t) {
         t.put(tc, tr, poland, kind_ground, 2, class_infantry);
         // 3 + 4 against 4 is 7:4, short of 2:1. Were the 2-factor exploiter counted too, 9:4
         // would pass, so the refusal also shows that it is not.
         t.beside(1, 3, class_infantry);
         t.beside(4, 2, class_armor);  // the exploiter that makes the armour hex worth it
         t.beside(4, 4, class_armor);
       },
       1, false, 0},
      {"ordinary hex at 1:1 on clear ground is refused",
       [](attack_planner_map& t) {
         t.put(tc, tr, poland, kind_ground, 2, class_infantry);
         t.beside(1, 4, class_infantry);
       },
       0, false, 0},
      {"a Fortress is taken at 1:1",
       [](attack_planner_map& t) {
         land(tc, tr, landform_fortress, poland);
         t.put(tc, tr, poland, kind_ground, 2, class_infantry);
         // Read after the Fortress is laid, since the multiplier depends on the hex. The attacker
         // gets exactly the defender's multiplied strength, which keeps the odds at 1:1 whatever
         // the multiplier is.
         const int d = defense_multiplier(tc, tr, 0) * 2;
         t.beside(1, d, class_infantry);
       },
       0, true, 1},
      {"two attackers per source hex",
       [](attack_planner_map& t) {
         t.put(tc, tr, poland, kind_ground, 1, class_infantry);
         // Two of the three already make 6 against 2, or 3:1; the third must stay without a plan.
         t.beside(1, 3, class_infantry);
         t.beside(1, 3, class_infantry);
         t.beside(1, 3, class_infantry);
       },
       0, true, 2},
      {"an empty hex is not attacked by infantry",
       [](attack_planner_map& t) { t.beside(1, 5, class_infantry); }, 0, false, 0},
  };
  for (const decision_case& c : cases) {
    SCOPED_TRACE(c.name);
    c.position(*this);
    const int result =
        c.key_planner != 0
            ? plan_key_hex_attack(tc, tr, poland, cols.data(), rows.data(), 2, 0)
            : ai_plan_ground_attack(tc, tr, poland, other_cols.data(), other_rows.data(), 2, 0);
    EXPECT_EQ(result != 0, c.committed);
    if (c.committed) {
      EXPECT_EQ(planned(plan_attack), c.attackers);
    } else {
      // A refusal must leave nothing behind: no plan of any kind, not merely no attack plan.
      EXPECT_EQ(any_plans(), 0);
    }
    // Planning only marks units; no click may have been posted yet, whether the attack was taken
    // or refused.
    EXPECT_EQ(event_queue, nullptr);
    free_all_unit_plans();
    clear_map();
    build_map();
  }
}

TEST_F(attack_planner_map, TheCombatStepsPlanNoDropNoAirEstimateAndNoExtraAir) {
  // 4 factors against 2 on the area's key hex reach 2:1 but not the 3:1 wanted. Outside the
  // combat steps the defensive-air estimate sends one German air unit against the Polish air
  // unit, and a drop and air support make up the rest; in them the ground attack goes alone.
  const std::array<std::int32_t, 2> cols{tc, 0};
  const std::array<std::int32_t, 2> rows{tr, 0};
  axis_goals[poland].airborne = 1;
  for (int s : {1, 10, 18}) {
    SCOPED_TRACE("step " + std::to_string(s));
    // Set after the map is laid, because build_map puts the step back to 1 at the end of each
    // pass.
    step = s;
    // Doubles as the expected count below: one drop, one supporting air unit and one on
    // counter-air in step 1, none of them in steps 10 and 18.
    const int outside = s == 1 ? 1 : 0;
    put(tc, tr, poland, kind_ground, 1, class_infantry);
    put(tc, tr + 3, poland, kind_air, 1, 0);
    unit_node* infantry = beside(1, 4, class_infantry);
    if (s == 18) infantry->mission = 1;  // exploitation combat takes units that exploited
    hex_map[tc - 3][tr].terrain |= terrain_city;
    unit_node* airborne = put(tc - 3, tr, germany, kind_ground, 1, class_airborne);
    // Two air units, so that one can go on counter-air while the other is left to support the
    // attack.
    const std::array<unit_node*, 2> air{put(tc + 3, tr, germany, kind_air, 3, 0),
                                        put(tc + 2, tr, germany, kind_air, 3, 0)};
    ASSERT_EQ(ai_plan_ground_attack(tc, tr, poland, cols.data(), rows.data(), 2, 0), 1);
    EXPECT_EQ(plan_kind_of(infantry), plan_attack);
    EXPECT_EQ(airborne->plan != nullptr ? 1 : 0, outside);
    int support = 0, counter_air = 0;
    for (const unit_node* u : air) {
      support += plan_kind_of(u) == plan_attack ? 1 : 0;
      counter_air += plan_kind_of(u) == plan_counter_air_mission ? 1 : 0;
    }
    EXPECT_EQ(support, outside);
    EXPECT_EQ(counter_air, outside);
    EXPECT_EQ(planned(plan_defensive_support_mark), 0);
    free_all_unit_plans();
    clear_map();
    build_map();
  }
  axis_goals[poland].airborne = 0;
}

TEST_F(attack_planner_map, AnEmptyBeachIsAttackedOnlyWithALanding) {
  // Germany's West front against Britain's empty beach (16,12), with German armour next to
  // it; the western sea-front list holds the German port (12,12), which has a fleet and, in
  // one case, infantry to carry.
  constexpr int britain = 2, bc = 16, br = 12, pc = 12, pr = 12;
  nation_table[britain].setup_order = 1;
  nation_table[germany].relations[britain] = relation_at_war;
  nation_table[britain].relations[germany] = relation_at_war;
  // Index 1 is the West front's option; build_map sets only index 0, the East's.
  nation_table[germany].front_options[1] = option_offensive;
  // Filling both lists with the end mark first makes the port in slot 0 the only entry.
  sea_front_cols.fill(hex_list_end);
  sea_front_rows.fill(hex_list_end);
  sea_front_cols[0] = pc;
  sea_front_rows[0] = pr;
  const std::array<std::int32_t, 2> cols{0, bc};
  const std::array<std::int32_t, 2> rows{0, br};
  for (const bool troops : {true, false}) {
    SCOPED_TRACE(troops ? "troops in the port" : "no troops to land");
    // Laid anew in each pass, since build_map turns both hexes back into clear German land on the
    // East front.
    for (const auto& [c, r, form, nation] : {std::array<int, 4>{bc, br, landform_beach, britain},
                                             std::array<int, 4>{pc, pr, landform_clear, germany}}) {
      land(c, r, form, nation);
      // land always writes the East front, so its four bits are cleared before the West goes in; a
      // plain OR would mix the two numbers.
      hex_map[c][r].terrain = (hex_map[c][r].terrain & ~0xF000u) | static_cast<std::uint32_t>(front_west) << 12;
      hex_map[c][r].control |= static_cast<std::uint32_t>(front_west) << 28;
    }
    unit_node* fleet = put(pc, pr, germany, kind_naval, 9, 0);
    unit_node* infantry = troops ? put(pc, pr, germany, kind_ground, 3, class_infantry) : nullptr;
    if (infantry != nullptr) infantry->axis_goal = britain;
    put(bc - 1, br, germany, kind_ground, 4, class_armor)->axis_goal = britain;  // may reach it overland
    // Raised only round the call, so that the flag does not carry over into the next pass.
    island_pass = 1;
    const int result = ai_plan_ground_attack(bc, br, britain, cols.data(), rows.data(), 2, 0);
    island_pass = 0;
    EXPECT_EQ(result, troops ? 1 : 0);
    if (troops) {
      EXPECT_EQ(plan_kind_of(fleet), plan_fleet_support);
      EXPECT_EQ(plan_kind_of(infantry), plan_attack);
    } else {
      EXPECT_EQ(any_plans(), 0);
    }
    free_all_unit_plans();
    clear_map();
    build_map();
  }
  sea_front_cols.fill(0);
  sea_front_rows.fill(0);
}

// The two attack plans are hung on by hand, as if the attack were already decided. Eight more
// armoured units stand ready in two hexes, so it is the limit of five and not a lack of units that
// ends the planning.
TEST_F(attack_planner_map, AtMostFiveExploitersFollowAnArmouredAttack) {
  put(tc, tr, poland, kind_ground, 1, class_infantry);
  unit_node* armour = beside(4, 6, class_armor);
  armour->plan = new_attack_plan(tc, tr);
  beside(1, 2, class_infantry)->plan = new_attack_plan(tc, tr);
  for (int i = 0; i < 4; ++i) beside(1, 3, class_armor);
  for (int i = 0; i < 4; ++i) beside(2, 3, class_armor);
  ai_plan_exploitation(tc, tr, poland);
  EXPECT_EQ(planned(plan_exploitation), 5);
}

TEST_F(attack_planner_map, AFullEnemyFleetStopsAnyLanding) {
  put(tc, tr, poland, kind_ground, 1, class_infantry);
  put(tc, tr, poland, kind_naval, 9, 0);
  // Both values of the last argument must give 0, and neither call may leave a plan.
  EXPECT_EQ(plan_naval_support(tc, tr, poland, 10, 1), 0);
  EXPECT_EQ(plan_naval_support(tc, tr, poland, 10, 0), 0);
  EXPECT_EQ(any_plans(), 0);
}

struct advance_case {
  const char* name;
  bool river;      // a river between the hex and enemy ground units beyond it
  int exploiters;  // planned near the hex
  int combat_step;
  int wanted;
};

TEST_F(attack_planner_map, WantedAdvanceStack) {
  const int limit = ground_stack_limit(germany, tc, tr);
  // The wanted numbers in the table are written for a limit of 2; with another limit they would
  // mean nothing, so the test stops here.
  ASSERT_EQ(limit, 2);
  const advance_case cases[] = {
      {"no river, no exploiters", false, 0, 10, 2},
      {"three exploiters leave one", false, 3, 10, 1},
      {"a river adds three, up to the limit", true, 3, 10, 2},
      {"exploitation combat wants the limit", false, 3, 18, 2},
  };
  for (const advance_case& c : cases) {
    SCOPED_TRACE(c.name);
    step = c.combat_step;
    if (c.river) {
      // The river bit and the step in direction 1 below must name the same side, or the enemy
      // would not stand beyond the river. build_map removes the river again.
      hex_map[tc][tr].terrain |= 1u << 16;  // the river on the north-east side
      int nc = tc, nr = tr;
      step_hex(nc, nr, 1);
      land(nc, nr, landform_clear, poland);
      put(nc, nr, poland, kind_ground, 2, class_infantry);
    }
    // Three exploiters lower the wanted stack from 2 to 1 in step 10, but leave it at 2 in step
    // 18.
    for (int i = 0; i < c.exploiters; ++i) beside(4, 3, class_armor)->plan = new_exploitation_plan(tc, tr);
    EXPECT_EQ(wanted_advance_stack(germany, tc, tr), c.wanted);
    free_all_unit_plans();
    clear_map();
    build_map();
  }
}

}  // namespace
}  // namespace game::testing_support

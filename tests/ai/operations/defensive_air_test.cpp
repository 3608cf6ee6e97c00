// The computer's defensive air support: the factors that deny the attacker its odds, and the
// air units planned to fly them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/operations/defence_fixture.h"
#include "ai/operations/defensive_air.h"
#include "combat/land_combat.h"
#include "data/plans.h"

namespace game::testing_support {
namespace {

// Step 4 replaces the fixture's 10, and the whole 15 by 15 block goes to nation 1, so each case
// changes only the hexes it names.
class defensive_air_test : public defence_test {
 protected:
  void SetUp() override {
    defence_test::SetUp();
    step = 4;
    for (int c = 8; c <= 22; ++c) {
      for (int r = 8; r <= 22; ++r) control(c, r, 1);
    }
  }
  // Counts an air counter by its plan pointer alone, whatever the plan's target, so plans left
  // over from an earlier case would be added in.
  static int planned_factors() {
    int sum = 0;
    for (auto& column : hex_map) {
      for (const hex_record& h : column) {
        for (const unit_node* u = h.units; u != nullptr; u = u->next) {
          if (u->kind == kind_air && u->plan != nullptr) sum += u->type_rec->factors;
        }
      }
    }
    return sum;
  }
};

// The expected need is the smallest addition that breaks the odds. Five defenders doubled make 10:
// against a threat of 12, kind 1 needs 24 + 1 - 10 = 15 and kind 2 needs 13 - 10 = 3. A threat of
// 15 at kind 3 gives 7 + 1 - 8 = 0.
TEST_F(defensive_air_test, TheNeedDeniesTheOddsOfEachKind) {
  struct need_case {
    const char* name;
    bool capital;
    int owner_status;  // France's status
    int defenders;     // French ground factors in (12,12)
    int threat;
    int kind;
    int need;
  };
  // The defence is twice the ground factors here (multiplier 2).
  const std::vector<need_case> cases{
      {"Paris at 1:2", true, status_normal, 5, 12, 1, 2 * 12 + 1 - 10},
      {"Paris at 1:1", true, status_normal, 5, 12, 2, 12 + 1 - 10},
      {"Paris of a conquered France is an ordinary hex", true, status_conquered, 5, 12, 1, 0},
      {"an ordinary hex: no 1:2 kind", false, status_normal, 4, 20, 1, 0},
      {"an ordinary hex without fleets or support: no 1:1 kind", false, status_normal, 4, 20, 2, 0},
      {"an ordinary hex at 2:1", false, status_normal, 4, 20, 3, 20 / 2 + 1 - 8},
      {"a threat below 2:1 needs nothing", false, status_normal, 4, 15, 3, 0},
      {"never more than three times the defenders", false, status_normal, 1, 30, 3, 0},
      {"no defenders, nothing to support", false, status_normal, 0, 12, 3, 0},
  };
  for (const need_case& c : cases) {
    SCOPED_TRACE(c.name);
    // This removes counters but leaves terrain, owner and status as they were, so the lines below
    // set all three for each case, the capital bit in both directions.
    clear_counters();
    hex_record& h = hex_map[12][12];
    set_hex_owner(h, 1);
    h.terrain = c.capital ? h.terrain | terrain_capital : h.terrain & ~terrain_capital;
    nation_table[1].status = static_cast<std::uint8_t>(c.owner_status);
    if (c.defenders > 0) put(12, 12, 1, kind_ground, 1, c.defenders);
    // The expected needs are worked out with a doubled defence; another multiplier would make them
    // meaningless, so the test stops here.
    ASSERT_EQ(defense_multiplier(12, 12, 1), 2);
    EXPECT_EQ(das_needed(12, 12, c.threat, 1, c.kind), c.need);
  }
  nation_table[1].status = status_normal;
}

// Units fly whole: 5 + 3 = 8 meets a need of 7, while 5 + 1 = 6 falls short and is kept only in
// the two capital cases. In the last case nation 21's 5 factors are passed over and nation 1's 3
// cover the need.
TEST_F(defensive_air_test, WholeUnitsAreTakenAndAShortfallIsWithdrawnOutsideALiveMinorCapital) {
  // Nation 21's capital is (16,14); the air stands in (16,16).
  nation_table[21].setup_order = 5;
  nation_table[21].relations[5] = nation_table[5].relations[21] = relation_at_war;
  struct plan_case {
    const char* name;
    int owner;                       // of the defended capital-less or capital hex
    bool capital;
    std::vector<std::pair<int, int>> air;  // (nation, factors) in (12,14)
    int needed;
    int planned;
  };
  const std::vector<plan_case> cases{
      {"seven met by five and three", 1, false, {{1, 5}, {1, 3}}, 7, 8},
      {"six of seven in an ordinary hex: nothing", 1, false, {{1, 5}, {1, 1}}, 7, 0},
      {"six of seven at Paris: kept", 1, true, {{1, 5}, {1, 1}}, 7, 6},
      {"six of seven at a live minor capital: kept", 21, true, {{21, 5}, {21, 1}}, 7, 6},
      {"minor air only over its own capital", 1, false, {{21, 5}, {1, 3}}, 3, 3},
  };
  for (const plan_case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_counters();
    // Capital bits and control survive clear_counters(), so a capital from the previous case would
    // otherwise still excuse a shortfall.
    for (int col = 8; col <= 22; ++col) {
      for (int row = 8; row <= 22; ++row) {
        hex_map[col][row].terrain &= ~terrain_capital;
        set_hex_owner(hex_map[col][row], c.owner);
        control(col, row, c.owner);
      }
    }
    hex_record& h = hex_map[16][14];
    set_hex_owner(h, c.owner);
    control(16, 14, c.owner);
    if (c.capital) h.terrain |= terrain_capital;
    put(16, 14, c.owner, kind_ground, 1, 3);
    for (auto [nation, factors] : c.air) {
      // Each air unit's nation takes the base as it is placed; in the mixed case (16,16) therefore
      // ends under nation 1, the last listed.
      control(16, 16, nation);
      put(16, 16, nation, kind_air, 0, factors);
    }
    assign_das_to_hex(16, 14, c.needed, 1);
    EXPECT_EQ(planned_factors(), c.planned);
    // Must come after the sum, which reads the plans, and before the next case counts its own.
    free_all_unit_plans();
  }
}

}  // namespace
}  // namespace game::testing_support

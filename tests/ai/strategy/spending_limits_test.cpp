// The computer's seasonal spending caps: the season's share, the Soviet exception, the cap
// and which majors a call concerns.
#include <gtest/gtest.h>

#include "ai/strategy/spending_limits.h"
#include "data/memory.h"
#include "data/state.h"
#include "data/teardown.h"

namespace game {
namespace {

class SpendingLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    free_all_game_data();
    ai_spending_limit = {};
    for (int n = 1; n <= major_count; ++n) {
      nation_table[static_cast<std::size_t>(n)].brp_total = 30;
      nation_table[static_cast<std::size_t>(n)].spending_limit = 100;
    }
    for (int n : {1, 2, 3, 4}) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    for (int n : {5, 6}) nation_table[static_cast<std::size_t>(n)].setup_order = 2;
    phase = 2;
    scenario = 1;
    // A Soviet army of 50 factors, so that the USSR follows the season unless a case says so.
    soviet = new_record<unit_node>(12);
    soviet->kind = kind_ground;
    soviet->nation = 4;
    soviet->nationality = 4;
    soviet->type_rec = &soviet_type;
    set_hex_landform(hex_map[40][10], landform_clear);
    hex_map[40][10].units = soviet;
  }
  void TearDown() override {
    hex_map[40][10].units = nullptr;
    free_record(soviet);
    free_all_game_data();
  }
  counter_type soviet_type{nullptr, 50, 3, 1, 0, 0};
  unit_node* soviet = nullptr;
};

TEST_F(SpendingLimits, SeasonSovietArmyAndCap) {
  struct row {
    int nation, turn, soviet_factors, cap, expected;
  };
  const row rows[] = {
      {2, 0, 50, 100, 7},  {2, 1, 50, 100, 10}, {2, 2, 50, 100, 15}, {2, 3, 50, 100, 30},
      {2, 4, 50, 12, 7},   {2, 5, 50, 12, 10},  {2, 6, 50, 12, 12},  {2, 7, 50, 12, 12},
      {4, 0, 49, 100, 30}, {4, 1, 49, 100, 30}, {4, 2, 49, 12, 12},  {4, 0, 50, 100, 7},
      {4, 1, 50, 100, 10}, {5, 8, 49, 100, 7},  // only the USSR looks at its own army
  };
  for (const row& r : rows) {
    turn_number = r.turn;
    soviet_type.factors = static_cast<std::int16_t>(r.soviet_factors);
    nation_table[static_cast<std::size_t>(r.nation)].spending_limit =
        static_cast<std::int16_t>(r.cap);
    set_spending_limit(r.nation);
    EXPECT_EQ(ai_spending_limit[static_cast<std::size_t>(r.nation)], r.expected)
        << "nation " << r.nation << " turn " << r.turn << " factors " << r.soviet_factors;
  }
}

TEST_F(SpendingLimits, WhichMajorsACallSets) {
  struct row {
    int phase, side, turn, scenario;
    std::array<std::int32_t, 7> expected;
  };
  const row rows[] = {
      {1, 2, 0, 1, {0, 7, 7, 0, 7, 7, 7}},    // set-up: every major but the USA before 12
      {2, 1, 11, 1, {0, 30, 30, 0, 30, 0, 0}},  // the Allies on turn 11: no USA yet
      {2, 1, 12, 1, {0, 7, 7, 7, 7, 0, 0}},   // from turn 12 the USA too
      {2, 2, 12, 1, {0, 0, 0, 0, 0, 7, 7}},   // the Axis turn leaves the Allies alone
      {2, 1, 0, 3, {0, 7, 7, 7, 7, 0, 0}},    // 1944: the USA always
      {1, 1, 2, 3, {0, 15, 15, 15, 15, 15, 15}},
  };
  for (const row& r : rows) {
    ai_spending_limit = {};
    phase = r.phase;
    phasing_side = r.side;
    turn_number = r.turn;
    scenario = r.scenario;
    set_spending_limits();
    EXPECT_EQ(ai_spending_limit, r.expected) << "phase " << r.phase << " turn " << r.turn;
  }
}

}  // namespace
}  // namespace game

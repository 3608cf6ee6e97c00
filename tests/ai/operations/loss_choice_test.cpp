// The computer's loss choice in combat: which outlined counter the removing side gives up, by
// the factors owed, the attacker's front, the enemy next door, and the last resort.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/operations/defence_fixture.h"
#include "ai/operations/loss_choice.h"

namespace game::testing_support {
namespace {

class loss_choice_test : public defence_test {
 protected:
  void SetUp() override {
    defence_test::SetUp();
    reset_loss_choice();
  }
};

struct counter_spec {
  int col, row, nation, kind, unit_class, factors;
};
struct loss_case {
  const char* name;
  std::vector<counter_spec> counters;  // all outlined
  int owed;
  int side;                            // the side that removes
  std::vector<std::string> clicks;     // what is posted
  int top_class, top_factors;          // the counter brought to the top of the clicked hex
};

constexpr int ground = kind_ground;
constexpr int air = kind_air;

TEST_F(loss_choice_test, TheRemoverGivesUpTheCounterItsOrderPrefers) {
  // Germany attacks the French hex (12,12); German attackers stand in (11,12) and (13,12).
  const std::vector<loss_case> cases{
      {"one owed: a replacement before an infantry",
       {{12, 12, 1, ground, 1, 1}, {12, 12, 1, ground, 3, 1}}, 1, 1, {"hex 12,12"}, 3, 1},
      {"one owed: a one-factor air counter before a three-factor infantry",
       {{12, 12, 1, ground, 1, 3}, {12, 12, 1, air, 0, 1}}, 1, 1, {"hex 12,12"}, 0, 1},
      {"four owed: the air counter first when a three-factor infantry can follow",
       {{12, 12, 1, air, 0, 1}, {12, 12, 1, ground, 1, 3}, {12, 12, 1, ground, 2, 4}}, 4, 1, {"hex 12,12"}, 0, 1},
      {"four owed without the infantry: the armour",
       {{12, 12, 1, air, 0, 1}, {12, 12, 1, ground, 2, 4}}, 4, 1, {"hex 12,12"}, 2, 4},
      {"the attacker's own air is not the defender's to give",
       {{12, 12, 1, ground, 1, 3}, {12, 12, 5, air, 0, 1}}, 1, 1, {"hex 12,12"}, 1, 3},
      {"the attacker whose ground units hold its front pays with air first",
       {{11, 12, 5, ground, 1, 2}, {13, 12, 5, air, 0, 1}}, 2, 2, {"hex 13,12"}, 0, 1},
      {"an attacker with ground units to spare pays with them",
       {{11, 12, 5, ground, 1, 2}, {13, 12, 5, ground, 1, 2}, {14, 12, 5, air, 0, 1}}, 2, 2, {"hex 11,12"}, 1, 2},
      {"a size outside the tables: the smallest outlined counter",
       {{12, 12, 1, ground, 1, 6}, {12, 12, 1, ground, 1, 4}}, 2, 1, {"hex 12,12"}, 1, 4},
      {"nothing of the remover outlined: nothing posted", {{12, 12, 5, air, 0, 1}}, 1, 1, {}, 0, 1},
  };
  for (const loss_case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_counters();
    reset_loss_choice();
    combat->col = combat->row = 12;
    combat->casualties_pending = 1;
    combat->factors_to_remove = c.owed;
    for (const counter_spec& s : c.counters) put(s.col, s.row, s.nation, s.kind, s.unit_class, s.factors, 1);
    ai_take_combat_loss(c.side);
    EXPECT_EQ(queued_events(), c.clicks);
    if (!c.clicks.empty()) {
      const std::string& click = c.clicks.front();
      const int col = std::stoi(click.substr(4)), row = std::stoi(click.substr(click.find(',') + 1));
      const unit_node* top = hex_map[col][row].units;
      EXPECT_EQ(top->type_rec->ground_class, c.top_class);
      EXPECT_EQ(top->type_rec->factors, c.top_factors);
    }
  }
}

TEST_F(loss_choice_test, ACounterFacingAnEnemyMajorIsTakenLast) {
  // Two German 2-factor infantry; the one in (10,10) faces the French hex (10,9), the one in
  // (16,16) faces nobody. Once (16,16) is gone the one at the front pays.
  control(10, 9, 1);
  put(10, 9, 1, ground, 1, 1);
  put(10, 10, 5, ground, 1, 2, 1);
  unit_node* spare = put(16, 16, 5, ground, 1, 2, 1);
  put(16, 17, 5, ground, 1, 1);  // keeps the attacker's ground units spare
  put(17, 17, 5, ground, 1, 2, 1);
  combat->col = combat->row = 12;
  combat->casualties_pending = 1;
  combat->factors_to_remove = 2;
  ai_take_combat_loss(2);
  EXPECT_EQ(queued_events(), std::vector<std::string>{"hex 16,16"});
  clear_event_queue();
  spare->selected = 0;
  hex_map[17][17].units->selected = 0;
  ai_take_combat_loss(2);
  EXPECT_EQ(queued_events(), std::vector<std::string>{"hex 10,10"});
}

TEST_F(loss_choice_test, AClickTheRulesRefusedIsNotPostedAgain) {
  // The first answer's hex leaves the factors owed unchanged: the next answer goes elsewhere,
  // and with every hex refused nothing is posted.
  put(12, 12, 1, ground, 1, 1, 1);
  put(12, 13, 1, ground, 1, 1, 1);
  combat->col = combat->row = 12;
  combat->casualties_pending = 1;
  combat->factors_to_remove = 1;
  ASSERT_EQ(ai_take_combat_loss(1), 1);
  EXPECT_EQ(queued_events(), std::vector<std::string>{"hex 12,12"});
  clear_event_queue();
  ASSERT_EQ(ai_take_combat_loss(1), 1);
  EXPECT_EQ(queued_events(), std::vector<std::string>{"hex 12,13"});
  clear_event_queue();
  EXPECT_EQ(ai_take_combat_loss(1), 0);
  EXPECT_TRUE(queued_events().empty());
  // Once the factors owed change, the table starts afresh.
  combat->factors_to_remove = 2;
  EXPECT_EQ(ai_take_combat_loss(1), 1);
}

TEST_F(loss_choice_test, TheCombatOrderFollowsTheFactorsOwed) {
  const std::vector<std::pair<int, std::vector<std::pair<int, int>>>> orders{
      {1, {{3, 1}, {1, 1}, {1, 2}, {0, 1}, {1, 3}, {2, 2}, {4, 2}, {2, 3}, {2, 4}, {4, 3}, {2, 5}}},
      {2, {{1, 2}, {2, 2}, {4, 2}, {1, 3}, {2, 3}, {2, 4}, {4, 3}, {2, 5}, {3, 1}, {1, 1}, {0, 1}}},
      {3, {{1, 3}, {2, 3}, {2, 4}, {4, 3}, {2, 5}, {1, 2}, {2, 2}, {4, 2}, {3, 1}, {1, 1}, {0, 1}}},
      {4, {{2, 4}, {2, 5}, {1, 3}, {2, 3}, {4, 3}, {1, 2}, {2, 2}, {4, 2}, {3, 1}, {1, 1}, {0, 1}}},
      {7, {{2, 5}, {2, 4}, {1, 3}, {2, 3}, {4, 3}, {1, 2}, {2, 2}, {4, 2}, {3, 1}, {1, 1}, {0, 1}}},
      {11, {{1, 3}, {1, 2}, {3, 1}, {1, 1}, {2, 5}, {2, 4}, {2, 3}, {2, 2}, {4, 3}, {4, 2}, {0, 1}}},
  };
  for (const auto& [owed, order] : orders) {
    combat->factors_to_remove = owed;
    for (int i = 0; i <= 10; ++i) {
      int factors = -1;
      EXPECT_EQ(combat_loss_order(i, &factors), order[static_cast<std::size_t>(i)].first) << owed << " " << i;
      EXPECT_EQ(factors, order[static_cast<std::size_t>(i)].second) << owed << " " << i;
    }
  }
}

}  // namespace
}  // namespace game::testing_support

// What the computer's attack and exploitation clicks do under the combat rules: the posted
// clicks are carried out by the event loop through the phase table, as a person's would be.
// Germany attacks France's hex (20,20) on a patch of open land.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ai/operations/advance.h"
#include "ai/operations/attack_planner.h"
#include "ai/operations/attackers.h"
#include "ai/operations/combat_answers.h"
#include "ai/operations/input.h"
#include "ai/operations/ops_fixture.h"
#include "combat/attack.h"
#include "combat/combat_fixture.h"
#include "combat/combat_hooks.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/teardown.h"
#include "play/install.h"
#include "ui/hooks.h"

namespace game::testing_support {
namespace {

constexpr int tc = 20, tr = 20;  // the attacked hex
constexpr int germany = 5, france = 1;

class attack_input : public combat_test {
 public:
  void SetUp() override {
    combat_test::SetUp();
    saved_ui = ui_hooks;
    install_play_hooks();
    install_combat_hooks();
    clear_event_queue();
    set_war(germany, france);
    at(germany).front_options = {option_offensive, option_offensive, option_offensive};
    phase = 7;
    step = 10;
    phasing_side = 2;
    move_combat_work.combat = new_record<combat_record>(38);
    move_combat_work.combat->col = move_combat_work.combat->row = 255;
    move_combat_work.attack_number = 1;
    for (int c = 15; c <= 25; ++c) {
      for (int r = 15; r <= 25; ++r) open(c, r, germany);
    }
    open(tc, tr, france);
  }
  void TearDown() override {
    clear_event_queue();
    clear_sent_attacks();
    free_all_unit_plans();
    ui_hooks = saved_ui;
    reset_file_hooks();
    combat_test::TearDown();
  }

  static void open(int col, int row, int nation) {
    hex_record& h = hex_map[col][row];
    h.terrain = (h.terrain & ~0xF03Fu) | 0x3Fu | (static_cast<std::uint32_t>(front_west) << 12);
    own(col, row, nation);
  }
  // The neighbour of (col, row) in direction d.
  static std::pair<int, int> next_to(int col, int row, int d) {
    step_hex(col, row, d);
    return {col, row};
  }
  unit_node* german(std::pair<int, int> hex, int factors, int ground_class = class_infantry) {
    return put(hex.first, hex.second, kind_ground, germany, factors, ground_class);
  }
  static combat_record& rec() { return *move_combat_work.combat; }
  // Takes every counter, plan and mark away and opens a fresh combat record, for the next
  // case of a table; the attacked hex is France's again.
  static void next_case() {
    clear_event_queue();
    clear_sent_attacks();
    free_all_unit_plans();
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        free_unit_list(h.units);
        h.units = nullptr;
        h.marks = 0;
      }
    }
    open(tc, tr, france);
    rec() = combat_record{};
    rec().col = rec().row = 255;
  }

  ui_hook_table saved_ui{};
};

// --- The attack on one hex ---

struct attack_case {
  const char* name;
  // Puts the counters down: the units the rules must take as attackers, and those they must
  // leave out.
  std::function<void(attack_input&, std::vector<unit_node*>& attackers, std::vector<unit_node*>& idle)> position;
};

TEST_F(attack_input, EveryPlannedAttackerIsDesignatedThenDone) {
  const attack_case cases[] = {
      {"one attacker on each of two sides",
       [](attack_input& t, auto& attackers, auto&) {
         attackers.push_back(t.german(next_to(tc, tr, 5), 4));
         attackers.push_back(t.german(next_to(tc, tr, 2), 3, class_armor));
       }},
      {"planned units beneath unplanned ones are brought to the top",
       [](attack_input& t, auto& attackers, auto& idle) {
         const auto hex = next_to(tc, tr, 1);
         attackers.push_back(t.german(hex, 2));
         attackers.push_back(t.german(hex, 3, class_armor));
         idle.push_back(t.german(hex, 5));  // on top, no plan
       }},
      {"a unit planned against another hex stays out",
       [](attack_input& t, auto& attackers, auto& idle) {
         attackers.push_back(t.german(next_to(tc, tr, 4), 4));
         unit_node* other = t.german(next_to(tc, tr, 3), 6);
         other->plan = new_attack_plan(tc + 2, tr);
         idle.push_back(other);
       }},
      {"an airborne unit dropped on the hex is taken by the rules, not clicked again",
       [](attack_input& t, auto& attackers, auto&) {
         unit_node* airborne = t.german({tc, tr}, 2, class_airborne);
         airborne->mission = mission_dropped;
         attackers.push_back(airborne);
         t.put(tc, tr, kind_ground, france, 1);  // on top of it
         attackers.push_back(t.german(next_to(tc, tr, 6), 3));
       }},
  };
  for (const attack_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unit_node*> attackers, idle;
    put(tc, tr, kind_ground, france, 2);
    c.position(*this, attackers, idle);
    for (unit_node* u : attackers) u->plan = new_attack_plan(tc, tr);
    screen.refusals.clear();

    EXPECT_EQ(execute_ground_attack(tc, tr), 1);

    EXPECT_EQ(rec().col, tc);
    EXPECT_EQ(rec().row, tr);
    int factors = 0;
    for (const unit_node* u : attackers) {
      EXPECT_EQ(u->selected, 1);
      EXPECT_EQ(u->plan, nullptr);
      factors += u->type_rec->factors;
    }
    for (const unit_node* u : idle) EXPECT_EQ(u->selected, 0);
    EXPECT_EQ(rec().attack_ground, factors);
    EXPECT_TRUE(screen.refusals.empty()) << screen.refusals.front();
    // The attack is resolved by the Done left in the queue.
    EXPECT_EQ(queued_events(), std::vector<std::string>{"key d"});

    next_case();
  }
}

// --- The exploiters at a breakthrough ---

struct exploiter_case {
  const char* name;
  // Puts the counters down; returns the unit that must break through (null: none).
  std::function<unit_node*(attack_input&)> position;
  std::vector<std::string> posted;  // what the answer posts
  bool asks_again;                  // the step is to run again for the next planned unit
  int plans_left;                   // exploitation plans still on the map afterwards
};

TEST_F(attack_input, ABreakthroughMovesOnePlannedArmourUnitPerAnswer) {
  // The attack came from (19,20), direction 5; its attacker has advanced into the empty hex.
  const auto from = next_to(tc, tr, 5);
  const auto behind = next_to(from.first, from.second, 5);
  const auto aside = next_to(from.first, from.second, 3);  // also next to the hex
  const std::string behind_click = "hex " + std::to_string(behind.first) + "," + std::to_string(behind.second);
  const std::string aside_click = "hex " + std::to_string(aside.first) + "," + std::to_string(aside.second);
  const exploiter_case cases[] = {
      {"an armour unit beneath another unit is brought up and clicked",
       [&](attack_input& t) {
         unit_node* armour = t.german(behind, 3, class_armor);
         armour->plan = new_exploitation_plan(tc, tr);
         t.german(behind, 4);
         return armour;
       },
       {behind_click}, false, 0},
      {"two planned armour units: one per answer, the other keeps its plan",
       [&](attack_input& t) {
         unit_node* first = t.german(behind, 3, class_armor);
         first->plan = new_exploitation_plan(tc, tr);
         t.german(aside, 3, class_armor)->plan = new_exploitation_plan(tc, tr);
         return first;
       },
       {behind_click}, false, 1},
      {"a planned unit of another class gives up its plan and asks for the next",
       [&](attack_input& t) {
         t.german(behind, 4)->plan = new_exploitation_plan(tc, tr);
         return static_cast<unit_node*>(nullptr);
       },
       {}, true, 0},
      {"a lone unit facing the enemy stays; the next planned unit goes",
       [&](attack_input& t) {
         const auto front = next_to(behind.first, behind.second, 5);
         t.put(front.first, front.second, kind_ground, france, 2);
         t.german(behind, 3, class_armor)->plan = new_exploitation_plan(tc, tr);
         unit_node* armour = t.german(aside, 3, class_armor);
         armour->plan = new_exploitation_plan(tc, tr);
         return armour;
       },
       {aside_click}, false, 0},
      {"no planned unit: Done", [](attack_input&) { return static_cast<unit_node*>(nullptr); }, {"key d"}, false, 0},
  };
  for (const exploiter_case& c : cases) {
    SCOPED_TRACE(c.name);
    own(tc, tr, germany);
    unit_node* advanced = german({tc, tr}, 4);
    rec().col = tc;
    rec().row = tr;
    rec().resolved = 1;
    rec().breakthrough_stage = 1;
    rec().directions = 1u << (5 - 1);
    unit_node* breaker = c.position(*this);
    ai_step_pending = 0;
    screen.refusals.clear();

    ai_move_exploiter();
    EXPECT_EQ(queued_events(), c.posted);
    EXPECT_EQ(ai_step_pending != 0, c.asks_again);
    ai_step_pending = 0;
    run_posted_events();

    // One planned unit answered per call, its plan gone.
    int plans = 0;
    for (int col = 15; col <= 25; ++col) {
      for (int row = 15; row <= 25; ++row) {
        for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
          const bool in_target = col == tc && row == tr;
          EXPECT_EQ(in_target, u == breaker || u == advanced) << col << "," << row;
          if (plan_kind_of(u) == plan_exploitation) ++plans;
        }
      }
    }
    EXPECT_EQ(plans, c.plans_left);
    EXPECT_TRUE(screen.refusals.empty()) << screen.refusals.front();

    next_case();
  }
}

// --- The advance after combat ---

struct advance_case {
  const char* name;
  bool river;       // a river between the hex and a French unit beyond it
  int exploiters;   // armour units planned to exploit from near the hex
  int advanced;     // units that end in the hex
  bool done;        // the answer ended with Done (else the rules ended the attack, the hex full)
};

TEST_F(attack_input, TheAdvanceFillsTheWantedStackOneClickPerAnswer) {
  ASSERT_EQ(ground_stack_limit(germany, tc, tr), 2);
  const advance_case cases[] = {
      {"no river, no exploiters: the stacking limit", false, 0, 2, false},
      {"three exploiters near the hex leave room for them: one unit", false, 3, 1, true},
      {"a river toward the enemy outweighs the exploiters", true, 3, 2, false},
  };
  for (const advance_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The defender is gone; three attackers stand south and west of the hex, each beside a
    // unit that stays.
    for (int d : {3, 4, 5}) {
      german(next_to(tc, tr, d), 3);
      german(next_to(tc, tr, d), 3)->selected = 1;
    }
    const auto near = next_to(next_to(tc, tr, 5).first, tr, 5);
    for (int i = 0; i < c.exploiters; ++i) german(near, 2, class_armor)->plan = new_exploitation_plan(tc, tr);
    if (c.river) {
      hex_map[tc][tr].terrain |= 1u << 16;  // direction 1
      const auto beyond = next_to(tc, tr, 1);
      open(beyond.first, beyond.second, france);
      put(beyond.first, beyond.second, kind_ground, france, 2);
    }
    rec().col = tc;
    rec().row = tr;
    rec().resolved = 1;
    rec().directions = (1u << 2) | (1u << 3) | (1u << 4);
    target_held_ground = 1;
    bridgehead_attack = 0;
    screen.refusals.clear();

    // As the combat answer asks it: while the attack stands resolved, one call per answer.
    bool done = false;
    for (int call = 0; call < 8 && rec().resolved != 0 && !done; ++call) {
      ai_advance_after_combat();
      const std::vector<std::string> posted = queued_events();
      ASSERT_EQ(posted.size(), 1u) << "call " << call;
      done = posted.front() == "key d";
      if (!done) run_posted_events();
    }
    EXPECT_EQ(done, c.done);
    EXPECT_EQ(stack_size(tc, tr), c.advanced);
    EXPECT_TRUE(screen.refusals.empty()) << screen.refusals.front();

    hex_map[tc][tr].terrain &= ~(1u << 16);
    open(next_to(tc, tr, 1).first, next_to(tc, tr, 1).second, germany);
    target_held_ground = 0;
    next_case();
  }
}

}  // namespace
}  // namespace game::testing_support

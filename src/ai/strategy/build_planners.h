// The computer's build planners: force-pool counters marked for goals within the side's
// budgets, caps and allowances, and every goal's posture. Nothing is bought here; the placer
// (ai/strategy/build_placement.h) posts the purchases.
#pragma once

#include <array>
#include <cstdint>

#include "ai/strategy/build_placement.h"
#include "ai/strategy/force_levels.h"
#include "data/records.h"

namespace game {

// How many factors a purchase step asks for, from its payer's planned spending S and budget
// B: the step runs while S + guard <= B (or < B when strict) and asks for `first` when
// S + first_need <= B, else `second` when S + second_need <= B, else `last`.
struct build_size_rule {
  int guard = 0;
  bool strict = false;
  int first = 0;
  int first_need = 0;
  int second = 0;
  int second_need = 0;
  int last = 1;
};
// A fixed size k while S + g <= B, or while S + g < B.
constexpr build_size_rule build_fixed(int k, int g) { return {g, false, 0, 0, 0, 0, k}; }
constexpr build_size_rule build_fixed_lt(int k, int g) { return {g, true, 0, 0, 0, 0, k}; }
constexpr build_size_rule build_3_2_1{0, true, 3, 3, 2, 2, 1};
constexpr build_size_rule build_3_1{0, true, 3, 3, 0, 0, 1};
constexpr build_size_rule build_2_1{0, true, 2, 2, 0, 0, 1};
constexpr build_size_rule build_4_3{6, false, 4, 8, 0, 0, 3};
constexpr build_size_rule build_4_2{4, false, 4, 8, 0, 0, 2};
constexpr build_size_rule build_5_4{8, false, 5, 10, 0, 0, 4};
constexpr build_size_rule build_1 = build_fixed_lt(1, 0);

enum class build_tally { infantry, armor, air, naval, airborne, replacement };
enum class build_allowance { none, air, naval };

// One purchase step: the class marked (5 a nine-factor fleet), its size rule, the cost per
// factor, the goal tally it adds to and the allowance it uses up.
struct build_purchase {
  int cls = 1;
  build_size_rule rule{};
  int cost = 1;
  build_tally into = build_tally::infantry;
  build_allowance uses = build_allowance::none;
};

// The accounts of one plan: budgets B and planned spending S of the majors 1..6, and the air
// and naval allowances left per nation. The cap is the side's `ai_spending_limit` itself.
struct build_accounts {
  int side = 1;
  std::array<std::int32_t, 7> budget{};
  std::array<std::int32_t, 7> planned{};
  std::array<std::int32_t, nation_count> air{};
  std::array<std::int32_t, nation_count> naval{};

  // Budgets from the spendable BRPs (0 for a conquered major), S = 0, the allowances copied.
  void take_accounts();
  // The Free French pay with Britain; the Axis minors and Vichy France with Germany.
  int payer(int nation) const;
  // Marks pool counters of the nation for the goal while the step's sum (when given) is
  // below its target, the payer's cap is above 0, the size rule's guard holds and the
  // allowance lasts; each counter charges S and the cap and adds to the goal's tally.
  // Returns the factors marked.
  int buy(int nation, int goal, const build_purchase& p, int* sum = nullptr, int target = 0);
};

// Plans the Axis builds of the player turn.
void plan_axis_builds();
// Plans the Allied builds of the player turn.
void plan_allied_builds();
// The body of each plan: commitments, purchases, postures and the stray count.
void run_allied_build_passes(const enemy_forces& enemy, const force_levels& levels);
void run_axis_build_passes(const enemy_forces& enemy, const force_levels& levels);
// While Germany and Italy are allied and neither is conquered, Italian air counters on the
// map are controlled by Italy in North Africa and by Germany elsewhere.
void set_italian_air_control();

}  // namespace game

// Definitions of the computer opponent's strategy globals.
#include "ai/strategy/state.h"

namespace game {

// Holds the strategy globals that the planning code shares, and the reset that clears the part
// belonging to one game. constinit makes their starting values compile-time constants, so start-up
// code in other files can use them in any order.
constinit std::int32_t allied_goal_count = 0;
constinit std::int32_t axis_goal_count = 0;
constinit std::int32_t ai_front_options[nation_count][3]{};
constinit std::array<dow_entry, dow_plan_size> allied_dow_plan{};
constinit std::array<dow_entry, dow_plan_size> axis_dow_plan{};

constinit std::array<ai_goal, nation_count> allied_goals{};
constinit std::array<ai_goal, nation_count> axis_goals{};
constinit std::array<std::uint8_t, mops_capacity> mops_cols{}, mops_rows{};
constinit std::array<std::uint8_t, aops_capacity> aops_cols{}, aops_rows{};
constinit std::array<std::uint8_t, iops_capacity> iops_cols{}, iops_rows{};
constinit std::array<std::uint8_t, sea_front_capacity> sea_front_cols{}, sea_front_rows{};
constinit char area_names[nation_count][25]{};

// The hex lists and area names are left alone. A value-initialised goal has rank 0, which means
// not listed, so the zero counts and the cleared tables agree.
void reset_strategy_state() {
  allied_goal_count = 0;
  axis_goal_count = 0;
  for (auto& options : ai_front_options) {
    for (std::int32_t& option : options) option = 0;
  }
  allied_dow_plan = {};
  axis_dow_plan = {};
  allied_goals = {};
  axis_goals = {};
}

}  // namespace game

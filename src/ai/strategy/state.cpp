// Definitions of the computer opponent's strategy globals.
#include "ai/strategy/state.h"

namespace game {

constinit std::int32_t allied_goal_count = 0;
constinit std::int32_t axis_goal_count = 0;
constinit std::int32_t ai_front_options[nation_count][3]{};
constinit std::array<dow_entry, dow_plan_size> allied_dow_plan{};
constinit std::array<dow_entry, dow_plan_size> axis_dow_plan{};

constinit std::array<ai_goal, nation_count> allied_goals{};
constinit std::array<ai_goal, nation_count> axis_goals{};
constinit char area_names[nation_count][25]{};

}  // namespace game

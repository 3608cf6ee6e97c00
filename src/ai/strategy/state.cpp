// Definitions of the computer opponent's strategy globals.
#include "ai/strategy/state.h"

namespace game {

constinit std::array<ai_goal, nation_count> allied_goals{};
constinit std::array<ai_goal, nation_count> axis_goals{};
constinit std::array<std::uint8_t, mops_capacity> mops_cols{}, mops_rows{};
constinit std::array<std::uint8_t, aops_capacity> aops_cols{}, aops_rows{};
constinit std::array<std::uint8_t, iops_capacity> iops_cols{}, iops_rows{};
constinit std::array<std::uint8_t, sea_front_capacity> sea_front_cols{}, sea_front_rows{};
constinit char area_names[nation_count][25]{};

}  // namespace game

// Definitions of the computer opponent's strategy globals.
#include "ai/strategy/state.h"

namespace game {

constinit std::array<ai_goal, nation_count> allied_goals{};
constinit std::array<ai_goal, nation_count> axis_goals{};

}  // namespace game

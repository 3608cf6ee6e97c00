// Definitions of the movement and combat's globals.
#include "combat/state.h"

namespace game {

constinit std::int32_t no_fleet_to_move = 0;
std::uint8_t attrition_fronts_now = 0;
std::int32_t attrition_all_now = 0;
std::int32_t airdrop_fleet_col = 255;
std::int32_t airdrop_fleet_row = 255;
std::int32_t ai_mission_mode = 0;

}  // namespace game

// Global state of the movement and combat: one line of comment per global.
#pragma once

#include <cstdint>

namespace game {

// The acting side has no fleet at all: the fleet and interception steps end without a question.
extern std::int32_t no_fleet_to_move;
extern std::uint8_t attrition_fronts_now;  // attrition entries resolved in step 19 (kept over the missions)
extern std::int32_t attrition_all_now;     // every attrition entry was resolved in step 19
extern std::int32_t airdrop_fleet_col;     // the 9-factor fleet's hex that a step-2 drop negates
extern std::int32_t airdrop_fleet_row;
extern std::int32_t ai_mission_mode;       // the mission the computer wants for its next step-1 unit (0 none)

}  // namespace game

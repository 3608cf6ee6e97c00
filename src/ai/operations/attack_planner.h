// The computer's attack planner: the area passes that choose the hexes to attack, and the
// execution of the planned attacks, drops and air missions by posted clicks.
#pragma once

#include <cstdint>

namespace game {

extern std::int32_t key_hex_pass;        // 1 while the key-hex pass of an area runs
extern std::int32_t island_pass;         // 1 while the island and beach pass runs
extern std::int32_t attack_resume_rank;  // where the combat steps' walk of the areas resumes

// Plans the attacks of the phasing side and designates them.
void ai_plan_attacks();
// Posts the airborne drops the plans hold.
void ai_execute_airborne_orders();

}  // namespace game

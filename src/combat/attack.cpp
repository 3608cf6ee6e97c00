// Attacks of normal and exploitation combat.
#include "combat/attack.h"

namespace game {

constinit std::uint8_t target_held_ground = 0;

void click_combat(int, int, int, int) { }

void do_combat_resolution() { }

void end_exploit_combat() { }

}  // namespace game

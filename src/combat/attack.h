// Attacks of normal and exploitation combat: the hex attacked, its attackers, the Done that
// resolves them, the exchange paid by clicks, the advance, bridgeheads and breakthroughs.
#pragma once

#include <cstdint>

namespace game {

// Whether the attacked hex held ground units of a nation at war with the attacking nation,
// set just before resolution.
extern std::uint8_t target_held_ground;

// Hex click of steps 10 and 18.
void click_combat(int kind, int col, int row, int button);
// Done of step 10.
void do_combat_resolution();
// Done of step 18.
void end_exploit_combat();

}  // namespace game

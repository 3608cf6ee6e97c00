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

// After an attack: units of the phasing side in the hex take it (and may place a bridgehead).
void secure_attacked_hex(int col, int row);
// 1 and the first hex, in map order, with a unit at war with its controller that dropped,
// landed or stands where an invasion fleet with cargo ends; else 0 with (255, 255).
int find_unit_stacked_with_enemy(int& col, int& row);
// 1 when no selected ground unit stands in the hex.
int no_attacker_in_hex(int col, int row);
// The controlling nation of the first selected ground unit on the map (0 none).
int attacking_nation();
// 1 when the rule for French units after the fall of Paris refuses the attack.
int check_paris_rule();
// 1 when an armour unit could move into the hex after a win.
int breakthrough_possible(int col, int row);
// The landed invaders of the hex go back to the hexes they came from.
void return_invaders(int col, int row);

}  // namespace game

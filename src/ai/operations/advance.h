// The computer's advance after combat into the hex its attack has emptied: how many ground
// units it wants there, and one click on a neighbour (or Done) per call.
#pragma once

namespace game {

// The hex of the current attack: the combat record's target, or in the attrition steps the
// first marked hex. 0 when there is none.
int current_attack_hex(int& col, int& row);
// One step of the advance: a click on the first neighbour that offers a unit, else Done.
void ai_advance_after_combat();
// The ground units wanted in the hex: the stacking limit in exploitation combat, else 2 more
// than the limit (5 across a river from enemy ground units) less the exploiters planned
// nearby, at least 1 and at most the limit.
int wanted_advance_stack(int nation, int col, int row);
// Units with an exploitation plan against the hex in the 5 x 5 block around it.
int count_exploiters_near(int col, int row);
// The controlling nation of the first selected unit in the six neighbours, 0 if none.
int nation_of_selected_neighbour(int col, int row);
// 1 when the top unit of the hex may advance into the hex of the current attack.
int unit_may_advance_from(int col, int row);

// Forgets the units tried in the last advance (a new game).
void reset_advance_tries();

}  // namespace game

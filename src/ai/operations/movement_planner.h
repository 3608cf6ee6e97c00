// The computer's ground and air movement: for each ranked goal area of the phasing side, an
// ordered list of filling steps per major power, bounded by the units it committed there.
#pragma once

namespace game {

// Plans and posts the ground and air moves of the phasing side (or of the minor whose
// sub-turn it is).
void ai_plan_movement();
// 0 leave the area alone, 1 offensive, 2 defensive.
int ai_classify_area(int area, int side);
// The area drivers.
void ai_move_offensive(int area, int side);
void ai_move_defensive(int area, int side);
void ai_move_defensive_alt(int area, int side);
// The movement of a minor country in its own sub-turn.
void ai_move_minor(int nation);

}  // namespace game

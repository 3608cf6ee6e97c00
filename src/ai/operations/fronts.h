// The fronts of a nation as the computer's sea and naval planning reads them.
#pragma once

namespace game {

// Front bits 1 West, 2 East, 4 Mediterranean of a nation (France 5 once France and Vichy
// France are both conquered); 0 for a nation without a front of its own.
int get_nation_fronts(int nation);
// 1 for the nations whose East front is the Baltic (East water without the passage bit).
int uses_east_line_a(int nation);
// 1 for the nations whose East front is the Black Sea (East water with the passage bit).
int uses_east_line_b(int nation);

}  // namespace game

namespace game {

// 1 when a land or crossing neighbour of the hex holds a ground counter (not Polish) of a
// major or minor aligned with the non-phasing side, in a hex not controlled by the Soviet
// Union unless the Soviet Union may already declare war.
int in_contact_with_enemy_major(int col, int row);

}  // namespace game

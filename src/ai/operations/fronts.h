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

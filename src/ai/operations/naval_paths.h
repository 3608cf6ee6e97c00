// Naval path moves: a sea path for a fleet from the end of its current move to a far hex,
// posted as one hex click per step so that the fleet-movement handler applies every rule.
#pragma once

namespace game {

// 1 when a path from (col, row) to (col2, row2) was found and its clicks were posted.
int post_naval_path_clicks(int nation, int col, int row, int col2, int row2);
// The depth-first sea path search (start included in the arrays): 1 and the path, else 0.
int find_naval_path(int nation, int col, int row, int col2, int row2, int* cols, int* rows, int& count, int reverse);
// 1 if a fleet in (col, row) that entered it in direction prev_dir (0: it has not moved)
// may leave it in direction dir on its way to (col2, row2).
int naval_step_allowed(int col, int row, int dir, int prev_dir, int col2, int row2, int nation);

}  // namespace game

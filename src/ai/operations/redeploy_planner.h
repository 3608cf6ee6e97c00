// The computer's strategic redeployments: counters moved toward the areas of the side's
// ranked goal list, best first, through the two clicks of the SR step (a click on the
// counter's hex, then one on the destination), each carried out by the event loop.
#pragma once

#include <array>
#include <cstdint>

#include "data/records.h"

namespace game {

// 1 during the first pass over the areas.
extern std::int32_t sr_first_pass;
// The map column from which the counter search resumes (reset before each class).
extern std::int32_t sr_scan_col;
// The resumable positions of the five destination scans, for routes 0 and 1 (reset before
// each class), so that successive counters fill an area's list in order.
extern std::array<std::array<std::int32_t, 2>, 5> sr_list_cursors;

// Plans and posts the strategic redeployments of the phasing side.
void ai_plan_redeployment();
// The Allied redeployments out of the US Box (from turn 12): until six counters have left it
// or a move fails.
void ai_allied_redeploy_late();

// 1 when the side ranks the area and a major that may act there has SRs left.
int sr_area_has_movers(int area, int side);
// The redeployments of the side's majors toward the area, class by class.
void ai_sr_area(int area, int side);
// 1 when neither the hex nor its neighbours touch an enemy, and no hostile hex lies within two
// steps (goal: the area the counters there serve).
int hex_safe_for_sr(int col, int row, int nation, int goal);
// The next counter of the class that may redeploy for the area, taken (plan freed, marked
// done, brought to the top of its stack); null when none.
unit_node* find_sr_unit(int nation, int unit_class, int area, int side, int& col, int& row);
// The destination of the counter at (col, row) on the candidate list: 1 and the hex, else 0.
int choose_sr_destination(int col, int row, const std::int32_t* cols, const std::int32_t* rows, int count,
                          int nation, int area, int side, int mode, int unit_class, int factors, int nationality,
                          int route, int& to_col, int& to_row);
// Posts the two clicks of a redeployment by land or air (nothing for no move or a fleet).
void post_sr_move(int col, int row, int to_col, int to_row, int unit_class);

}  // namespace game

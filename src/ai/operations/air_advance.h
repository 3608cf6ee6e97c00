// The computer's air advance: the last step of each area of the movement planner rebases the
// air units a major committed to the area onto the area's candidate list.
#pragma once

#include <cstdint>

namespace game {

// Rebases (or marks done) every unmoved air unit of the nation committed to the area.
void advance_air(int area, int nation, const std::int32_t* cols, const std::int32_t* rows, int count,
                 int defensive);
// Rebases the air unit on top of (col, row) onto a list hex, or marks it done where it stands.
void advance_air_unit(int col, int row, int nation, const std::int32_t* cols, const std::int32_t* rows,
                      int count, int area, int defensive);
// May replace the chosen base by a hex within 8 of it that is nearer the area and safer.
void refine_air_base(int nation, int& col, int& row, int area, int unit_col, int unit_row);

}  // namespace game

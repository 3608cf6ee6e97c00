// The Murmansk movement that opens every movement phase of a major side: forced departures
// from the box when Germany has lost (18, 2), the Allies' ASW and the Axis's submarines
// moved between the pools and the box, and German naval and air units moved between
// Norway and the box.
#pragma once

namespace game {

// Step (6, 0): ends in fleet movement or in the step (6, 8).
void do_murmansk_movement();
// Done of (6, 8).
void start_fleet_move();
// Map click of (6, 8): a unit into or out of the box.
void click_place_from_murmansk(int kind, int col, int row, int button);
// Map clicks of the nested phases in which German naval (246) and air (247) units leave.
void click_murmansk_naval(int kind, int col, int row, int button);
void click_murmansk_air(int kind, int col, int row, int button);
// Brings a unit of the kind to the top of the hex's stack (the caller knows one is there),
// selects it and shows the hex.
void select_box_unit(int col, int row, int kind);
// 1 when an air unit stands in the hex.
int hex_has_air_unit(int col, int row);

}  // namespace game

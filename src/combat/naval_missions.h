// Naval missions of step 1: sea transport and invasion, the delivery of their cargo after
// the interception steps, and the fleets sent home after an invasion.
#pragma once

namespace game {

// Hex click for naval units in step 1: the fleet and its mission.
void click_naval_mission(int col, int row);
// Closes the designation at Done: 1 when it used the Done up.
int finish_naval_mission();
// After the interception steps: step 8's prompt, or the delivery and the moves of step 3.
void start_transport_moves();
// Mission 245 (transported, waiting) cleared on every unit.
void clear_waiting_transported();
// The fleets of the invasions ending in the hex (in every hex) go home.
void return_invasion_fleets(int col, int row);
void return_all_invasion_fleets();
// In the defensive and counter-interception steps a naval unit goes to the interception.
void click_mission_interception(int col, int row);

}  // namespace game

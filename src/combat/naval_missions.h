// Naval missions of step 1: sea transport and invasion, the delivery of their cargo after
// the interception steps, the loss of cargo when a convoy is hit, and the fleets sent home
// after an invasion.
#pragma once

namespace game {

struct fleet_move_record;
struct unit_node;

// Hex click for naval units in step 1: the fleet and its mission, the destination, the
// fleets that join, and the units that board.
void click_naval_mission(int col, int row);
// The mission's first fleet has reached its destination: other fleets of the embarkation
// port may join, or boarding begins (for an invasion without units to board, the mission
// closes).
void mission_fleet_arrived();
// Closes the designation at Done: 1 when it used the Done up.
int finish_naval_mission();
// After the interception steps: step 8's prompt, or the delivery and the moves of step 3.
void start_transport_moves();
// The transports' cargo into their ports (mission 4), and the invaders onto their beaches.
void land_fleet_cargo(int mission);
void deliver_sea_transport();
void land_invaders(int col, int row);
// Invasion queries of the attacked hex, and the fleets of the invasions ending there (or
// everywhere) sent home.
int invasion_fleet_in_hex(int col, int row);
int invasion_cargo_in_hex(int col, int row);
int invasion_bombardment(int col, int row);
void return_invasion_fleets(int col, int row);
void return_all_invasion_fleets();
// Mission 245 (transported, waiting) cleared on every unit.
void clear_waiting_transported();
// The fleet move of the key (null none).
fleet_move_record* find_fleet_move(int key);
// Puts cargo above the mission floor back on the start hex until the factors are back: the
// factors still missing.
int unload_cargo(fleet_move_record* record, int mission_floor, int factors);
// The cargo lost with the convoy's fleets (the survivors in the list); fatal 46 without a
// record for the key.
void apply_cargo_losses(int key, unit_node* fleets);
// Abandons a sea transport: cargo and fleets go back where they came from.
void abort_sea_transport(fleet_move_record* record);
// Asks whether to abandon the transport and does so on Yes: 1 when it was abandoned.
int ask_abort_transport(fleet_move_record* record);
// In the defensive and counter-interception steps a naval unit goes to the interception.
void click_mission_interception(int col, int row);

}  // namespace game

// The computer's supply runs and BRP grants.
#pragma once

#include <cstdint>

namespace game {

struct unit_node;

// The nation whose units the current fleet supply run may not serve (1 France, 0 none).
extern std::int32_t fleet_supply_barred_nation;
// 0 no rule; 4 Soviet fleets and units excluded; 70 only Soviet fleets and units.
extern std::int32_t fleet_supply_soviet_rule;

// The fleet supply runs of the phasing side; ends the step.
void ai_fleet_supply();
void set_fleet_supply_rules(int nation);
// The first unsupplied unit of the hex (minor allies aside) brought to the top: 1.
int select_unsupplied_unit(int col, int row);
// The first unsupplied unit the current run may serve brought to the top: 1.
int select_fleet_suppliable_unit(int col, int row);
int unit_usable_for_fleet_supply(int nationality);
int fleet_usable_for_supply(int nationality);
// The port from which the top unit of the hex may be supplied by sea: 1 and its hex.
int find_supply_port(int col, int row, int* port_col, int* port_row);
// A selected fleet able to carry supply to the port, brought to the top; null none.
unit_node* find_supply_fleet(int port_col, int port_row, int* fleet_col, int* fleet_row, int nation);

// The first Africa supply step; ends it.
void ai_supply_africa();
// The unit of highest build cost within the budget, brought to the top: its factors, 0 none.
int pick_africa_supply_unit(int* col, int* row, int budget);
// The second Africa supply step; ends it.
void ai_africa_supply_done();

// Posts the BRP grants of the phasing side.
void ai_brp_grants();
void ai_grant_us_to_ussr();
int open_persian_route(int donor);
int us_grant_amount(int nation);
int select_escort_fleet(int col, int row);
void ai_grant_italy_to_germany();

// Forgets the units tried and the rules of the last supply run (a new game).
void reset_supply_runs();

}  // namespace game

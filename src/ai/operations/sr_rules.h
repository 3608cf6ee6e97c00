// The computer's own test of a strategic-redeployment destination, stricter than the rules of
// the SR step so that it spends no SRs on moves they would refuse or its plans do not want,
// and the hex tests it shares with the redeployment planner.
#pragma once

namespace game {

// Routes of sr_destination_ok.
constexpr int sr_route_land = 0;  // an overland path (or an air hop of at most 8 hexes)
constexpr int sr_route_sea = 1;   // a sea route with an escort fleet
constexpr int sr_route_none = 2;  // no route test

// Search modes of the planner.
constexpr int sr_mode_air = 1;
constexpr int sr_mode_replacements = 2;
constexpr int sr_mode_airborne = 3;
constexpr int sr_mode_ground = 4;

// 1 if the counter (controlled by `nation`, of `nationality` and `factors`, of the computer's
// class 0 air .. 5 fleet, committed to `area`; `side` the nation's alignment) may be
// redeployed from (from_col, from_row) to (col, row). Clears the prompt line. It changes
// nothing: a lent Italian air counter that only Italy may take to North Africa is judged as
// Italy's, and handed back by apply_africa_hand_back when its move is posted.
int sr_destination_ok(int col, int row, int from_col, int from_row, int nation, int area, int side, int mode,
                      int unit_class, int factors, int nationality, int empty_only, int route);
// 1 when the counter on top of the start hex, lent by Italy to Germany, must go back to
// Italian control for its move to the destination (Germany's North Africa limit) and Italy
// has SRs left.
int africa_hand_back_due(int from_col, int from_row, int col, int row);
// Hands that counter back to Italy when africa_hand_back_due; 1 when it did.
int apply_africa_hand_back(int from_col, int from_row, int col, int row);

// 1 if the phasing side's naval factors in the hex are three times the factors and the hex
// lies on the water front of the area's nation.
int port_can_escort(int col, int row, int area, int factors);
// 1 when the other side could land in or drop on the hex.
int sr_threatened_hex(int col, int row);
// 1 for a hex on the line facing the enemy of the area.
int sr_front_hex(int col, int row, int nation, int area);
// 1 for a hex one step behind that line.
int sr_second_line_hex(int col, int row, int nation, int area);
// 1 when an island or beach hex of the area is not controlled by the side.
int area_has_enemy_island_hex(int area, int side);

}  // namespace game

// Diplomacy, minor activation and conquest: minors joining a side, alliances, the conquest
// of a country and the hand-over of its hexes, the end-of-combat pass over captured capitals
// and key hexes, the Italian surrender and its seized fleet, the Soviet surrender.
#pragma once

namespace game {

// The minor becomes a minor ally of the major (status 4) or the major intervenes (status 3).
void activate_minor_ally(int minor, int major);
// a and b become allies; alliances and wars spread along theirs.
void join_alliance(int a, int b);
// Associated minors whose territory a major of their side has entered join it.
void activate_associated_minors();

// The conquest of country c by a; how is the Soviet surrender result for the USSR, else 0.
void conquer_country(int country, int conqueror, int how);
// Hands the country to the nation that took it.
void give_country(int country, int taker);
// Hex control after a conquest, with the conqueror's corridor claims.
void transfer_country_control(int country, int conqueror);
// The hexes the country still controls that hold counters go to the top counter's nation.
void reset_country_control(int country);
// The controlling nation of the hex's first counter that is not a bridgehead; 42 none.
int top_controller(int col, int row);
// A conquered minor's capital changed holder: the protector and the recapture state.
void update_minor_recapture_state(int minor, int taker);

// The end of every combat phase: surrenders, captured capitals, key hexes, recaptures.
void check_conquests();
// 1 when Italy must surrender now.
int italy_must_surrender();
// Italy's hexes, dependants and protected minors pass to Germany.
void seize_italian_holdings();
// Italian naval factors on the map in the sea of water-front bit w (0 without a German port
// there).
int italian_sea_factors(int water_front);
// The Axis player may place seized Italian naval factors (nested phase 104).
void offer_fleet_seizure();
// Hex click of phase 104: one seized fleet into a German-controlled port.
void click_place_seized_fleet(int kind, int col, int row, int button);
// The twelve countries taken by holding their key hexes, then Britain's penalties.
void check_colony_conquests();
// The Soviet surrender once the USSR can no longer hold out.
void check_soviet_conquest();
// The first USSR-controlled hex on the map's east edge (col 49, then 50): 1 and the hex.
int find_east_urals_hex(int& col, int& row);

}  // namespace game

// The computer's strategic redeployments by sea: an embarkation port with an escort fleet and
// a port of arrival from which the destination is reached, directly or through the transit
// port (4,26), found by plain map scans (columns outer, the first port in scan order wins),
// and the posting of the clicks and answers the redeployment rules expect.
#pragma once

namespace game {

// The transit port of the routes that change sea.
constexpr int transit_col = 4;
constexpr int transit_row = 26;

// 1 if the port may serve a sea redeployment of the nation for the area on the side (a
// counter of that nationality).
int sea_sr_port_ok(int col, int row, int nation, int area, int side, int nationality);
// 1 if a sea leg between the two hexes is allowed.
int sea_sr_leg_ok(int nation, int col, int row, int col2, int row2);
// The first port in map order from which the destination is reached overland and to which a
// leg from the embarkation port is allowed.
int find_debark_port(int embark_col, int embark_row, int nation, int& debark_col, int& debark_row, int to_col,
                     int to_row, int area, int side, int nationality);
// The first embarkation port (escort fleet, reached overland from the start) with a port of
// arrival for the destination.
int find_sea_route(int col, int row, int to_col, int to_row, int nation, int& embark_col, int& embark_row,
                   int& debark_col, int& debark_row, int area, int side, int nationality);
// The same through the transit port: the embarkation port, then the port of arrival past the
// transit port.
int find_transit_route(int col, int row, int to_col, int to_row, int nation, int& embark_col, int& embark_row,
                       int& transit_c, int& transit_r, int& debark_col, int& debark_row, int area, int side,
                       int nationality);
// Posts the sea redeployment of the counter on top of the start hex and carries it out: 1
// when a route was found and posted, 0 when none (nothing posted).
int ai_sr_by_sea(int col, int row, int nation, int to_col, int to_row, int area, int mode, int unit_class,
                 int factors, int nationality);

// While one is open, the scans keep what does not depend on the destination (the start's
// embarkation ports, the ports that may serve, the overland tests already made) until
// forget_sea_routes; outside one every search starts afresh.
class sea_route_cache_scope {
 public:
  sea_route_cache_scope();
  ~sea_route_cache_scope();
  sea_route_cache_scope(const sea_route_cache_scope&) = delete;
  sea_route_cache_scope& operator=(const sea_route_cache_scope&) = delete;
};
// Drops what the open scope keeps (after every posted move: the map has changed).
void forget_sea_routes();

// Empties the sea-route cache and closes any open scope (a new game).
void reset_sea_routes();

}  // namespace game

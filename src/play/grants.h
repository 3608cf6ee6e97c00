// BRP grants between the majors of a side, lend-lease and the Murmansk convoy to the
// U.S.S.R., the route tests they depend on, and the BRPs held at Leningrad and Moscow.
#pragma once

namespace game {

// Step (8, 2): the grant step of the phasing side; ends at once with one nation or none.
void start_grant_step();
// A click in the panel: granter, recipient, method and amount.
void click_brp_grant(int x, int y);
// A map click: the fleets that carry or escort the grant in hand.
void click_grant_fleet(int kind, int col, int row, int button);
// Done: charges a convoy grant, asks about a grant in hand, or ends the step.
void end_grant_step();
// Sails this step's convoy against the Murmansk box.
void resolve_murmansk_convoy();
// The flag panels of the nations taking part.
void draw_grant_list();

// Route tests.
int overland_route_open();
int persian_route_open();
int lacks_fleet_in_country(int nation);
int allied_med_link(int col, int row);
int convoy_route_open(int col, int row);

// Lend-lease under way: delivered through the Persian route, frozen while it is cut, or
// recalled by the granters.
void deliver_lend_lease();
void close_delivered_grants();
void recall_grants();
// The year's grant totals (with all nonzero also who granted to whom).
void reset_grant_records(int all);
// BRPs held at Leningrad and Moscow pass to the city's new controller.
void capture_russian_brps();

// Small tests.
int grant_bit(int nation);
int grant_eligible(int nation);
int convoy_column(double ratio);

}  // namespace game

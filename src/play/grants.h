// BRP grants, lend-lease and the Murmansk route.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// Begins the BRP grants.
void start_grant_step();
// Done of the grants.
void end_grant_step();
// Hex click of the grants.
void click_grant_fleet(int, int, int, int);

// Lend-lease BRPs bound for a captured Soviet city change hands.
void capture_russian_brps();
}  // namespace game

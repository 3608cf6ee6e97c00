// Land combat on the results table: the terrain multiplier, the odds, the roll and its
// result, the further rolls, and the eliminations they cause.
#pragma once

#include <array>
#include <cstdint>

namespace game {

// Results of the table.
enum crt_result : std::uint8_t {
  crt_attacker_eliminated = 1,
  crt_defender_eliminated = 2,
  crt_exchange = 3,
  crt_reversed_odds = 4,   // the other side rolls again at reversed odds
  crt_again_column3 = 5,   // rolls again on column 3 (and so on)
  crt_again_column2 = 6,
  crt_again_column1 = 7,
};
constexpr int no_roll_column = 8;  // below 1:4 (or no defence): no die is rolled

// The table by die 1..6 (row die-1) and odds column 0..7.
extern const std::array<std::array<std::uint8_t, 8>, 6> combat_results;

// The terrain multiplier of the hex against attackers from the masked directions (bit d-1
// for direction d); sets bridgehead_attack when the attack crosses every side or lands.
int defense_multiplier(int col, int row, int directions);
// 1 when every masked side of the hex is a river or crossing side (1 for an empty mask).
int all_sides_crossable(int col, int row, int directions);
// The odds column 0..8 of attack strength / defence strength.
int odds_column(float ratio);
// One die on a column 0..7.
int roll_crt(int column);
// Combat factors of the Finnish ground units of the hex.
int finnish_ground_factors(int col, int row);
// Combat factors of the airborne units dropped into the hex this turn (0 for a bad hex).
int dropped_airborne_factors(int col, int row);
// Resolves the attack of the combat record: 1 when the defender was eliminated.
int resolve_land_attack();
// The eliminations of a result.
void eliminate_defenders(int col, int row);
void eliminate_attackers(int col, int row);
void eliminate_hex_units(int col, int row);
// Deselects the attackers of the attack on the hex; with mark_used they have acted.
void release_attackers(int col, int row, int mark_used);
// One of the four explosion samples.
void play_explosion();
// The odds box: the totals and column the resolution would use; false without an attack.
bool combat_odds(int& attack, int& defence, int& column);

}  // namespace game

// Sea-zone totals of the naval factors afloat.
#include "ai/operations/sea_zones.h"

#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"

namespace game {

// Keeps the totals of naval factors by side and sea class in one flat table. A recount sets a
// side's four entries to 0 and then adds up the map hex by hex. add_hex_sea_zone_factors only
// adds, so a second call for the same hex without a clear counts its fleets twice. A side other
// than 1 or 2 is ignored.
constinit std::array<std::int32_t, 8> sea_zone_factors{};

namespace {

bool side_valid(int side) { return side == 1 || side == 2; }

std::int32_t& entry(int side, int sea_class) {
  // Side 2 with sea_class_west gives 4 * 1 + 2 = 6. Callers check the side first, as side 0 would
  // index below the table.
  return sea_zone_factors[static_cast<std::size_t>(4 * (side - 1) + sea_class)];
}

// An Italian fleet counts for the Axis only while Italy is allied with Germany, a Soviet one
// for the Allies only once the Soviet Union may declare war.
bool fleet_counts(const unit_node& unit, int side) {
  if (get_side(unit.nationality) != side) return false;
  if (unit.nationality == 6) return (nation_table[6].relations[5] & 0x0F) == 2;
  if (unit.nationality == 4) return ussr_may_declare != 0;
  return true;
}

}  // namespace

void clear_sea_zone_factors(int side) {
  if (!side_valid(side)) return;
  for (int k = 0; k < 4; ++k) entry(side, k) = 0;
}

void add_hex_sea_zone_factors(int side, int col, int row) {
  if (!side_valid(side) || col < 0 || col >= map_cols || row < 0 || row >= map_rows) return;
  const hex_record& hex = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
  const int fronts = water_fronts(hex);
  if (fronts == 0) return;
  for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
    if (u->kind != kind_naval || u->type_rec == nullptr || !fleet_counts(*u, side)) continue;
    const int factors = u->type_rec->factors;
    // A fleet counts in full for each front of its hex; only the two east classes exclude each
    // other.
    if ((fronts & front_east) != 0) {
      entry(side, (fronts & front_extra) != 0 ? sea_class_east_passage : sea_class_east) += factors;
    }
    if ((fronts & front_west) != 0) entry(side, sea_class_west) += factors;
    if ((fronts & front_med) != 0) entry(side, sea_class_mediterranean) += factors;
  }
}

void count_side_sea_zone_factors(int side) {
  if (!side_valid(side)) return;
  clear_sea_zone_factors(side);
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) add_hex_sea_zone_factors(side, col, row);
  }
}

void count_sea_zone_factors() {
  count_side_sea_zone_factors(1);
  count_side_sea_zone_factors(2);
}

}  // namespace game

// Counts of the counters in a hex and the fixed British replacement hexes.
#include "ai/operations/hex_counts.h"

#include "data/geometry.h"
#include "data/records.h"
#include "data/state.h"

namespace game {

namespace {

// Walks the linked unit list of one hex_map entry for the counts and sums, after a position check
// that keeps the index valid, and matches replacement hexes against a fixed table.
constexpr int us_box_owner = 3;

}  // namespace

int count_ground_units(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  int n = 0;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground) ++n;
  }
  return n;
}

int is_british_replacement_hex(int col, int row) {
  struct hex_at {
    int col, row;
  };
  static constexpr hex_at hexes[] = {{11, 11}, {13, 1},  {13, 9},  {10, 10}, {12, 5}, {12, 11},
                                     {10, 11}, {13, 10}, {14, 10}, {13, 2},  {13, 6}, {12, 6}};
  for (const hex_at& h : hexes) {
    if (h.col == col && h.row == row) return 1;
  }
  return 0;
}

int naval_factors_in_hex(int col, int row) {
  // The position test must come before hex_map is indexed; (5,1) is ruled out by its coordinates,
  // whoever owns it.
  if (!is_map_position(col, row) || (col == 5 && row == 1)) return 0;
  const hex_record& hex = hex_map[col][row];
  if (hex_owner(hex) == us_box_owner) return 0;
  int sum = 0;
  for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
    // A naval unit without a type record adds nothing.
    if (u->kind == kind_naval && u->type_rec != nullptr) sum += u->type_rec->factors;
  }
  return sum;
}

}  // namespace game

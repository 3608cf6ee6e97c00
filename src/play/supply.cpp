// Supply: the least form of each routine.
#include "play/supply.h"

#include "data/memory.h"
#include "data/path_search.h"
#include "data/saved_globals.h"
#include "data/hooks.h"
#include "play/hooks.h"
#include "play/phases.h"

namespace game {

void end_supply_check() { }

void click_fleet_supply(int, int, int, int) { }

void end_final_supply() { }

int hex_in_supply_special(int, int, int, int) { return 1; }

void alloc_supply_maps(int with_path_map) {
  if (barred_hexes == nullptr) barred_hexes = new_record<hex_bitmap>(42);
  barred_hexes->fill(0);
  if (with_path_map != 0) {
    if (path_hexes == nullptr) path_hexes = new_record<hex_bitmap>(43);
    path_hexes->fill(0);
  }
}

void free_supply_maps() {
  if (barred_hexes != nullptr) free_record(barred_hexes);
  if (path_hexes != nullptr) free_record(path_hexes);
}
int has_safe_path_between(int col, int row, int col2, int row2, int nation, int nationality) {
  // The search marks the hexes it reached in a map of its own; the caller's is given back.
  hex_bitmap* outer = barred_hexes;
  barred_hexes = alloc_search_map();
  const int found = safe_path_exists(nation, nationality, col, row, col2, row2);
  free_search_map(barred_hexes);
  barred_hexes = outer;
  return found;
}

int hex_in_supply(int, int, int, int) { return 1; }

int hex_supplied_or_friendly(int, int, int, int) { return 1; }

// Until the supply check is built, ground movement begins at once.
void check_supply_phase() {
  set_phase(0, 4);
  data_hooks.show_prompt("Select Ground/Air Unit to Move/Stage");
  play_hooks.reset_move_selection();
}

}  // namespace game

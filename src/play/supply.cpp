// Supply: the hex tests with their special sources, the supply check of step 6.5, the final
// check of step 11.1 and the elimination of what stays out of supply.
#include "play/supply.h"

#include <cstddef>
#include <vector>

#include "data/geometry.h"
#include "data/hooks.h"
#include "data/path_search.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "data/memory.h"
#include "data/messages.h"
#include "play/diplomacy.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/redeploy.h"
#include "play/state.h"
#include "play/turn_end.h"
#include "play/ui_calls.h"
#include "ui/game_screen.h"
#include "ui/state.h"

namespace game {

namespace {

// Coordinates go straight into the array with no range test, so callers must have checked them or
// loop within map_cols and map_rows.
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

// An out-of-range nation number gives 0, which equals neither side number, so such a nation never
// passes a comparison with phasing_side.
int alignment(int nation) {
  if (nation < 0 || nation >= nation_count) return 0;
  return nation_table[static_cast<std::size_t>(nation)].setup_order;
}

int controller_alignment(int col, int row) { return alignment(hex_controller(hex_at(col, row))); }

// The search maps of one query, the caller's own given back afterwards.
class scoped_supply_maps {
 public:
  // alloc_supply_maps reuses and clears a map that is already there. Setting both pointers to null
  // first makes it build fresh maps instead, so a query nested inside a larger scan cannot wipe
  // the path hexes the scan has gathered.
  explicit scoped_supply_maps(bool with_path_map) : barred_(barred_hexes), path_(path_hexes) {
    barred_hexes = nullptr;
    path_hexes = nullptr;
    alloc_supply_maps(with_path_map ? 1 : 0);
  }
  // The query's own maps are freed before the saved pointers return. In the other order the
  // caller's maps would be freed.
  ~scoped_supply_maps() {
    free_supply_maps();
    barred_hexes = barred_;
    path_hexes = path_;
  }
  scoped_supply_maps(const scoped_supply_maps&) = delete;
  scoped_supply_maps& operator=(const scoped_supply_maps&) = delete;

 private:
  hex_bitmap* barred_;
  hex_bitmap* path_;
};

// The path map is left alone on purpose of accumulation: a scan over many stacks gathers the paths
// of all its searches in it, while the barred map serves one search.
void clear_barred_map() {
  if (barred_hexes != nullptr) barred_hexes->fill(0);
}

// The nation whose units step 6.5 tests: the minor of a minor country's sub-turn, else 0
// (the phasing side's units).
int acting_minor() {
  // The index points into the list of minors that end_minor_subturn steps through. An index out of
  // range also gives 0, so the test falls back to the phasing side.
  if (!in_minor_subturn()) return 0;
  const int index = move_combat_work.minor_index;
  if (index < 0 || index >= nation_count) return 0;
  return move_combat_work.minor_list[static_cast<std::size_t>(index)];
}

// Both cases look at the controlling nation, not the nationality, so units under foreign control
// are tested in their controller's turn.
bool belongs_to_actor(const unit_node* u, int minor) {
  if (minor != 0) return u->nation == minor;
  return alignment(u->nation) == phasing_side;
}

bool is_ground_or_airbase(const unit_node* u) { return u->kind == kind_ground || u->kind == kind_airbase; }

// Units in these states are skipped by mark_stack_supply, so a supply test cannot overwrite what
// combat set. end_game_turn_cleanup later moves first to second and second to supplied.
bool combat_owned_state(int state) {
  return state == supply_combat_first || state == supply_combat_second || state == 10;
}

// Every hex of the side's supply paths found now joins the side's kept map.
void keep_path_hexes(int side) {
  // The hexes are only added, never cleared here. check_supply_phase empties the side's map before
  // calling this, whereas check_land_supply adds its paths to those already kept.
  if (path_hexes == nullptr || side < 1 || side > 2) return;
  hex_bitmap& kept = side_path_hexes[static_cast<std::size_t>(side)];
  for (std::size_t i = 0; i < kept.size(); ++i) kept[i] |= (*path_hexes)[i];
}

// In step 11.1: every unsupplied ground unit and airbase of the hex is supplied again and the
// fleets that may still carry supply are outlined.
void restore_stack_supply(int col, int row) {
  // This can only improve a unit's state: nothing is set to unsupplied here, and units supplied in
  // another way keep their value.
  bool changed = false;
  for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (is_ground_or_airbase(u) && u->supply == supply_unsupplied) {
      u->supply = supply_supplied;
      changed = true;
    } else if (u->kind == kind_naval && u->used == 0 && u->selected == 0) {
      u->selected = 1;
      changed = true;
    }
  }
  if (changed) data_hooks.redraw_hex(col, row);
}

// Airbases do not count, so an unsupplied airbase alone does not keep either supply step waiting
// for the player.
bool hex_has_unsupplied_ground(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->supply == supply_unsupplied) return true;
  }
  return false;
}

// A null supply_fleet is what end_final_supply reads as "no run open". The value 255 lies outside
// the map, so the positions match no real hex.
void no_run_open() {
  supply_fleet = nullptr;
  move_combat_work.fleet_col = 255;
  move_combat_work.fleet_row = 255;
  supply_dest_col = 255;
  supply_dest_row = 255;
}

}  // namespace

// When no path map is asked for, one that already exists is neither cleared nor freed.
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

// A position off the map is simply out of supply. The special sources are tried first and return
// without a search, so hexes supplied by them add nothing to the path map.
int check_supply(int col, int row, int nation, int nationality, int special) {
  if (col < 0 || row < 0 || col > 50 || row > 39) return 0;
  const hex_record& hex = hex_at(col, row);
  if (special != 0) {
    const int form = hex_landform(hex);
    if (form == landform_fortress) return 1;
    // An Island Fort held by side 2 is a source whatever nation asks. Otherwise the asking nation
    // must have alignment 1, and one of the three listed hexes must be controlled by that
    // alignment.
    if (form == landform_island_fort) {
      if (get_side(hex_controller(hex)) == 2) return 1;
      if (alignment(nation) == 1 &&
          (controller_alignment(4, 26) == 1 || controller_alignment(33, 38) == 1 ||
           controller_alignment(alexandria_col, alexandria_row) == 1)) {
        return 1;
      }
    }
    // Ownership decides here, not control, and the asking nation does not matter.
    if (hex_owner(hex) == 3) return 1;
    // Nation 11 has two extra cases. Its own islands and columns 26 to 28 of row 32 need ownership
    // only. Hex (25, 29) needs both ownership and control, of itself and of Athens at (26, 29).
    if (nation == 11) {
      if (hex_owner(hex) == 11 &&
          (form == landform_island || (row == 32 && col >= 26 && col <= 28))) {
        return 1;
      }
      const hex_record& athens = hex_at(athens_col, athens_row);
      if (col == 25 && row == 29 && hex_owner(athens) == 11 && hex_controller(athens) == 11 &&
          hex_owner(hex) == 11 && hex_controller(hex) == 11) {
        return 1;
      }
    }
  }
  // A scan calls this many times on the same map, so marks left by the previous search must go
  // before a new one starts.
  clear_barred_map();
  return supply_path_exists(nation, nationality, col, row);
}

int hex_in_supply_special(int col, int row, int nation, int nationality) {
  scoped_supply_maps maps(false);
  return check_supply(col, row, nation, nationality, 1);
}

int hex_in_supply(int col, int row, int nation, int nationality) {
  scoped_supply_maps maps(false);
  return check_supply(col, row, nation, nationality, 0);
}

int has_supply_path_between(int col, int row, int col2, int row2, int nation, int nationality) {
  scoped_supply_maps maps(false);
  return friendly_path_exists(nation, nationality, col, row, col2, row2);
}

int has_safe_path_between(int col, int row, int col2, int row2, int nation, int nationality) {
  scoped_supply_maps maps(false);
  return safe_path_exists(nation, nationality, col, row, col2, row2);
}

int hex_supplied_or_friendly(int col, int row, int nation, int nationality) {
  if (!is_map_position(col, row)) return 0;
  // A hex counts as friendly through its controller or through a ground unit in it. The units are
  // judged by nationality, not by the nation that controls them.
  auto friendly = [nation](int c, int r) {
    const hex_record& hex = hex_at(c, r);
    const int k = hex_controller(hex);
    if (k == nation) return true;
    // The controller number is checked against nation_count before it indexes the relations. The
    // mask strips the extra flag bits, so an alliance is recognised even when such bits are set.
    if (k < nation_count && nation >= 0 && nation < nation_count &&
        (nation_table[static_cast<std::size_t>(nation)].relations[static_cast<std::size_t>(k)] & relation_mask) ==
            relation_allied) {
      return true;
    }
    for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
      if (u->kind != kind_ground) continue;
      // Airborne units do not make a hex friendly.
      if (u->type_rec != nullptr && u->type_rec->ground_class == class_airborne) continue;
      if (u->nationality == nation) return true;
      if (u->nationality < nation_count && nation >= 0 && nation < nation_count &&
          (nation_table[static_cast<std::size_t>(nation)].relations[u->nationality] & relation_mask) ==
              relation_allied) {
        return true;
      }
    }
    return false;
  };
  if (friendly(col, row)) return 1;
  const hex_record& here = hex_at(col, row);
  // Crossings are joined with land sides, so a neighbour over a crossing counts like one over
  // land. step_hex moves the position it is given, hence the copies made for each direction.
  const int sides = land_sides(here) | crossing_sides(here);
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(sides, d)) continue;
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) && friendly(c, r)) return 1;
  }
  // The flag keeps the search from accepting the start hex itself as the source. It is global, so
  // it must be cleared straight after, or later supply tests would be bound by it too.
  supply_start_not_source = 1;
  const int supplied = hex_in_supply_special(col, row, nation, nationality);
  supply_start_not_source = 0;
  return supplied;
}

int check_anglo_french_supply(int col, int row, int nation) {
  // The source rule decides whether cooperation binds: it binds when London, no French
  // source, is refused.
  if (is_allowed_supply_source(london_col, london_row, nation) != 0) return 1;
  // The first of the three source hexes is Paris. One path to any of them is enough.
  static constexpr int sources[3][2] = {{13, 14}, {15, 29}, {35, 33}};
  scoped_supply_maps maps(false);
  for (const auto& source : sources) {
    clear_barred_map();
    // The path is searched for nation 1 whatever nation was passed in, which is used only for the
    // London test above.
    if (friendly_path_exists(1, 1, col, row, source[0], source[1]) != 0) return 1;
  }
  return 0;
}

// While a source is being tested it is excluded, since otherwise its hex would be supplied by
// itself. Each success clears one bit: flags of 3 become 2 once the first source is linked, and 0
// once the second is too. The last line lifts the exclusion for the searches that follow.
void update_extra_sources() {
  if ((extra_source_flags & 1) != 0) {
    excluded_extra_source = 1;
    if (hex_in_supply_special(german_extra_col, german_extra_row, 5, 5) != 0) extra_source_flags &= 0xFE;
  }
  if ((extra_source_flags & 2) != 0) {
    excluded_extra_source = 2;
    if (hex_in_supply_special(italian_extra_col, italian_extra_row, 6, 6) != 0) extra_source_flags &= 0xFD;
  }
  excluded_extra_source = 0;
}

void mark_stack_supply(int col, int row, int type) {
  hex_record& hex = hex_at(col, row);
  bool fleet_outlined = false;
  // The African type is split within the stack. With type supply_africa_a, a unit of nation 5 gets
  // that state unless its nationality is 6, and everything else in the hex becomes plainly
  // supplied (0).
  auto new_state = [type](const unit_node* u) {
    if (type != supply_africa_a) return type;
    return (u->nation == 5 && u->nationality != 6) ? static_cast<int>(supply_africa_a) : 0;
  };
  for (unit_node* u = hex.units; u != nullptr; u = u->next) {
    u->supply_port_col = 0;
    u->supply_port_row = 0;
    // Only fleets in a supplied hex that have not been used are outlined; the outline marks them
    // as candidates for a supply run.
    if (u->kind == kind_naval && u->used == 0 && type == 0 && u->selected == 0) {
      u->selected = 1;
      fleet_outlined = true;
    }
  }
  // A first pass only compares. A stack whose states would not change is left without being
  // brought into view, and is redrawn only if a fleet was outlined.
  bool differs = false;
  for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
    if (is_ground_or_airbase(u) && !combat_owned_state(u->supply) && u->supply != new_state(u)) differs = true;
  }
  if (!differs) {
    if (fleet_outlined) data_hooks.redraw_hex(col, row);
    return;
  }
  if (type != 0) data_hooks.make_hex_visible(col, row);
  for (unit_node* u = hex.units; u != nullptr; u = u->next) {
    if (u->nationality == 40) {
      if (type != 0) {
        // The Vichy units draw supply of their own; the re-test searches a cleared map.
        scoped_supply_maps maps(false);
        if (check_supply(col, row, u->nation, 40, 1) != 0) {
          u->supply = supply_supplied;
          // The unit has its answer, so the stack's result below must not overwrite it.
          continue;
        }
      }
    }
    if (is_ground_or_airbase(u) && !combat_owned_state(u->supply)) {
      u->supply = static_cast<std::uint8_t>(new_state(u));
    }
  }
  data_hooks.redraw_hex(col, row);
}

// The walk ends at the first outlined unit, so it never goes on through a list that raising the
// unit may have reordered.
void raise_selected_unit(int col, int row) {
  for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->selected != 0) {
      bring_unit_to_top(u, col, row);
      return;
    }
  }
}

// Each fleet is tested on its own, as its controlling nation and without the special sources, so
// an outlined fleet in a hex that passed only through a special source can still lose its outline
// here.
void unmark_unsupplied_fleets() {
  const bool capitals_axis = controller_alignment(london_col, london_row) == 2 ||
                             controller_alignment(paris_col, paris_row) == 2;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      bool changed = false;
      for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        if (u->kind != kind_naval || u->selected == 0) continue;
        // Box fleets carry supply while the Allies hold both London and Paris.
        if (col == box_fleet_col && row == box_fleet_row && !capitals_axis) continue;
        scoped_supply_maps maps(false);
        if (check_supply(col, row, u->nation, u->nation, 0) == 0) {
          u->selected = 0;
          changed = true;
        }
      }
      if (changed) data_hooks.redraw_hex(col, row);
    }
  }
}

// One unit stands for its whole stack: the first one of the acting player that is no bridgehead is
// tested, and mark_stack_supply applies the result to the rest. The extra sources are settled
// first because every later test depends on them.
void check_supply_phase() {
  update_extra_sources();
  supply_start_not_source = 0;
  set_phase(0, 5);
  no_run_open();
  show_mess_line(1);
  phase_title = "CHECK SUPPLY";
  play_ui.draw_window(11);
  // Old outlines are removed before the scan, since the selected mark is later read as "this fleet
  // may carry supply".
  clear_unit_marks();
  const int minor = acting_minor();
  scoped_supply_maps maps(true);
  bool all_supplied = true;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      const unit_node* first = nullptr;
      for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        if (u->kind != kind_bridgehead && belongs_to_actor(u, minor)) {
          first = u;
          break;
        }
      }
      if (first == nullptr) continue;
      // The search reports the use of an African port through this global, so it is reset for each
      // stack; otherwise one stack's answer would carry over to the next.
      africa_port_used = 0;
      if (check_supply(col, row, first->nation, first->nationality, 1) != 0) {
        mark_stack_supply(col, row, africa_port_used != 0 ? supply_africa_a : supply_supplied);
      } else {
        mark_stack_supply(col, row, supply_unsupplied);
        if (hex_has_unsupplied_ground(col, row)) all_supplied = false;
      }
      raise_selected_unit(col, row);
    }
  }
  // The side's kept map is rebuilt from nothing so that no path of an earlier turn survives. A
  // minor's sub-turn tests only that minor's units and therefore leaves the map untouched.
  if (minor == 0) {
    side_path_hexes[static_cast<std::size_t>(phasing_side == 1 ? 1 : 2)].fill(0);
    keep_path_hexes(phasing_side);
  }
  free_supply_maps();
  // With every ground unit supplied the step closes itself. Otherwise the outlines are narrowed to
  // fleets that have supply, and the step waits for the player.
  if (all_supplied) {
    end_supply_check();
    return;
  }
  unmark_unsupplied_fleets();
  show_mess_line(2);
}

// Unlike step 6.5, this looks only at stacks with an unsupplied unit or a fleet of the phasing
// side, and never takes supply away from a unit that has it.
int check_land_supply() {
  play_hooks.enter_fleet_mode();
  update_extra_sources();
  supply_start_not_source = 0;
  set_phase(phase_final_supply, 1);
  no_run_open();
  data_hooks.show_prompt("Checking Land Supply... Please wait...");
  show_mess_line(1);
  clear_unit_marks();
  bool all_supplied = true;
  {
    scoped_supply_maps maps(true);
    for (int col = 0; col < map_cols; ++col) {
      for (int row = 0; row < map_rows; ++row) {
        const unit_node* first = nullptr;
        for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
          if (u->kind == kind_bridgehead) continue;
          // A fleet may be the unit tested for the hex, and a success then restores the unsupplied
          // ground units stacked with it as well.
          if (u->supply == supply_unsupplied || (u->kind == kind_naval && get_side(u->nation) == phasing_side)) {
            first = u;
            break;
          }
        }
        if (first == nullptr) continue;
        africa_port_used = 0;
        if (check_supply(col, row, first->nation, first->nationality, 1) != 0) {
          restore_stack_supply(col, row);
        } else if (hex_has_unsupplied_ground(col, row)) {
          all_supplied = false;
        }
      }
    }
    // This has to run inside the block, because the path map is freed when the scope ends. The
    // paths join those kept since step 6.5.
    keep_path_hexes(phasing_side);
  }
  if (all_supplied) {
    set_work_buffer(0);
    return 0;
  }
  show_mess_line(2);
  unmark_unsupplied_fleets();
  return 1;
}

// The first scan changes nothing. It remembers the last hex with an unsupplied unit, which is
// shown with the question; if there is none, the method reports done without asking.
int eliminate_unsupplied() {
  int last_col = -1;
  int last_row = -1;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        if (u->supply == supply_unsupplied) {
          last_col = col;
          last_row = row;
        }
      }
    }
  }
  if (last_col < 0) return 1;
  data_hooks.make_hex_visible(last_col, last_row);
  // computer_sides is a bit set of side numbers, so a computer side is never asked. With a value
  // of 2 and side 1 phasing, 1 & 2 is 0 and the question appears. A refusal returns before
  // anything has been removed.
  if ((computer_sides & phasing_side) == 0 &&
      !play_ui.ask_yes_no("Units are unsupplied and will be eliminated. OK?")) {
    data_hooks.make_hex_visible(last_col, last_row);
    return 0;
  }
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      hex_record& hex = hex_at(col, row);
      if (hex.units == nullptr) continue;
      if (alignment(hex.units->nation) == phasing_side) {
        // The airbases are collected first because eliminating a unit changes the list being
        // walked.
        std::vector<unit_node*> airbases;
        for (unit_node* u = hex.units; u != nullptr; u = u->next) {
          if (u->kind == kind_airbase && u->supply == supply_unsupplied) airbases.push_back(u);
        }
        for (unit_node* base : airbases) {
          // The position counts from 1 and is worked out anew for each base, since earlier
          // removals shift the rest. For bases at places 2 and 4, the second is at place 3 once
          // the first is gone.
          int position = 1;
          for (unit_node* u = hex.units; u != nullptr && u != base; u = u->next) ++position;
          base->col = static_cast<std::uint8_t>(col);
          base->row = static_cast<std::uint8_t>(row);
          play_hooks.eliminate_unit_at(&hex.units, position);
        }
        if (!airbases.empty()) {
          // The hex lost air capacity: stacks now over it are reduced.
          data_hooks.redraw_hex(col, row);
          reduce_air_overstack();
        }
      }
      // The list is tested again because the airbases just eliminated may have been all the hex
      // held.
      if (hex.units != nullptr) play_hooks.remove_out_of_supply_units(col, row);
    }
  }
  return 1;
}

// Done has two meanings: with a fleet run open it goes to end_supply_check, and only without one
// does it close the step. If the player declines the elimination, the step stays open and nothing
// else happens.
void end_final_supply() {
  if (supply_fleet != nullptr) {
    end_supply_check();
    return;
  }
  if (eliminate_unsupplied() == 0) return;
  set_work_buffer(0);
  if (phasing_side == 1) check_soviet_conquest();
  clear_unit_marks();
  end_player_turn();
}

}  // namespace game

// Strategic redeployment: the phase flow, its rules and the click handler.
#include "play/redeploy.h"

#include <cstddef>
#include <cstdio>

#include "data/geometry.h"
#include "data/hooks.h"
#include "data/messages.h"
#include "data/path_search.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/diplomacy.h"
#include "play/front_options.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/supply.h"
#include "play/turn_end.h"
#include "play/ui_calls.h"
#include "play/war.h"
#include "play/year_start.h"
#include "ui/game_screen.h"
#include "ui/state.h"

namespace game {

namespace {

// Runs strategic redeployment (SR) from its start to the end of the player turn. Starting the
// phase stores each counter's hex in its col and row, and these keep the start hex after a move,
// which is how a moved unit is recognised and aborted. click_sr_hex reads sr_record as a state
// machine: no unit, unit picked, fleet escorting, landed. A step refuses, moves the record on, or
// ends in charge_sr and move_unit. end_sr_phase then removes what may not stay on the map, and can
// go back to the phase before it ends the turn.
constexpr int escort_in_use = 10;   // unit_node.used of a fleet escorting this phase
constexpr int escort_finished = 1;
constexpr int combined_start = 200;  // SR start row of a counter combined from several hexes

hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

nation_record& nation_at(int n) { return nation_table[static_cast<std::size_t>(n)]; }

// setup_order serves as the side number here, as the comparisons with phasing_side show. A code
// outside the nation table has alignment 0.
int alignment(int nation) {
  if (nation < 0 || nation >= nation_count) return 0;
  return nation_at(nation).setup_order;
}

// Looks at the present controller, not the owner, so a captured strait hex opens or closes a
// passage at once.
bool aligned_with_phasing(int col, int row) { return alignment(hex_controller(hex_at(col, row))) == phasing_side; }

bool conquered(int nation) { return nation_at(nation).status == status_conquered; }

// Airbases and bridgeheads count 0 even when their type record has factors, so they do not use up
// stacking or Africa limits. The counter must not be null.
int factors_of(const unit_node* u) {
  if (u->kind == kind_airbase || u->kind == kind_bridgehead || u->type_rec == nullptr) return 0;
  return u->type_rec->factors;
}

int owner_of(int col, int row) { return hex_owner(hex_at(col, row)); }
// The position is tested first because owner_of indexes the map directly. The box is the set of
// hexes owned by nation 3.
bool in_box(int col, int row) { return is_map_position(col, row) && owner_of(col, row) == 3; }

// The front_extra bit splits the West Front into two parts that cannot both match one hex. A move
// from one part to the other costs an extra SR.
bool west_no_passage(int f) { return (f & front_west) != 0 && (f & front_extra) == 0; }
bool west_passage(int f) { return (f & front_west) != 0 && (f & front_extra) != 0; }
bool on_west_water(int col, int row) { return (water_fronts(hex_at(col, row)) & front_west) != 0; }

// The SR allowance a unit's SRs are counted against: Germany's for Vichy units.
int sr_payer(const unit_node* u) { return u->nationality == 40 ? 5 : u->nation; }

// Only majors have an allowance. For other nations the null makes srs_of give 0 and spend_sr do
// nothing.
std::int32_t* allowance(int nation) {
  if (nation < 1 || nation > major_count) return nullptr;
  return &srs_left[static_cast<std::size_t>(nation)];
}
int srs_of(int nation) {
  const std::int32_t* left = allowance(nation);
  return left != nullptr ? *left : 0;
}
void spend_sr(int nation) {
  if (std::int32_t* left = allowance(nation)) --*left;
}

void show_srs_left(int nation) {
  char text[80];
  std::snprintf(text, sizeof text, "%s has %d SRs left", nation_name(nation), srs_of(nation));
  data_hooks.show_prompt(text);
}

bool computer_phasing() { return (computer_sides & phasing_side) != 0; }

// A question the computer answers itself in its SR mode 5 by the key posted first.
bool ask_posting(const char* question, int posted_answer) {
  // The key is queued before the box opens, so that it is waiting when the question asks for an
  // answer: 1 stands for Yes and 0 for No.
  if (ai_sr_mode == 5) play_hooks.post_yes_no_key(posted_answer);
  return play_ui.ask_yes_no(question);
}

// Visits neighbours across land sides, and across crossings when asked, and stops as soon as visit
// returns true. A hex beyond a side that is neither is not a neighbour here, even though it
// touches on the map.
template <class Visit>
void for_each_neighbour(int col, int row, bool crossings, Visit visit) {
  if (!is_map_position(col, row)) return;
  const hex_record& hex = hex_at(col, row);
  const int sides = land_sides(hex) | (crossings ? crossing_sides(hex) : 0);
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(sides, d)) continue;
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) && visit(c, r)) return;
  }
}

// A fleet that may escort an SR of the nation from the hex: 9 factors, unused, standing at
// its SR start hex, of a nation cooperating with the redeploying one.
unit_node* eligible_escort(int nation, int col, int row) {
  for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind != kind_naval || factors_of(u) != 9 || u->used != 0) continue;
    // A fleet whose recorded start hex differs from this one has already redeployed in this phase,
    // so it cannot escort as well.
    if (u->col != col || u->row != row) continue;
    // Fleets of nation 40 do not escort for side 2 unless that nation has become a minor ally.
    if (u->nationality == 40 && get_side(nation) == 2 && nation_at(40).status != status_minor_ally) continue;
    if (nations_cooperate(u->nation, nation) == 0) continue;
    return u;
  }
  return nullptr;
}

// The limit applies on entry only: a unit that started in North Africa is already in the sum. With
// a limit of 18 and 15 factors there, a unit of 3 may enter and a unit of 4 may not.
bool german_africa_limit_exceeded(const unit_node* u, int col, int row) {
  return u->nation == 5 && is_north_africa_hex(col, row) != 0 && is_north_africa_hex(u->col, u->row) == 0 &&
         factors_of(u) + german_factors_in_africa() > german_africa_limit();
}

// Keeps units run by nation 5 out of the flagged hexes owned by 16 while nations 5 and 4 are at
// peace and nation 4 is unconquered.
bool russo_german_refused(const unit_node* u, int col, int row) {
  return !mutually_at_war(5, 4) && u->nation == 5 && (hex_flags(hex_at(col, row)) & flag_region) != 0 &&
         owner_of(col, row) == 16 && !conquered(4);
}

bool is_minor_ally_unit(const unit_node* u) {
  return u->nationality > major_count && u->nationality < nation_count &&
         nation_at(u->nationality).status == status_minor_ally;
}

// The limits of minor countries' units: 1 when the unit may go to the hex.
bool minor_may_go(const unit_node* u, int col, int row) {
  if (u->nationality <= major_count || u->nationality >= nation_count) return true;
  if (is_minor_ally_unit(u)) {
    if (minor_ally_hex_ok(col, row, u->nationality) == 0) {
      data_hooks.bad_click("This is not a valid hex for this minor allied unit");
      return false;
    }
    return true;
  }
  // Reached by nation 40 only while it is not a minor ally; the branch above has settled the other
  // case. Remaining minors need a hex their own nationality owns or controls.
  if (u->nationality == 40) return true;
  const hex_record& hex = hex_at(col, row);
  if (hex_owner(hex) != u->nationality && hex_controller(hex) != u->nationality) {
    data_hooks.bad_click("Minor country units cannot leave their country");
    return false;
  }
  return true;
}

// A move between the two parts of the West Front costs two SRs, so with one left it is refused.
// Here the charge is only noted in sr_extra_charge; charge_sr spends it. Other moves pass without
// a charge.
bool west_passage_charge(int col, int row, int col2, int row2, const unit_node* u) {
  const int a = sr_front_nibble(col, row);
  const int b = sr_front_nibble(col2, row2);
  if (!((west_no_passage(a) && west_passage(b)) || (west_passage(a) && west_no_passage(b)))) return true;
  if (srs_of(sr_payer(u)) < 2) {
    show_error(36);
    return false;
  }
  sr_extra_charge = 1;
  return true;
}

void clear_record() { sr_record = sr_work_record{}; }

// The end of every successful SR: the allowance charged, the record cleared.
void charge_sr(const unit_node* u) {
  // An ordinary SR takes an allowance from 7 to 6, and one with the extra charge from 7 to 5. When
  // sr_charge_nation is set, lending has already paid for the SR, so only an extra charge is spent
  // here.
  const int payer = sr_payer(u);
  if (sr_extra_charge != 0) spend_sr(payer);
  if (sr_charge_nation != 0) {
    show_srs_left(sr_charge_nation);
  } else {
    spend_sr(payer);
    show_srs_left(payer);
  }
  clear_record();
}

void take_group_mark(unit_node* u) {
  if (sr_group_mark != 0) u->mark = static_cast<std::uint8_t>(sr_group_mark);
}

// Moves the unit from its start hex to the destination, its SR complete.
void complete_move(unit_node* u, int col, int row) {
  u->selected = 0;
  u->supply = supply_supplied;
  take_group_mark(u);
  // The start hex is copied out because charge_sr clears sr_record, and move_unit still needs to
  // know which stack the unit leaves.
  const int start_col = sr_record.start_col;
  const int start_row = sr_record.start_row;
  charge_sr(u);
  move_unit(u, start_col, start_row, col, row);
}

// Turns the stack until the fleet lies on top. The bound of 64 ends the loop if the fleet is not
// in the hex.
void rotate_to(unit_node* fleet, int col, int row) {
  for (int i = 0; i < 64 && hex_at(col, row).units != fleet; ++i) rotate_stack(col, row);
}

// Lending an Italian unit to Germany, returning it or reclaiming it. False when the click
// ends here.
bool offer_lending(unit_node* t) {
  const bool lent = t->nation == 5;
  // In computer modes 3 and 5 no lending question is put, and the unit is taken as it stands.
  const bool ask = ai_sr_mode != 3 && ai_sr_mode != 5;
  const char* question = lent ? "Do you wish to return this unit to Italian control?" : "Do you wish to Lend this unit to Germany?";
  if (ask && play_ui.ask_yes_no(question)) {
    // The limit concerns lending, not returning. With 7 factors lent, a unit of 3 reaches 10 and
    // passes, while a unit of 4 is refused.
    if (!lent && factors_of(t) + lent_italian_factors() > 10) {
      data_hooks.bad_click("Germany cannot have more than 10 factors of Lent Italian Forces");
      return false;
    }
    // The nation is changed before a payer is known, so the old value is kept and put back when
    // neither country has an SR left.
    const int before = t->nation;
    t->nation = static_cast<std::uint8_t>(lent ? 6 : 5);
    int payer = 0;
    if (srs_of(5) > 0 && srs_of(6) > 0) {
      // Asked in turn until one is accepted; a player who keeps refusing both ends with
      // Germany paying once the questions have gone round many times.
      for (int round = 0; round < 50 && payer == 0; ++round) {
        if (play_ui.ask_yes_no("Lending or Unlending a unit costs one SR; charge it to Germany?")) payer = 5;
        else if (play_ui.ask_yes_no("Lending or Unlending a unit costs one SR; charge it to Italy?")) payer = 6;
      }
      if (payer == 0) payer = 5;
    } else if (srs_of(5) > 0) {
      payer = 5;
    } else if (srs_of(6) > 0) {
      payer = 6;
    } else {
      t->nation = static_cast<std::uint8_t>(before);
      data_hooks.bad_click("Germany and Italy have no SR's left.");
      return false;
    }
    spend_sr(payer);
    // Tells select_sr_unit to skip its allowance test and charge_sr not to take a second ordinary
    // SR, because this one payment covers the lending and the move.
    sr_charge_nation = payer;
    show_srs_left(payer);
    // Going on with true lets the same click pick the unit for its move.
    return true;
  }
  // Offered to a human player after the return question was declined. Italy pays, and the unit
  // then moves as an Italian one.
  if (lent && !computer_phasing() && ask && play_ui.ask_yes_no("Do you wish to Reclaim this unit from Germany")) {
    if (srs_of(6) <= 0) {
      show_srs_left(6);
      return false;
    }
    t->nation = 6;
    spend_sr(6);
    sr_charge_nation = 6;
    show_srs_left(6);
  }
  return true;
}

// Case 1: a click with no unit selected.
void select_sr_unit(int col, int row) {
  // A payment for lending belongs to one selection. Left standing, it would let this unit move
  // without being charged.
  sr_charge_nation = 0;
  unit_node* t = hex_at(col, row).units;
  if (t == nullptr) return;
  if (t->kind == kind_construction) {
    data_hooks.bad_click("You cannot SR a partial naval counter.");
    return;
  }
  // Side 2 may redeploy units of nation 40 whatever side that nation is on; the tests below then
  // look at Germany's allowance.
  const bool vichy_axis = t->nationality == 40 && phasing_side == 2;
  if (get_side(t->nationality) != phasing_side && !vichy_axis) {
    show_error(205);
    return;
  }
  if (t->row == combined_start) {
    data_hooks.bad_click("You have already SRed one of the units combined to make this unit");
    return;
  }
  // Six units may leave the box; once they have, picking a seventh there is refused.
  if (owner_of(col, row) == 3 && units_srd_from_box() >= 6) {
    show_error(206);
    return;
  }
  // Lending comes before the allowance tests because it can change the unit's nation, and with it
  // the country that pays.
  if (t->kind != kind_airbase && t->nationality == 6 && !conquered(5) &&
      (nation_at(6).relations[5] & relation_mask) == relation_allied && (t->nation == 6 || t->nation == 5)) {
    if (!offer_lending(t)) return;
  }
  // A fleet that is escorting or belongs to an escort group may not redeploy on its own.
  if (t->kind == kind_naval && (t->used == escort_in_use || t->mark != 0)) {
    show_error(28);
    return;
  }
  // The recorded start hex differs from the hex the unit is in, so it has already moved, and the
  // click can only offer to undo that. The cooperation rule is tested for the start hex, because
  // that is where an abort sends the unit.
  if (col != t->col || row != t->row) {
    if (t->row == combined_start) {
      data_hooks.bad_click("This unit cannot abort its SR because it is a combination of units from different starting hexes");
    } else if (anglo_french_may_enter(t->col, t->row, t->nation) == 0) {
      data_hooks.bad_click("Allied cooperation rules prohibits this abort.");
    } else if (play_ui.ask_yes_no("Unit has SRed, do you wish to abort its SR?")) {
      abort_sr(col, row);
    }
    return;
  }
  char text[80];
  if (t->nationality > major_count && !is_minor_ally_unit(t) && !vichy_axis) {
    show_error(29);
    return;
  }
  if (vichy_axis) {
    if (srs_of(5) <= 0) {
      data_hooks.bad_click("Germany has no SRs left\n");
      return;
    }
  } else if (t->nationality > major_count) {
    if (srs_of(t->nation) <= 0) {
      std::snprintf(text, sizeof text, "%s has no SRs left\n", nation_name(t->nation));
      data_hooks.bad_click(text);
      return;
    }
  } else if (sr_charge_nation == 0 && srs_of(t->nation) <= 0) {
    std::snprintf(text, sizeof text, "%s has no SRs left\n", nation_name(t->nationality));
    data_hooks.bad_click(text);
    return;
  }
  if (has_adjacent_enemy_ground(t->nation, col, row, 0) != 0) {
    show_error(30);
    return;
  }
  const bool from_box = owner_of(col, row) == 3;
  if (t->kind == kind_naval) {
    sr_record.unit = t;
    show_mess_line(53);
  } else {
    // An unsupplied unit may not redeploy, except an air unit or a unit on an island.
    if (t->kind != kind_air && t->supply == supply_unsupplied && hex_landform(hex_at(col, row)) != landform_island) {
      data_hooks.show_prompt("That unit is out of supply and it may not be SRed");
      return;
    }
    sr_record.unit = t;
    // Kept for the later clicks, where a unit from the box has its own list of landing hexes.
    sr_from_box = from_box ? 1 : 0;
    if (from_box) {
      switch (box_exit_area()) {
        case 99: data_hooks.show_prompt("Select a destination hex in Britain or France."); break;
        case 2: data_hooks.show_prompt("Select a destination hex in Britain."); break;
        case 1: data_hooks.show_prompt("Select a destination hex in France."); break;
        default: data_hooks.show_prompt("Select a friendly West Front Port."); break;
      }
    } else {
      show_mess_line(55);
    }
  }
  // start stays fixed until the end, since the unit lies in that stack until it is moved; cur
  // advances with each leg and is where the next path begins.
  sr_record.start_col = sr_record.cur_col = col;
  sr_record.start_row = sr_record.cur_row = row;
  // Clears what an unfinished earlier SR may have left, so that this unit gets neither its escort
  // mark nor its extra charge.
  sr_group_mark = 0;
  sr_extra_charge = 0;
  t->selected = 1;
  data_hooks.redraw_hex(col, row);
}

// Case 2: the click on the start hex with the unit on top cancels the SR and frees the
// fleets of its escort group.
void cancel_sr() {
  unit_node* u = sr_record.unit;
  u->selected = 0;
  u->mission = 0;
  // Both escorts become free again; a fleet with used still set would not be accepted by
  // eligible_escort.
  for (unit_node* fleet : {sr_record.escort_fleet, sr_record.escort_fleet2}) {
    if (fleet == nullptr) continue;
    fleet->used = 0;
    fleet->mark = 0;
  }
  if (sr_group_mark != 0) clear_sr_group(sr_group_mark);
  sr_group_mark = 0;
  // The two hexes differ once a leg has been chosen, so both are redrawn. The record is cleared
  // last because these calls still read it.
  data_hooks.redraw_hex(sr_record.start_col, sr_record.start_row);
  data_hooks.redraw_hex(sr_record.cur_col, sr_record.cur_row);
  show_mess_line(56);
  clear_record();
}

// Case 3: a fleet's destination.
void sr_fleet(unit_node* u, int col, int row) {
  const int sc = sr_record.start_col;
  const int sr = sr_record.start_row;
  if (is_friendly_hex(u->nation, col, row) == 0) {
    show_mess_line(57);
    return;
  }
  // A move from one box hex to another is ignored without a message and costs nothing.
  if (in_box(sc, sr) && in_box(col, row)) return;
  if (naval_room(col, row) < factors_of(u)) {
    show_mess_line(58);
    return;
  }
  if (has_adjacent_enemy_ground(u->nation, col, row, 0) != 0) {
    show_error(40);
    return;
  }
  // Four ways are open to a fleet: compatible fronts, the passage of Gibraltar, and the crossing
  // between the box and western water in either direction.
  if (sr_front_change_allowed(col, row, sc, sr) == 0 && sr_via_gibraltar_allowed(col, row, sc, sr) == 0 &&
      !(in_box(col, row) && on_west_water(sc, sr)) && !(in_box(sc, sr) && on_west_water(col, row))) {
    show_error(33);
    return;
  }
  if (u->nation == 5 && is_north_africa_hex(col, row) != 0 && is_north_africa_hex(sc, sr) == 0 &&
      factors_of(u) + german_factors_in_africa() > german_africa_limit()) {
    return;
  }
  if (russo_german_refused(u, col, row)) {
    show_error(25);
    return;
  }
  if (anglo_french_may_enter(col, row, u->nationality) == 0) {
    show_error(35);
    return;
  }
  // Comes after the refusals because passing it can set sr_extra_charge, which charge_sr turns
  // into a second SR.
  if (!west_passage_charge(sc, sr, col, row, u)) return;
  u->selected = 0;
  take_group_mark(u);
  // This clears the record, so the move below uses the copies sc and sr. Unlike complete_move,
  // this path leaves the fleet's supply state alone.
  charge_sr(u);
  move_unit(u, sc, sr, col, row);
}

// Case 4: a land or air unit's destination, no sea escort chosen.
void sr_land_or_air(unit_node* u, int col, int row) {
  const int sc = sr_record.start_col;
  const int sr = sr_record.start_row;
  const unit_node* top = hex_at(col, row).units;
  // From the box to a hex without a fleet on top, the unit deploys directly, with no escort and no
  // path test. With a fleet on top, the general rules below apply.
  if (in_box(sc, sr) && (top == nullptr || top->kind != kind_naval)) {
    if ((is_box_deployment_hex(col, row, box_exit_area()) == 0 && is_west_exit_hex(col, row) == 0) ||
        is_friendly_hex(3, col, row) == 0) {
      data_hooks.bad_click("This is not a valid Initial Deployment destination; Choose another hex");
      return;
    }
    if (u->kind == kind_air && air_room(col, row, u->nation) < factors_of(u)) {
      show_error(37);
      return;
    }
    if (in_box(col, row)) return;
    complete_move(u, col, row);
    return;
  }
  const bool air = u->kind == kind_air;
  // While the garrison of a conquered nation 4 is short, a unit run by nation 5 may only go to a
  // hex that nation 4 owns.
  if (u->nation == 5 && ussr_garrison_short() != 0 && owner_of(col, row) != 4) {
    show_error(38);
    return;
  }
  if (is_friendly_hex(u->nation, col, row) == 0) {
    show_error(39);
    return;
  }
  if (has_adjacent_enemy_ground(u->nation, col, row, 0) != 0) {
    show_error(40);
    return;
  }
  if (has_adjacent_enemy_supply_path(u->nation, col, row) != 0) {
    show_error(41);
    return;
  }
  const int cc = sr_record.cur_col;
  const int cr = sr_record.cur_row;
  // The path is measured from the last stop, not from the start hex, so an air unit that has
  // stopped on the way continues from there. Air units have a second chance through
  // path_within8_exists, and a unit in the box needs no land path.
  if (!in_box(cc, cr) && has_safe_path_between(cc, cr, col, row, u->nation, u->nationality) == 0 &&
      !(air && path_within8_exists(u->nation, u->nationality, cc, cr, col, row) != 0)) {
    show_error(42);
    return;
  }
  if (german_africa_limit_exceeded(u, col, row)) {
    show_error(34);
    return;
  }
  if (russo_german_refused(u, col, row)) {
    show_error(25);
    return;
  }
  if (anglo_french_may_enter(col, row, u->nationality) == 0) {
    show_error(35);
    return;
  }
  if (sr_from_box != 0 && is_box_exit_hex(col, row) == 0) {
    show_error(50);
    return;
  }
  if (!minor_may_go(u, col, row)) return;
  // Units that came from the box are not offered an escort here.
  unit_node* escort = sr_from_box == 0 ? eligible_escort(u->nationality, col, row) : nullptr;
  if (escort != nullptr) {
    if (ask_posting("Do you wish to use Sea Escort from this hex?", 0)) {
      rotate_to(escort, col, row);
      // The new group number ties the unit to its escorts, so that clear_sr_group can free the
      // fleets when the SR is cancelled or aborted.
      sr_group_mark = ++sr_group_count;
      escort->used = escort_in_use;
      escort->mark = static_cast<std::uint8_t>(sr_group_mark);
      sr_record.escorting = 1;
      sr_record.escort_fleet = escort;
      show_mess_line(60);
      // Only the record moves on. The unit stays in its start stack, and with escorting set the
      // next click goes to sr_sea_leg.
      sr_record.cur_col = sr_record.escort_col = col;
      sr_record.cur_row = sr_record.escort_row = row;
      return;
    }
  } else if (hex_has_naval_unit(col, row) != 0) {
    if (!ask_posting("No fleet eligible to Sea Escort is present there; do you wish to SR your red-outlined unit to that hex? ", 1)) {
      return;
    }
  }
  if (in_box(col, row)) {
    show_error(45);
    return;
  }
  // Ground stacking is not tested here; end_sr_phase looks for overstacked hexes once the moves
  // are done.
  if (u->kind == kind_ground) {
    complete_move(u, col, row);
    return;
  }
  if (air && air_room(col, row, u->nation) < factors_of(u)) {
    show_error(47);
    return;
  }
  if (anglo_french_may_enter(col, row, u->nationality) == 0) {
    show_error(35);
    return;
  }
  // On Yes the stop is only recorded. The unit is moved and charged once, when a final hex is
  // accepted, however many stops it makes.
  if (air && ask_posting("Do you wish to continue SRing to another city/airbase?", 0)) {
    sr_record.cur_col = col;
    sr_record.cur_row = row;
    show_mess_line(61);
    return;
  }
  complete_move(u, col, row);
}

// Names the three places where a second fleet can take over, and gives null elsewhere, which tells
// sr_sea_leg that the sea leg must end in this hex.
const char* strait_escort_question(int col, int row, const unit_node* u) {
  if (col == gibraltar_col && row == gibraltar_row && anglo_french_may_enter(col, row, u->nation) != 0) {
    return "Do you wish this Sea Escort to continue past Gibraltar?";
  }
  if (col == 29 && row == 25) return "Do you wish this Sea Escort to continue past Istanbul?";
  if (col == suez_col && row == suez_row) return "Do you wish this Sea Escort to continue past the Suez?";
  return nullptr;
}

// Case 5: the landing hex of a sea escort, or a strait where a second fleet takes over.
void sr_sea_leg(unit_node* u, int col, int row) {
  const hex_record& hex = hex_at(col, row);
  // A sea leg may end in a port, in the box or on an island.
  if ((hex.terrain & terrain_port) == 0 && hex_owner(hex) != 3 && hex_landform(hex) != landform_island) {
    show_mess_line(62);
    return;
  }
  if (is_friendly_hex(u->nation, col, row) == 0) {
    show_mess_line(63);
    return;
  }
  const bool gibraltar = col == gibraltar_col && row == gibraltar_row;
  const bool suez = col == suez_col && row == suez_row;
  // Gibraltar is let through at this point because the voyage may go on past it.
  if (!gibraltar && has_adjacent_enemy_ground(u->nation, col, row, 0) != 0) {
    show_error(40);
    return;
  }
  unit_node* first = sr_record.escort_fleet;
  // eligible_escort accepted this fleet only at its recorded hex, so col and row give the place
  // where the sea leg begins.
  const int ec = first->col;
  const int er = first->row;
  // Suez passes this front test whatever the fronts are; its cost is settled further down.
  if (sr_front_change_allowed(col, row, ec, er) == 0 && !(in_box(ec, er) && on_west_water(col, row)) &&
      !(in_box(col, row) && on_west_water(ec, er)) && !suez) {
    show_error(48);
    return;
  }
  if (german_africa_limit_exceeded(u, col, row)) {
    show_error(34);
    return;
  }
  if (!west_passage_charge(sr_record.start_col, sr_record.start_row, col, row, u)) return;
  const char* question = strait_escort_question(col, row, u);
  unit_node* second = question != nullptr ? eligible_escort(u->nationality, col, row) : nullptr;
  if (second != nullptr) {
    // In computer modes 3 and 5 the question is not put, and the unit lands in this hex.
    const bool asked = ai_sr_mode != 3 && ai_sr_mode != 5;
    if (asked && play_ui.ask_yes_no(question)) {
      rotate_to(second, col, row);
      sr_record.escort_fleet2 = second;
      sr_record.cur_col = col;
      sr_record.cur_row = row;
      // The second fleet gets the same mark as the first, so both are freed together.
      sr_group_mark = sr_group_count;
      // Past Suez the next leg counts as starting there: ec and er are read again from the first
      // fleet on the following click.
      if (suez) {
        first->col = static_cast<std::uint8_t>(suez_col);
        first->row = static_cast<std::uint8_t>(suez_row);
      }
      second->used = escort_in_use;
      second->mark = static_cast<std::uint8_t>(sr_group_mark);
      show_mess_line(62);
      return;
    }
    // The escort ends here after all, so the test that Gibraltar skipped above is made now.
    if (has_adjacent_enemy_ground(u->nation, col, row, 0) != 0) {
      show_error(40);
      return;
    }
  } else {
    const int d = sr_front_nibble(col, row);
    // With one fleet the landing is compared with that fleet's own hex; with two, with the strait
    // where the second took over, which cur holds.
    if (sr_record.escort_fleet2 == nullptr) {
      if (sea_areas_compatible(d, sr_front_nibble(ec, er)) == 0) {
        // Landing at Suez from an incompatible sea area is allowed, at the price of a second SR.
        if (suez) {
          sr_extra_charge = 1;
        } else {
          data_hooks.bad_click("You may not directly SR from one front to another");
          return;
        }
      }
    } else {
      const int fc = sr_record.cur_col;
      const int fr = sr_record.cur_row;
      // Compatible seas pass, and so does a leg from Suez when sr_front_change_allowed agrees.
      if (sea_areas_compatible(d, sr_front_nibble(fc, fr)) == 0 &&
          !(fc == suez_col && fr == suez_row && sr_front_change_allowed(col, row, fc, fr) != 0)) {
        data_hooks.bad_click("You may not directly SR from one front to another");
        return;
      }
    }
  }
  // The landing is only recorded. The next click goes to sr_after_landing and names the final hex,
  // which may be this one.
  sr_record.landed = 1;
  sr_record.cur_col = col;
  sr_record.cur_row = row;
  show_mess_line(64);
}

// Case 6: the final hex after the landing.
void sr_after_landing(unit_node* u, int col, int row) {
  if (is_friendly_hex(u->nation, col, row) == 0) {
    show_error(39);
    return;
  }
  // Tests against enemies of the hex's controller, not of the unit's own nation.
  if (has_adjacent_enemy_ground(hex_controller(hex_at(col, row)), col, row, 0) != 0) {
    show_error(49);
    return;
  }
  const int cc = sr_record.cur_col;
  const int cr = sr_record.cur_row;
  const bool air = u->kind == kind_air;
  // Clicking the landing hex again ends the SR there, so no path is needed. Another hex must be
  // reached from the landing hex by a path, or by the air unit's alternative.
  if ((col != cc || row != cr) && has_safe_path_between(cc, cr, col, row, u->nation, u->nationality) == 0 &&
      !(air && path_within8_exists(u->nation, u->nationality, cc, cr, col, row) != 0)) {
    show_error(42);
    return;
  }
  if (!minor_may_go(u, col, row)) return;
  if (u->kind == kind_ground) {
    if (german_africa_limit_exceeded(u, col, row)) {
      show_error(34);
      return;
    }
    if (sr_from_box != 0 && is_box_exit_hex(col, row) == 0) {
      show_error(50);
      return;
    }
    if (russo_german_refused(u, col, row)) {
      show_error(25);
      return;
    }
    if (anglo_french_may_enter(col, row, u->nationality) == 0) {
      show_error(35);
      return;
    }
    // The escorts keep a nonzero used value, which bars them from a second escort, but no longer
    // count as under way.
    for (unit_node* fleet : {sr_record.escort_fleet, sr_record.escort_fleet2}) {
      if (fleet == nullptr) continue;
      fleet->used = escort_finished;
      data_hooks.redraw_hex(fleet->col, fleet->row);
    }
    // The landing hex is stored as the unit's supply port.
    u->supply_port_col = static_cast<std::uint8_t>(cc);
    u->supply_port_row = static_cast<std::uint8_t>(cr);
    complete_move(u, col, row);
    return;
  }
  if (u->kind == kind_airbase) {
    // A hex holds one airbase, so a second one may not land in it.
    for (const unit_node* v = hex_at(col, row).units; v != nullptr; v = v->next) {
      if (v->kind == kind_airbase) {
        show_error(43);
        return;
      }
    }
    complete_move(u, col, row);
    return;
  }
  const std::uint32_t places = terrain_capital | terrain_objective | terrain_port | terrain_city |
                               terrain_dual_city | terrain_dual_port;
  // An air unit needs a capital, objective, port or city, or an airbase counter in the stack. The
  // stack is searched only when the terrain does not qualify.
  bool base = (hex_at(col, row).terrain & places) != 0;
  for (const unit_node* v = hex_at(col, row).units; v != nullptr && !base; v = v->next) {
    if (v->kind == kind_airbase) base = true;
  }
  if (!base) {
    show_error(51);
    return;
  }
  if (air_room(col, row, u->nation) < factors_of(u)) {
    show_error(37);
    return;
  }
  if (anglo_french_may_enter(col, row, u->nationality) == 0) {
    show_error(35);
    return;
  }
  // The stop becomes the start of the next path, so a chain of bases can be flown over several
  // clicks for one charge.
  if (ask_posting("Do you wish to continue SRing to another city/airbase?", 0)) {
    sr_record.cur_col = col;
    sr_record.cur_row = row;
    data_hooks.show_prompt("Choose the next airbase to fly to");
    return;
  }
  complete_move(u, col, row);
}

void offer_suez_blockade() {
  if (suez_state != 2 || phasing_side != 1) return;
  if ((computer_sides & 1) != 0) play_hooks.post_yes_no_key(0);
  if (play_ui.ask_yes_no("Do you wish to blockade the Suez by using a 9 factor fleet?")) start_suez_blockade();
}

// The click handlers cannot work without the record, so a failure is fatal. end_sr_phase switches
// the buffer away, and for that reason resume_sr_phase opens it again.
void open_sr_record() {
  if (!set_work_buffer(6)) fatal_crit(fatal_no_sr_record);
}

}  // namespace

// The index is the nation number and entry 0 is unused: nation 1 gets 5 SRs, nation 2 gets 7,
// nation 3 gets 10.
void reset_sr_allowances() { srs_left = {0, 5, 7, 10, 6, 9, 5}; }

// Makes the present hex the start hex of every counter on the map. It also overwrites the build
// marks that construction leaves in col, so it must run before any code of this phase reads the
// field.
void record_unit_positions() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        u->col = static_cast<std::uint8_t>(col);
        u->row = static_cast<std::uint8_t>(row);
      }
    }
  }
}

void clear_sr_marks() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (unit_node* u = hex.units; u != nullptr; u = u->next) u->mark = 0;
    }
  }
  sr_group_count = 1;
}

void start_sr_phase() {
  // With the Allies phasing this comes up in turns 4, 8, 12 and so on.
  if (phasing_side == 1 && turn_number % 4 == 0) offer_murmansk_asw();
  record_unit_positions();
  clear_sr_marks();
  data_hooks.show_prompt("Select a Phasing Player's unit to SR");
  set_phase(phase_redeployment, 1);
  offer_suez_blockade();
  open_sr_record();
  clear_record();
  // Recorded again because the Suez question can have moved a fleet since the first time.
  record_unit_positions();
  // Mark 0 means no group, so counting from 0 gives the first escort group the mark 1.
  sr_group_count = 0;
  box_exit_extra = 9 - srs_left[3];
  play_hooks.clear_unit_missions();
  data_hooks.show_prompt("Select a Phasing Player's unit to SR");
  play_ui.draw_window(4);
}

// Unlike the start of the phase, this records no positions and clears no marks. Units already
// redeployed keep their start hexes and can still be aborted.
void resume_sr_phase() {
  set_phase(phase_redeployment, 2);
  offer_suez_blockade();
  open_sr_record();
  data_hooks.show_prompt("Select a Phasing Player's unit to SR");
  play_ui.draw_window(4);
}

void offer_murmansk_asw() {
  if (murmansk_asw <= 0) return;
  char title[60];
  char text[60];
  std::snprintf(title, sizeof title, "%d ASW factors currently in Murmansk", murmansk_asw);
  std::snprintf(text, sizeof text, "Move up to %d ASW factors from Murmansk", murmansk_asw);
  int moved = play_ui.choose_number(title, text, murmansk_asw);
  // The answer is held between 0 and the stock, so neither total can be driven below zero by it.
  // With 5 in Murmansk, an answer of 3 leaves 2, and an answer of 7 moves 5.
  if (moved < 0) moved = 0;
  if (moved > murmansk_asw) moved = murmansk_asw;
  sw_asw += moved;
  murmansk_asw -= moved;
}

void start_suez_blockade() {
  play_ui.show_message("Allies: Choose a 9-factor fleet to use for blockade of the Suez");
  data_hooks.show_prompt("Choose an allied 9-factor fleet to use for blockade of the Suez");
  push_phase(phase_suez_fleet, 0);
  // The loop runs inside this call until a fleet is chosen or Done is given, both of which set
  // quit_flag. The flag is cleared afterwards, or the outer loop would end as well.
  play_ui.run_event_loop();
  quit_flag = 0;
}

void click_suez_blockade_fleet(int, int col, int row, int) {
  if (!is_map_position(col, row)) return;
  unit_node* top = hex_at(col, row).units;
  if (top == nullptr) return;
  if (get_side(top->nationality) != 1) {
    data_hooks.bad_click("Choose an Allied Unit");
    return;
  }
  if (top->kind != kind_naval) {
    data_hooks.bad_click("Choose a Naval Unit");
    return;
  }
  if (factors_of(top) != 9) return;
  // The fleet leaves its hex for position 0,4, and the change of suez_state keeps
  // offer_suez_blockade from asking again while that state lasts.
  move_unit(top, col, row, 0, 4);
  suez_state = 5;
  quit_flag = 1;
  pop_phase();
}

// Done without a choice closes the nested phase and its loop and leaves suez_state as it was.
void end_suez_blockade() {
  pop_phase();
  quit_flag = 1;
}

void clear_sr_group(int mark) {
  // Mark 0 belongs to units in no group. Without this test the loop would reset used on all of
  // them.
  if (mark == 0) return;
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->mark == mark) {
          u->mark = 0;
          u->used = 0;
        }
      }
    }
  }
}

void abort_sr(int col, int row) {
  unit_node* t = hex_at(col, row).units;
  if (t == nullptr || !is_map_position(t->col, t->row)) return;
  const bool ground = t->kind == kind_ground && (t->type_rec == nullptr || t->type_rec->ground_class != class_airborne);
  // The start hex may have filled up since the unit left, so its room is tested before anything is
  // undone. Airborne units are exempt from the ground limit.
  if ((ground && ground_stack_state(t->nation, t->col, t->row) != 0) ||
      (t->kind == kind_air && factors_of(t) > air_room(t->col, t->row, t->nation))) {
    show_mess_line(12);
    return;
  }
  if (t->kind == kind_ground) t->used = 0;
  // Frees the escorts that share the mark; it must run before the unit's own mark is cleared,
  // because that mark identifies the group.
  if (t->mark != 0) clear_sr_group(t->mark);
  t->mark = 0;
  move_unit(t, col, row, t->col, t->row);
  const int payer = sr_payer(t);
  // Gives one SR back to the same payer that charge_sr uses.
  if (std::int32_t* left = allowance(payer)) ++*left;
  show_srs_left(payer);
}

void check_eastern_front_garrison(int mode) {
  if (mutually_at_war(5, 4) || conquered(5) || conquered(4)) return;
  if (scenario != 1 && scenario != 4) return;
  if (phasing_side != 2 || ussr_may_declare == 1) return;
  // 20 factors are enough and 19 are not. Modes 2 and 3 only warn a human player, while modes 0
  // and 1 give the U.S.S.R. its right to declare war, after which the test above ends further
  // checks.
  if (german_east_front_factors() >= 20) return;
  if (mode == 2 || mode == 3) {
    if ((computer_sides & 2) == 0) {
      play_ui.show_message("Germany must leave 20 ground/air factors on the Eastern Front or the U.S.S.R. may declare war on her");
    }
  } else if (mode == 0 || mode == 1) {
    play_ui.play_sound("Russia.raw");
    play_ui.show_message("The U.S.S.R is free to declare war on Germany (and/or her Minor-Allies)");
    ussr_may_declare = 1;
  }
}

int german_east_front_factors() {
  int sum = 0;
  for (const auto& column : hex_map) {
    for (const hex_record& hex : column) {
      if ((land_fronts(hex) & front_east) == 0) continue;
      const int owner = hex_owner(hex);
      // Hexes owned by 16 and 19 do not count although they lie on the East Front.
      if (owner == 16 || owner == 19) continue;
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        // Goes by nation, so Italian units lent to Germany help to meet the minimum. Naval
        // counters do not.
        if (u->nation == 5 && (u->kind == kind_ground || u->kind == kind_air)) sum += factors_of(u);
      }
    }
  }
  return sum;
}

void check_russian_dow_marks() {
  if (phasing_side != 2) return;
  for (int n = 1; n < nation_count; ++n) {
    nation_record& country = nation_at(n);
    if (country.ussr_dow_mark == 0) continue;
    if (mutually_at_war(5, 4)) {
      country.ussr_dow_mark = 0;
      return;
    }
    // If nation 4 has a foothold, its declaration stands and the mark is done with. If not, an
    // Axis garrison cancels the declaration. With neither, the mark stays for a later check.
    if (is_present_in_country(4, n) != 0) {
      country.ussr_dow_mark = 0;
    } else if (has_axis_garrison(n) != 0) {
      cancel_dow(4, n);
      country.ussr_dow_mark = 0;
    }
  }
}

int is_present_in_country(int nation, int country) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& h = hex_map[c][r];
      const int owner = hex_owner(h);
      const nation_record& o = nation_table[static_cast<std::size_t>(owner)];
      // A hex also counts when its owner is in turn controlled by the country asked about.
      const bool owned_by_country = owner == country || (o.status != 0 && o.controller == country);
      if (hex_controller(h) == nation && owned_by_country) return 1;
      // Country 39 is recognised by a flag on the hex instead of by its owner.
      const bool in_country = country == 39 ? (hex_flags(h) & flag_region) != 0 : owner == country;
      if (!in_country) continue;
      for (const unit_node* u = h.units; u != nullptr; u = u->next) {
        if (u->nationality == nation) return 1;
      }
    }
  }
  return 0;
}

int find_unbased_air(int& col, int& row) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (c == 5 && r == 1) continue;
      for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
        if (u->kind != kind_air || get_side(u->nation) != phasing_side) continue;
        // The first matching air unit stands for the whole hex, because the factor total covers
        // the hex; hence the break after it. The outputs are written only when a hex is found.
        if (air_factors_in_hex(c, r) > air_capacity(c, r, u->nation)) {
          col = c;
          row = r;
          return 1;
        }
        break;
      }
    }
  }
  return 0;
}

void reduce_air_overstack() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      if (col == 5 && row == 1) continue;
      // Each pass takes the excess from one air unit; a pass that removes nothing ends it.
      for (int pass = 0; pass < 64; ++pass) {
        unit_node* air = nullptr;
        for (unit_node* u = hex_at(col, row).units; u != nullptr && air == nullptr; u = u->next) {
          if (u->kind == kind_air) air = u;
        }
        if (air == nullptr) break;
        const int excess = air_factors_in_hex(col, row) - air_capacity(col, row, air->nation);
        if (excess <= 0) break;
        bring_unit_to_top(air, col, row);
        // One unit loses no more than it has. With an excess of 7, a unit of 5 is used up in the
        // first pass and the next air unit loses 2.
        const int loss = excess < factors_of(air) ? excess : factors_of(air);
        if (play_hooks.reduce_top_air_unit(col, row, loss) <= 0) break;
        data_hooks.redraw_hex(col, row);
      }
    }
  }
}

// Outlines the stack by setting selected, the field that a picked unit also uses, so callers pair
// this with unmark_ground_units when the matter is settled.
void mark_ground_units(int col, int row) {
  for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->nationality != 0) u->selected = 1;
  }
  data_hooks.redraw_hex(col, row);
}

void unmark_ground_units(int col, int row) {
  for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->nationality != 0) u->selected = 0;
  }
  data_hooks.redraw_hex(col, row);
}

void check_overstack_remaining() {
  int col = 0;
  int row = 0;
  if (play_hooks.find_overstacked_hex(col, row) != 0) {
    data_hooks.show_prompt("Overstacked units remain");
    data_hooks.make_hex_visible(col, row);
    mark_ground_units(col, row);
    return;
  }
  // No overstacked hex is left, so the nested phase closes and quit_flag ends the event loop that
  // run_overstack_removal started.
  pop_phase();
  quit_flag = 1;
}

// Only opens the nested phase; the caller supplies the event loop in which the units are picked.
void start_unsupplied_elimination() {
  data_hooks.show_prompt("Select a purple-outlined unit to eliminate for lack of supply");
  ai_step_pending = 1;
  push_phase(phase_overstack, 0);
}

void run_overstack_removal() {
  // ai_driven is switched off for the loop when the computer is phasing, and the saved value is
  // put back however the loop ends.
  const std::int32_t driven = ai_driven;
  if ((computer_sides & phasing_side) != 0) ai_driven = 0;
  play_ui.run_event_loop();
  ai_driven = driven;
}

void set_phase_title(const char* text) {
  phase_title = text;
  play_ui.draw_window(11);
}

void end_sr_phase() {
  if (phasing_side == 2) {
    // The warning comes before the question about being finished, so that the player can still
    // answer No and send factors back.
    check_eastern_front_garrison(2);
    check_eastern_front_garrison(4);
  }
  if (turn_number == 2 && phasing_side == 2) {
    // The computer's answers are queued before the box opens: its Ok, then the Yes of the
    // question that follows.
    if ((computer_sides & 2) != 0) {
      play_hooks.post_ok_key();
      play_hooks.post_yes_no_key(1);
    }
    play_ui.show_message("All units in East Europe will be eliminated");
  }
  if (!play_ui.ask_yes_no("Have you finished the SR of all units?")) return;
  play_hooks.remove_stranded_units();
  int col = 0;
  int row = 0;
  // A human player may go back and correct the stack. This happens before anything below is
  // cleared, so the phase continues unchanged.
  if (play_hooks.find_overstacked_hex(col, row) != 0) {
    mark_ground_units(col, row);
    if (!computer_phasing() && !play_ui.ask_yes_no("There are overstacked units that will be removed. Continue?")) {
      data_hooks.make_hex_visible(col, row);
      unmark_ground_units(col, row);
      return;
    }
  }
  // A unit still picked is dropped where it stands, without a charge.
  if (sr_record.unit != nullptr) sr_record.unit->selected = 0;
  clear_record();
  set_work_buffer(0);
  return_destroyed_units();
  clear_destruction_records();
  activate_associated_minors();
  // The result steers the rest: it selects the kind of elimination and decides whether the turn is
  // ended at the bottom.
  const bool all_supplied = check_land_supply() == 0;
  if (all_supplied) {
    play_hooks.redraw_interface();
    clear_unit_marks();
  }
  if (find_unbased_air(col, row) != 0) {
    if (computer_phasing()) play_hooks.post_yes_no_key(1);
    if (!play_ui.ask_yes_no("There are air factors that are not in a city or airbase. Continue?")) {
      // Back to the air-basing step: its Done runs this sequence again from the start.
      data_hooks.make_hex_visible(col, row);
      resume_sr_phase();
      return;
    }
    // Air factors are cut only after the player has agreed to it; a refusal has already left the
    // function.
    reduce_air_overstack();
  }
  play_hooks.remove_stray_bridgeheads();
  if (play_hooks.find_overstacked_hex(col, row) != 0) {
    mark_ground_units(col, row);
    data_hooks.make_hex_visible(col, row);
    if (all_supplied) play_hooks.start_overstack_elimination();
    else start_unsupplied_elimination();
    run_overstack_removal();
    // The nested loop ended through quit_flag, which must not reach the outer loop.
    quit_flag = 0;
    unmark_ground_units(col, row);
  }
  check_russian_dow_marks();
  if (phasing_side == 2) {
    // Now the garrison count has consequences: it is made after the eliminations, so units removed
    // above no longer help.
    check_eastern_front_garrison(0);
    if (phase != phase_final_supply) set_phase_title("END PLAYER-TURN");
    check_russian_garrison();
  }
  // The turn's clean-up comes before the next player turn starts.
  set_phase_title("END PLAYER-TURN");
  free_all_unit_plans();
  reset_sr_allowances();
  // When the supply check reported something, the function returns without ending the player turn.
  if (all_supplied) end_player_turn();
}

int has_adjacent_friendly_hex(int nation, int col, int row, int all_sides) {
  int found = 0;
  for_each_neighbour(col, row, all_sides != 0, [&](int c, int r) {
    if (is_friendly_hex(nation, c, r) != 0) found = 1;
    return found != 0;
  });
  return found;
}

int has_adjacent_marked_enemy(int nation, int col, int row, int all_sides) {
  int found = 0;
  for_each_neighbour(col, row, all_sides != 0, [&](int c, int r) {
    for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
      // Only ground units that are selected and not out of supply count, so the result depends on
      // marks the caller has set beforehand.
      if (u->kind == kind_ground && u->selected != 0 && u->supply != supply_unsupplied &&
          nations_at_war(u->nation, nation) != 0) {
        found = 1;
      }
    }
    return found != 0;
  });
  return found;
}

int has_adjacent_enemy_supply_path(int nation, int col, int row) {
  const int side = get_side(nation);
  if (side == 0) return 0;
  // The paths of the opposing side are consulted. A neighbour must lie on one and also be
  // controlled by a nation at war with this one; a nation without a side has no opposing paths.
  const hex_bitmap& paths = side_path_hexes[static_cast<std::size_t>(other_side(side))];
  int found = 0;
  for_each_neighbour(col, row, false, [&](int c, int r) {
    if (hex_bit(paths, c, r) && mutually_at_war(hex_controller(hex_at(c, r)), nation)) found = 1;
    return found != 0;
  });
  return found;
}

int sr_front_nibble(int col, int row) {
  const hex_record& hex = hex_at(col, row);
  const int water = water_fronts(hex);
  // Water comes first, so a coastal hex is judged by its sea and an inland hex by its land front.
  return water != 0 ? water : land_fronts(hex);
}

int sr_front_change_allowed(int col, int row, int col2, int row2) {
  if (!is_map_position(col, row) || !is_map_position(col2, row2)) return 0;
  const int f1 = sr_front_nibble(col, row);
  const int f2 = sr_front_nibble(col2, row2);
  if (sea_areas_compatible(f1, f2) != 0) return 1;
  auto east_no_passage = [](int f) { return (f & front_east) != 0 && (f & front_extra) == 0; };
  // Tries both directions, so the result does not depend on which hex is the start.
  auto either = [&](auto a, auto b) { return (a(f1) && b(f2)) || (a(f2) && b(f1)); };
  auto med = [](int f) { return (f & front_med) != 0; };
  auto east_passage = [](int f) { return (f & front_east) != 0 && (f & front_extra) != 0; };
  if (either(west_no_passage, east_no_passage)) {
    // Between West and East, the phasing side must hold 18,9, or else both 20,8 and 21,8.
    return (aligned_with_phasing(18, 9) || (aligned_with_phasing(20, 8) && aligned_with_phasing(21, 8))) ? 1 : 0;
  }
  if (either(west_no_passage, med)) return aligned_with_phasing(gibraltar_col, gibraltar_row) ? 1 : 0;
  if (either(west_no_passage, west_passage)) {
    // The way round through Suez is open to side 1 in state 1 and to side 2 in state 2.
    if ((suez_state == 1 && phasing_side == 1) || (suez_state == 2 && phasing_side == 2)) return 1;
  }
  if (either(east_passage, med)) {
    // All four hexes of this passage must be held; losing one of them closes it.
    return (aligned_with_phasing(29, 25) && aligned_with_phasing(30, 25) && aligned_with_phasing(28, 26) &&
            aligned_with_phasing(28, 27))
               ? 1
               : 0;
  }
  return 0;
}

int sr_via_gibraltar_allowed(int col, int row, int col2, int row2) {
  if (!is_map_position(col, row) || !is_map_position(col2, row2)) return 0;
  // Reads water fronts alone, without the fallback to land in sr_front_nibble, so an inland hex
  // does not qualify.
  const int a = water_fronts(hex_at(col, row));
  const int b = water_fronts(hex_at(col2, row2));
  const bool pair = (west_no_passage(a) && (b & front_med) != 0) || (west_no_passage(b) && (a & front_med) != 0);
  return pair && aligned_with_phasing(gibraltar_col, gibraltar_row) ? 1 : 0;
}

int is_north_africa_country(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  switch (hex_owner(hex_map[col][row])) {
    case 28: case 29: case 30: case 37: case 38: return 1;
    default: return 0;
  }
}

// Columns from 32 on are left out, even where the owner is one of the North African countries.
int is_north_africa_hex(int col, int row) { return col < 32 && is_north_africa_country(col, row) != 0 ? 1 : 0; }

int german_factors_in_africa() {
  int sum = 0;
  for (int col = 0; col <= 35; ++col) {
    for (int row = 27; row < map_rows; ++row) {
      if (is_north_africa_hex(col, row) == 0) continue;
      for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        // Lent Italian units have nation 5 but nationality 6, and do not count against the German
        // limit.
        if (u->nation == 5 && u->nationality != 6) sum += factors_of(u);
      }
    }
  }
  return sum;
}

int german_africa_limit() {
  int allied = 0;
  for (const unit_node* u = hex_at(malta_col, malta_row).units; u != nullptr; u = u->next) {
    if ((u->kind == kind_air || u->kind == kind_naval) && alignment(u->nation) == 1) allied += factors_of(u);
  }
  // Allied air and naval factors at Malta lower the limit: 5 air and 9 naval factors leave 4. More
  // than 18 make it negative, which bars further entry altogether.
  return 18 - allied;
}

int lent_italian_factors() {
  int sum = 0;
  for (const auto& column : hex_map) {
    for (const hex_record& hex : column) {
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->nationality == 6 && u->nation == 5) sum += factors_of(u);
      }
    }
  }
  return sum;
}

int units_srd_from_box() {
  int count = 0;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      if (owner_of(col, row) == 3) continue;
      for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        // A unit counts when its recorded start hex is in the box and its present hex is not, so
        // an aborted SR drops out of the count again.
        if (is_map_position(u->col, u->row) && owner_of(u->col, u->row) == 3) ++count;
      }
    }
  }
  if (nation_at(3).pending_grant != 0) count += box_exit_extra;
  return count;
}

int has_escort_fleet(int nation, int col, int row) {
  if (!is_map_position(col, row)) return 0;
  return eligible_escort(nation, col, row) != nullptr ? 1 : 0;
}

int ussr_garrison_short() {
  if (!conquered(4)) return 0;
  // Both garrison figures must be met: 45 and 30 pass, while 44 or 29 is short. While nation 4 is
  // unconquered there is no garrison to keep.
  return aligned_factors_in_russia(2, 0) < 45 || aligned_factors_in_russia(2, 1) < 30 ? 1 : 0;
}

int box_exit_area() {
  const bool france = conquered(1);
  const bool britain = conquered(2);
  // The codes name where units from the box may go: 99 for both countries, 2 or 1 for the one not
  // conquered, and 42 when both are lost, which the switches treat as their default.
  if (!france && !britain) return 99;
  if (france && !britain) return 2;
  if (britain && !france) return 1;
  return 42;
}

int is_box_exit_hex(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  const int owner = owner_of(col, row);
  switch (box_exit_area()) {
    case 99: return owner == 1 || (owner == 2 && row < 12) ? 1 : 0;
    case 2: return owner == 2 && row < 12 ? 1 : 0;
    case 1: return owner == 1 ? 1 : 0;
    default: return (land_fronts(hex_at(col, row)) & front_west) != 0 ? 1 : 0;
  }
}

int is_box_deployment_hex(int col, int row, int area) {
  if (!is_map_position(col, row)) return 0;
  if (area == 2 && row > 12) return 0;
  const int owner = owner_of(col, row);
  if (area == 99) return owner == 1 || owner == 2 ? 1 : 0;
  return owner == area ? 1 : 0;
}

int is_west_exit_hex(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  // Opens the friendly West Front as a destination once France and Britain are both conquered.
  return conquered(1) && conquered(2) && (land_fronts(hex_at(col, row)) & front_west) != 0 ? 1 : 0;
}

void click_sr_hex(int, int col, int row, int) {
  if (!is_map_position(col, row)) return;
  unit_node* u = sr_record.unit;
  if (u == nullptr) {
    select_sr_unit(col, row);
    return;
  }
  // Works in any state of the SR, but needs the unit on top of its stack. It is tested before the
  // dispatch so that the start hex is not taken for a destination.
  if (col == sr_record.start_col && row == sr_record.start_row && hex_at(col, row).units == u) {
    cancel_sr();
    return;
  }
  // Fleets move in one step. Other units go from the choice of an escort to the landing and then
  // to the final hex, each stage being entered through the flags set by the one before.
  if (u->kind == kind_naval) sr_fleet(u, col, row);
  else if (sr_record.escorting == 0) sr_land_or_air(u, col, row);
  else if (sr_record.landed == 0) sr_sea_leg(u, col, row);
  else sr_after_landing(u, col, row);
}

}  // namespace game

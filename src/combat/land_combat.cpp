// Land combat on the results table.
#include "combat/land_combat.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "combat/naval_air_combat.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/state.h"
#include "play/ui_calls.h"

namespace game {

// Takes an attack held in the combat record from strengths to odds to die roll to losses.
// resolve_land_attack joins dropped units to the attack, gets its totals from work_out_totals,
// picks a column and rolls; the result then goes to an elimination, to exchange, or to
// further_rolls, which alternates rolls between the two sides until one settles the matter. The
// selected flag on units is the shared marker: attackers carry it into the resolution, and
// exchange reuses it to outline candidates for loss. The record must exist before the resolution
// starts, and strengths are stored in it before any unit is removed. combat_odds works out the
// same figures without rolling.
const std::array<std::array<std::uint8_t, 8>, 6> combat_results = {{
    {3, 3, 3, 3, 3, 3, 3, 3},
    {1, 3, 3, 4, 6, 6, 7, 2},
    {1, 1, 4, 4, 6, 7, 2, 2},
    {1, 1, 1, 3, 5, 2, 2, 2},
    {1, 1, 1, 1, 2, 2, 2, 2},
    {1, 1, 1, 2, 2, 2, 2, 2},
}};

namespace {

hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

nation_record& nation_of(int n) { return nation_table[static_cast<std::size_t>(n)]; }

// A unit without a type record counts as 0 factors, so it adds nothing to any total.
int unit_factors(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }

int ground_class_of(const unit_node* u) {
  return u->type_rec != nullptr ? u->type_rec->ground_class : 0;
}

// An index outside the nation table gives 0, which matches neither side 1 nor side 2.
int alignment_of(int n) { return n >= 0 && n < nation_count ? nation_of(n).setup_order : 0; }

bool hex_has_dropped_unit(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->mission == mission_dropped) return true;
  }
  return false;
}

void redraw(int col, int row) { data_hooks.redraw_hex(col, row); }

// Dereferences the pointer untested, so a combat record must be in place; combat_odds and
// release_attackers test for null before they call it.
combat_record& record() { return *move_combat_work.combat; }

// An eliminated air unit gives its factors back to its nation's air allowance.
void credit_air(const unit_node* u) {
  // Callers credit the unit before handing it to eliminate_unit, because its nationality and
  // factors are read from the node here.
  if (u->kind != kind_air) return;
  nation_record& n = nation_of(u->nationality);
  n.air_left = clamp_allowance(n.air_left + unit_factors(u));
}

// Eliminates every selected unit of the hex.
void eliminate_selected(int col, int row) {
  hex_record& hex = hex_at(col, row);
  // The search restarts at the head after each removal, so no pointer into the changed list is
  // carried over. The loop ends only if the hook unlinks the unit or clears its selected flag.
  for (;;) {
    unit_node* found = nullptr;
    for (unit_node* u = hex.units; u != nullptr; u = u->next) {
      if (u->selected != 0) {
        found = u;
        break;
      }
    }
    if (found == nullptr) break;
    credit_air(found);
    play_hooks.eliminate_unit(&hex.units, found);
  }
  redraw(col, row);
}

// Reads removing_side and factors_to_remove, so exchange must have set both before the prompt is
// shown.
void show_loss_prompt() {
  const combat_record& c = record();
  char text[96];
  std::snprintf(text, sizeof text, "%s: Select %d factors' worth of red-outlined units to eliminate",
                c.removing_side == 1 ? "Defender" : "Attacker", c.factors_to_remove);
  data_hooks.show_prompt(text);
}

// The totals of the attack, as the resolution works them out (dropped airborne units not yet
// joined are counted in `extra`).
struct attack_totals {
  int multiplier;
  int attack;
  int defence;   // with the multiplier, without the Finnish factors counted twice
  int plain;
  int finnish;   // added once more at single strength
};

// Air support counts for at most three times the ground factors it supports, on both sides. With
// attack_ground 4, ground support 15 and no bombardment, support is cut to 12 and attack is 16.
// With defence_ground 3, das 10 and multiplier 2, das is cut to 9, so defence is 2*3+9 = 15 and
// plain is 12. The multiplier touches ground factors only.
attack_totals work_out_totals(const combat_record& c, int extra_ground) {
  attack_totals t{};
  t.multiplier = defense_multiplier(c.col, c.row, c.directions);
  const int attack_ground = c.attack_ground + extra_ground;
  const int gs = std::min(c.ground_support, 3 * attack_ground);
  const int das = std::min(c.das, 3 * c.defence_ground);
  t.attack = attack_ground + gs + c.bombardment;
  t.defence = t.multiplier * c.defence_ground + das;
  t.plain = c.defence_ground + das;
  // Finnish factors are added a second time only where the terrain gives no benefit: 3 Finnish
  // factors at multiplier 1 defend as 3+3 = 6, while at multiplier 2 this term is 0.
  t.finnish = t.multiplier == 1 ? finnish_ground_factors(c.col, c.row) : 0;
  return t;
}

int column_of(int attack, int defence) {
  // Zero defence has to be caught before the division; the caller tells it apart from odds below
  // 1:4 by looking at the defence again.
  if (defence == 0) return no_roll_column;
  return odds_column(static_cast<float>(attack) / static_cast<float>(defence));
}

}  // namespace

int defense_multiplier(int col, int row, int directions) {
  // The flag is a second result of this call, so it is reset first; otherwise a value from an
  // earlier hex would remain.
  bridgehead_attack = 0;
  const hex_record& hex = hex_at(col, row);
  const bool invader = hex_has_landed_invader(col, row) != 0;
  int m = 1;
  switch (hex_landform(hex)) {
    case landform_clear: m = 2; break;
    case landform_mountain: m = 3; break;
    case landform_island:
    case landform_beach:
      m = invader ? 3 : 2;
      if (invader) bridgehead_attack = 1;
      break;
    case landform_swamp: m = 3; break;
    case landform_fortress:
    case landform_island_fort: m = 4; break;
    case landform_quattera: m = 2; break;
    default: m = 1; break;
  }
  // Stays 1 unless some masked side is neither river nor crossing. An empty mask therefore counts
  // as crossed.
  int crossed = 1;
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(directions, d)) continue;
    if (!has_side(river_sides(hex), d) && is_crossing_hexside(col, row, d) == 0) crossed = 0;
  }
  if (crossed != 0) bridgehead_attack = 1;
  // Only a multiplier of 2 is raised by crossings; 3 and 4 stay as they are. A clear hex attacked
  // over two river sides defends at 3, but at 2 as soon as one of the attacking sides is open
  // land.
  if (m == 2) {
    if (crossed != 0) {
      m = 3;
      bridgehead_attack = 1;
      // A dropped unit in the hex takes the crossing benefit away again unless an invader has
      // landed; bridgehead_attack stays set all the same.
      if (!invader && hex_has_dropped_unit(col, row)) m = 2;
    } else if (russian_winter == 1 && hex_owner(hex) == 4 && hex_controller(hex) != 4) {
      m = 1;
    }
  }
  return m;
}

// Makes the same side test as defense_multiplier but leaves bridgehead_attack untouched, so it can
// be asked at any time.
int all_sides_crossable(int col, int row, int directions) {
  const hex_record& hex = hex_at(col, row);
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(directions, d)) continue;
    if (!has_side(river_sides(hex), d) && is_crossing_hexside(col, row, d) == 0) return 0;
  }
  return 1;
}

// The lower bound of each band is inclusive: 12 against 5 is 2.4 and gives column 4, even odds
// give column 3, and 5:1 or better gives column 7.
int odds_column(float ratio) {
  if (ratio < 0.25f) return no_roll_column;
  // The comparison is made in double on purpose of the boundary: 1/3 as a float is slightly above
  // 1/3 as a double, so exact 1:3 odds fail this test and land in column 1.
  if (static_cast<double>(ratio) < 1.0 / 3.0) return 0;
  if (ratio < 0.5f) return 1;
  if (ratio < 1.0f) return 2;
  if (ratio < 2.0f) return 3;
  if (ratio < 3.0f) return 4;
  if (ratio < 4.0f) return 5;
  if (ratio < 5.0f) return 6;
  return 7;
}

int roll_crt(int column) {
  // The die is thrown before the column is checked, so a call with a column outside 0..7 still
  // uses up a roll. A die of 3 on column 2 reads row 2 and gives 4, the reversed odds.
  const int die = roll_die();
  if (column < 0 || column > 7) return crt_attacker_eliminated;
  return combat_results[static_cast<std::size_t>(die - 1)][static_cast<std::size_t>(column)];
}

int finnish_ground_factors(int col, int row) {
  int sum = 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->nationality == 10) sum += unit_factors(u);
  }
  return sum;
}

int dropped_airborne_factors(int col, int row) {
  // The position is checked before the map is indexed, so callers may pass a hex off the map.
  if (is_valid_hex(col, row) == 0) return 0;
  int sum = 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && ground_class_of(u) == class_airborne && u->mission == mission_dropped) {
      sum += unit_factors(u);
    }
  }
  return sum;
}

void play_explosion() {
  static constexpr std::array<const char*, 4> samples = {"explode.raw", "explode1.raw", "explode2.raw",
                                                         "explode3.raw"};
  play_ui.play_sound(samples[static_cast<std::size_t>(random_below(4))]);
}

// A defender is a unit not at war with the controller of the hex. The controller is read once
// before any removal, so the test stays the same throughout the scan.
void eliminate_defenders(int col, int row) {
  data_hooks.make_hex_visible(col, row);
  hex_record& hex = hex_at(col, row);
  const int controller = hex_controller(hex);
  const bool polish_region = (hex_flags(hex) & flag_region) != 0 && controller == 15;
  // Collect first: naval units, airbases, markers and idle air units stay in the hex.
  std::vector<unit_node*> doomed;
  for (unit_node* u = hex.units; u != nullptr; u = u->next) {
    int reference = controller;
    // In a region hex held by nation 15, a unit at war with 39 counts as an attacker even when it
    // is not at war with 15 itself.
    if (polish_region && mutually_at_war(u->nation, 39)) reference = 39;
    if (mutually_at_war(u->nation, reference)) continue;  // an attacker
    if (u->kind == kind_ground || (u->kind == kind_air && u->mission == mission_ground_support)) {
      doomed.push_back(u);
    }
  }
  for (unit_node* u : doomed) {
    credit_air(u);
    play_hooks.eliminate_unit(&hex.units, u);
  }
  redraw(col, row);
}

// Takes selected units from all six neighbours, whatever the direction mask says, and then from
// the hex itself. No unit outside the attack may be selected in these hexes when it runs.
void eliminate_attackers(int col, int row) {
  data_hooks.make_hex_visible(col, row);
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) != 0) eliminate_selected(c, r);
  }
  eliminate_selected(col, row);
  hex_record& hex = hex_at(col, row);
  // Ground support flown by the attacker stands in the target hex and need not be selected, so it
  // is found by mission and by being at war with the controller.
  for (;;) {
    unit_node* found = nullptr;
    for (unit_node* u = hex.units; u != nullptr; u = u->next) {
      if (u->kind == kind_air && u->mission == mission_ground_support &&
          mutually_at_war(u->nation, hex_controller(hex))) {
        found = u;
        break;
      }
    }
    if (found == nullptr) break;
    credit_air(found);
    play_hooks.eliminate_unit(&hex.units, found);
  }
  redraw(col, row);
}

// Empties the hex whoever the units belong to, taking the head each time until the list is null.
// Unlike the other eliminations it gives no air factors back.
void eliminate_hex_units(int col, int row) {
  data_hooks.make_hex_visible(col, row);
  hex_record& hex = hex_at(col, row);
  while (hex.units != nullptr) play_hooks.eliminate_unit(&hex.units, hex.units);
  redraw(col, row);
}

void release_attackers(int col, int row, int mark_used) {
  data_hooks.make_hex_visible(col, row);
  // Without a combat record the mask is 0, so no neighbour is touched and only the units in the
  // hex itself are released.
  const int directions = move_combat_work.combat != nullptr ? record().directions : 0;
  auto release = [mark_used](int c, int r) {
    for (unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
      if (u->selected == 0) continue;
      u->selected = 0;
      if (mark_used != 0) u->used = 1;
    }
    redraw(c, r);
  };
  for (int d = 1; d <= 6; ++d) {
    if (!has_side(directions, d)) continue;
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) != 0) release(c, r);
  }
  release(col, row);
}

namespace {

// Outlines the units that may be chosen for an exchange loss.
void outline_exchange_choices(int col, int row, bool further_roll) {
  for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    // After a further roll the phasing side's air units are outlined. After the first roll it is
    // the other side's ground units, together with air units on ground support of either side.
    if (further_roll) {
      if (u->kind == kind_air && alignment_of(u->nationality) == phasing_side) u->selected = 1;
    } else if ((u->kind == kind_ground && alignment_of(u->nationality) != phasing_side) ||
               (u->kind == kind_air && u->mission == mission_ground_support)) {
      u->selected = 1;
    }
  }
}

// An exchange: who loses all, who pays the figure. `defence` is the defence the attack is
// compared with, `shown` the figure the message gives when the defender loses all.
void exchange(int attack, int defence, int shown, bool further_roll) {
  combat_record& c = record();
  c.casualties_pending = 1;
  // Here das counts in full, without the limit of three times the ground factors that
  // work_out_totals applies.
  const int uncapped = c.defence_ground + c.das;
  char text[80];
  bool both = false;
  // Bombardment is left out of the attackers' own strength. Attack 10 with bombardment 2 against
  // defence 6 gives 8 > 6, so the defender loses all. Attack 8 with bombardment 2 against 6 ground
  // factors gives 6 > 6 and 6 > 8, both false, so both sides are eliminated.
  if (attack - c.bombardment > defence) {
    std::snprintf(text, sizeof text, "Exchange: Defender Lost All, Attacker Lost %d", shown);
    c.removing_side = 2;
    c.factors_to_remove = further_roll ? uncapped : defence;
    eliminate_defenders(c.col, c.row);
  } else if (uncapped > attack) {
    std::snprintf(text, sizeof text, "Exchange: Defender Lost %d, Attacker Lost All", attack);
    c.removing_side = 1;
    c.factors_to_remove = attack - c.bombardment;
    eliminate_attackers(c.col, c.row);
  } else {
    std::snprintf(text, sizeof text, "Exchange: Both Eliminated");
    both = true;
    eliminate_defenders(c.col, c.row);
    // Nobody is left to pay a figure, so the pending mark set above is withdrawn and no loss
    // prompt follows.
    c.casualties_pending = 0;
    data_hooks.show_prompt(further_roll ? "Select another hex to attack" : "Select a hex to attack");
    eliminate_attackers(c.col, c.row);
  }
  // Outlining must come after the eliminations: eliminate_attackers removes every selected unit in
  // the hex, and would take freshly outlined defenders with it.
  outline_exchange_choices(c.col, c.row, further_roll);
  play_ui.show_message(text);
  play_ui.draw_window(4);
  if (!both) show_loss_prompt();
}

// Eliminates the defender on a 2; an attack on air units alone leaves them to the advance.
void defender_eliminated(int col, int row, bool quiet_on_air) {
  const hex_record& hex = hex_at(col, row);
  // An empty hex does not count as air alone, so the message still appears for it.
  bool only_air = hex.units != nullptr;
  for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
    if (u->kind != kind_air) only_air = false;
  }
  if (quiet_on_air && only_air) return;
  play_ui.show_message("Defender Eliminated");
  eliminate_defenders(col, row);
}

// The chain of further rolls from a result of 4..7: the defender rolls first.
int further_rolls(int code) {
  combat_record& c = record();
  // Roller 2 is the defender and roller 1 the attacker. The strengths come from the record as
  // stored before the first roll and do not change along the chain.
  int roller = 2;
  for (;;) {
    const int attack = c.attack_strength;
    // Terrain helps the defender only while the attacker rolls; when the defender rolls, its plain
    // strength is used. With attack 6, plain 4 and defence 8, the defender's reversed odds are 4/6
    // and the attacker's 6/8, both column 2.
    const int defence = roller == 2 ? c.defence_plain : c.defence_strength;
    int column = 0;
    if (code == crt_reversed_odds) {
      const int top = roller == 1 ? attack : defence;
      const int bottom = roller == 1 ? defence : attack;
      // A side with nothing to roll against has odds beyond the table.
      column = bottom == 0 ? 7 : odds_column(static_cast<float>(top) / static_cast<float>(bottom));
    } else {
      column = code == crt_again_column3 ? 3 : (code == crt_again_column2 ? 2 : 1);
    }
    // Odds below 1:4 count against whoever is rolling. The code says attacker here, and the swap
    // below turns it into the defender's loss when the defender rolls.
    const int raw = column == no_roll_column ? crt_attacker_eliminated : roll_crt(column);
    int effective = raw;
    if (roller == 2) {
      // The defender's roll reads the table from its own side.
      if (raw == crt_attacker_eliminated) effective = crt_defender_eliminated;
      else if (raw == crt_defender_eliminated) effective = crt_attacker_eliminated;
    }
    play_explosion();
    if (effective == crt_defender_eliminated) {
      play_ui.show_message("Defender Eliminated");
      eliminate_defenders(c.col, c.row);
    } else if (effective == crt_attacker_eliminated) {
      play_ui.show_message("Attacker Eliminated");
      eliminate_attackers(c.col, c.row);
      data_hooks.show_prompt("Select another hex to attack");
    } else if (effective == crt_exchange) {
      exchange(attack, c.defence_ground + c.das, c.defence_ground + c.das, true);
      // The losses are still to be chosen or both sides are gone, so the exchange ends the chain
      // without reporting a defender eliminated.
      return 0;
    }
    // The unswapped code decides whether the chain goes on: 4 to 7 become the basis of the next
    // roll, which passes to the other side through 3 - roller.
    if (raw < crt_reversed_odds) {
      play_ui.draw_window(4);
      return effective == crt_defender_eliminated ? 1 : 0;
    }
    code = raw;
    roller = 3 - roller;
  }
}

}  // namespace

int resolve_land_attack() {
  combat_record& c = record();
  const int col = c.col, row = c.row;
  hex_record& hex = hex_at(col, row);
  for (unit_node* u = hex.units; u != nullptr; u = u->next) {
    // Selecting the unit as its factors are added keeps a second pass from adding them again. This
    // has to precede work_out_totals, which is called with no extra factors.
    if (u->mission == mission_dropped && u->selected == 0) {
      u->selected = 1;
      c.attack_ground += unit_factors(u);
    }
  }
  redraw(col, row);
  // Clears the declared-this-turn mark in the attacker's relations toward every nationality
  // present in the hex. It reads the defenders from the list, so it has to run before any
  // elimination.
  auto credit = [&hex](const unit_node* attacker) {
    for (const unit_node* d = hex.units; d != nullptr; d = d->next) {
      nation_of(attacker->nationality).relations[d->nationality] &=
          static_cast<std::uint8_t>(~relation_declared_this_turn);
    }
  };
  for (int d = 1; d <= 6; ++d) {
    int nc = col, nr = row;
    step_hex(nc, nr, d);
    if (is_valid_hex(nc, nr) == 0) continue;
    for (const unit_node* u = hex_at(nc, nr).units; u != nullptr; u = u->next) {
      if (u->selected != 0) credit(u);
    }
  }
  for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
    if (u->selected != 0) credit(u);
  }
  set_hex_flags(hex, hex_flags(hex) | flag_attacked);

  const attack_totals t = work_out_totals(c, 0);
  // further_rolls works from these stored figures. The second count of Finnish factors is kept out
  // of them and enters only the first roll.
  c.attack_strength = t.attack;
  c.defence_strength = t.defence;
  c.defence_plain = t.plain;
  const int defence = t.defence + t.finnish;
  // An attack without strength ends here with no roll and no losses, though the hex has already
  // been marked as attacked.
  if (t.attack == 0) return 0;

  const int column = column_of(t.attack, defence);
  int result = 0;
  if (column == no_roll_column) {
    // No die is rolled in either case: an undefended hex falls at once, and odds below 1:4 destroy
    // the attacker.
    result = defence == 0 ? crt_defender_eliminated : crt_attacker_eliminated;
  } else {
    result = roll_crt(column);
  }
  play_ui.play_sound("explode.raw");
  play_explosion();
  int eliminated = 0;
  switch (result) {
    case crt_attacker_eliminated:
      play_ui.show_message("Attacker Eliminated");
      eliminate_attackers(col, row);
      break;
    case crt_defender_eliminated:
      defender_eliminated(col, row, true);
      // Reports success even when defender_eliminated left air units standing in the hex.
      eliminated = 1;
      break;
    case crt_exchange:
      exchange(t.attack, defence, defence, false);
      return 0;
    default:
      return further_rolls(result);
  }
  play_ui.draw_window(4);
  return eliminated;
}

bool combat_odds(int& attack, int& defence, int& column) {
  if (move_combat_work.combat == nullptr) return false;
  const combat_record& c = record();
  if (is_valid_hex(c.col, c.row) == 0) return false;
  // Dropped units not yet selected are added for display only. Once resolve_land_attack has
  // selected them they are in attack_ground and are skipped here, so they are not counted twice.
  const int extra = c.resolved != 0 ? 0 : [&c] {
    int sum = 0;
    for (const unit_node* u = hex_at(c.col, c.row).units; u != nullptr; u = u->next) {
      if (u->mission == mission_dropped && u->selected == 0) sum += unit_factors(u);
    }
    return sum;
  }();
  // Changes no unit or strength, but defense_multiplier sets bridgehead_attack afresh on the way.
  const attack_totals t = work_out_totals(c, extra);
  attack = t.attack;
  defence = t.defence + t.finnish;
  column = column_of(attack, defence);
  return true;
}

}  // namespace game

// Attacks of normal and exploitation combat: the hex attacked, its attackers, the Done that
// resolves them, the exchange paid by clicks, the advance, bridgeheads and breakthroughs.
#include "combat/attack.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "combat/air_missions.h"
#include "combat/attrition.h"
#include "combat/combat_steps.h"
#include "combat/displacement.h"
#include "combat/elimination.h"
#include "combat/hooks.h"
#include "combat/land_combat.h"
#include "combat/movement.h"
#include "combat/naval_air_combat.h"
#include "combat/naval_missions.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/supply.h"
#include "play/ui_calls.h"
#include "ui/overview.h"

namespace game {

// Runs one land attack at a time as a chain of states kept in the shared combat record, moved on
// by clicks and by Done. Clicks mark a target and its attackers, Done resolves the fight, and
// further clicks pay losses, advance units or move armour before a last Done closes the attack.
// The flags casualties_pending, resolved, advanced, breakthrough_stage and invasion_state decide
// what the next click or Done means, so the order in which they are tested matters. Control can
// nest: a bridgehead choice may run its own event loop until a click or Done ends it.
constinit std::uint8_t target_held_ground = 0;

namespace {

constexpr const char* designate_prompt =
    "Select the Phasing-Player ground unit(s) that will attack the marked hex";
constexpr const char* advance_or_done =
    "Select one or more red-outlined units to advance, or press Done";
constexpr const char* breakthrough_prompt = "Select armor unit(s) to move to Breakthrough hex";
constexpr const char* another_hex = "Select another hex to attack, or press Done";
constexpr const char* unpaid = "You must finish removing casualties, remove %d factors";
constexpr const char* stacked_message = "There are units stacked with the enemy that must attack";

nation_record& nation_at(int n) { return nation_table[static_cast<std::size_t>(n)]; }
hex_record& hex_at(int col, int row) { return hex_map[col][row]; }

// Guards mutually_at_war: a nation of 0 or outside the table is at war with no one.
bool at_war(int a, int b) {
  if (a <= 0 || a >= nation_count || b <= 0 || b >= nation_count) return false;
  return mutually_at_war(a, b);
}
int alignment_of(int n) { return n > 0 && n < nation_count ? nation_at(n).setup_order : 0; }
// A unit without a type record counts 0 factors, and class_of gives it class 0.
int factors_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }
int class_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->ground_class : 0; }
bool computer_plays(int side) { return (computer_sides & side) != 0; }
// Gives 0 outside a minor sub-turn, so callers use the result both as the test and as the nation.
int subturn_nation() {
  if (!in_minor_subturn()) return 0;
  return move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)];
}

// Creates the record on first use, so callers need no null test. A col and row of 255 lie off the
// map and stand for no target, which is what has_target looks for.
combat_record& record() {
  if (move_combat_work.combat == nullptr) {
    move_combat_work.combat = new_record<combat_record>(38);
    move_combat_work.combat->col = move_combat_work.combat->row = 255;
  }
  return *move_combat_work.combat;
}

bool has_target() { return is_map_position(record().col, record().row); }

void prompt_count(const char* format, int n) {
  std::array<char, 120> text{};
  std::snprintf(text.data(), text.size(), format, n);
  data_hooks.show_prompt(text.data());
}

void refuse(const char* text) { data_hooks.bad_click(text); }

// A land side or a crossing is enough for side d, counted from 1 to 6.
bool joined(int col, int row, int d) {
  const hex_record& h = hex_at(col, row);
  return has_side(land_sides(h) | crossing_sides(h), d);
}

template <class Visit>
void each_hex(Visit visit) {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) visit(col, row);
  }
}

// An invasion fleet with cargo whose move ends in the hex.
bool invasion_ends_at(int col, int row) {
  for (const fleet_move_record* m = move_combat_work.fleet_moves; m != nullptr; m = m->next) {
    if (m->mission != mission_invasion || m->cargo == nullptr || m->length < 1) continue;
    // The last hex of the path is entry length - 1, so a length of 3 reads entry 2. A length
    // beyond fleet_path_size is cut back to stay inside the array.
    const auto& last = m->path[static_cast<std::size_t>(std::min(m->length, fleet_path_size) - 1)];
    if (last[0] == col && last[1] == row) return true;
  }
  return false;
}

bool selected_ground_in(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->selected != 0) return true;
  }
  return false;
}

unit_node* first_with_mission(int col, int row, int mission) {
  for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->mission == mission) return u;
  }
  return nullptr;
}

bool has_naval_mission(int col, int row, int mission) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_naval && u->mission == mission) return true;
  }
  return false;
}

// A selected unit next to the target (across a land hexside or crossing) friendly to its
// controller.
bool friendly_selected_next_to_target() {
  // Once a landed unit has taken the hex, its controller is on the attacker's side, so this finds
  // designated attackers next door that could still move in. A selected unit counts whatever its
  // kind.
  const combat_record& r = record();
  const int controller = hex_controller(hex_at(r.col, r.row));
  for (int d = 1; d <= 6; ++d) {
    if (!joined(r.col, r.row, d)) continue;
    int c = r.col, w = r.row;
    step_hex(c, w, d);
    if (!is_map_position(c, w)) continue;
    for (const unit_node* u = hex_at(c, w).units; u != nullptr; u = u->next) {
      if (u->selected != 0 && !at_war(u->nation, controller)) return true;
    }
  }
  return false;
}

// The count must be strictly below the limit, so that one more unit fits.
bool room_for_ground(int col, int row, int nation) {
  return stacking_unit_count(col, row) < ground_stack_limit(nation, col, row);
}

void ask_bridgehead(const char* question, int first_advance);

// --- Choosing the hex to attack ---

void choose_target(int col, int row) {
  // The tests come first and change nothing. Only after they have all passed is the target written
  // to the record and its factors added up from the units in the hex.
  combat_record& r = record();
  hex_record& h = hex_at(col, row);
  const int form = hex_landform(h);
  if (form < landform_clear || form > landform_quattera) {
    refuse("Choose a ground hex");
    return;
  }
  const int controller = hex_controller(h);
  const int minor = subturn_nation();
  if (minor != 0) {
    // A minor may also attack a hex flagged as region whose controller is at war with nation 39,
    // even without a war of its own against that controller.
    const bool region = (hex_flags(h) & flag_region) != 0 && at_war(controller, 39);
    if (!at_war(minor, controller) && !region) {
      std::array<char, 80> text{};
      std::snprintf(text.data(), text.size(), "You can only choose a hex at war with %s",
                    nation_name(minor));
      refuse(text.data());
      return;
    }
  } else {
    // Controllers of alignment 1 or 5 can be attacked while side 2 is phasing, those of 2 or 7
    // while side 1 is. Any other alignment is refused with message 114.
    const int a = alignment_of(controller);
    const bool ok =
        ((a == 1 || a == 5) && phasing_side == 2) || ((a == 2 || a == 7) && phasing_side == 1);
    if (!ok) {
      show_error(114);
      return;
    }
  }
  // There must be a possible attacker: an invasion that ends here, or an unused ground unit at war
  // with the controller. The loop looks in the hex itself as direction 0, then across the joined
  // hexsides.
  bool attacker = invasion_ends_at(col, row);
  for (int d = 0; d <= 6 && !attacker; ++d) {
    int c = col, w = row;
    if (d > 0) {
      if (!joined(col, row, d)) continue;
      step_hex(c, w, d);
      if (!is_map_position(c, w)) continue;
    }
    for (const unit_node* u = hex_at(c, w).units; u != nullptr; u = u->next) {
      if (u->kind == kind_ground && u->used == 0 && at_war(u->nation, controller)) attacker = true;
    }
  }
  if (!attacker) {
    show_error(115);
    return;
  }
  if (step == 18 && !hex_has_ground_unit(col, row)) {
    show_error(116);
    return;
  }
  if ((hex_flags(h) & flag_attacked) != 0) {
    show_error(117);
    return;
  }
  bridgehead_attack = 0;
  r.col = col;
  r.row = row;
  h.marks |= 1;
  data_hooks.redraw_hex(col, row);
  r.defence_ground = r.das = r.ground_support = r.attack_ground = 0;
  // Dropped and landed units stand in the target but attack it, so they stay out of the defence:
  // defenders of 3 and 2 factors beside a dropped unit of 1 give 5. Air support is split by war
  // with the controller, enemies into ground_support and the rest into das.
  for (unit_node* u = h.units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->mission != mission_dropped && u->mission != mission_landed) {
      r.defence_ground += factors_of(u);
    }
    if (u->kind == kind_air && u->mission == mission_ground_support) {
      (at_war(u->nation, controller) ? r.ground_support : r.das) += factors_of(u);
    }
  }
  // State 1 means an invasion takes part in this attack. It becomes 2 while units are picked to go
  // back with the fleet, and 0 once that is over.
  if (has_naval_mission(col, row, mission_invasion)) {
    r.invasion_state = 1;
    r.bombardment = invasion_bombardment(col, row);
    r.invaders_present = first_with_mission(col, row, mission_landed) != nullptr ? 1 : 0;
  } else {
    r.bombardment = 0;
  }
  // Units dropped here join the attack without a click. The test for selected keeps a unit from
  // being counted twice.
  for (unit_node* u = h.units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->mission == mission_dropped && at_war(u->nation, controller) &&
        u->selected == 0) {
      u->selected = 1;
      r.attack_ground += factors_of(u);
      if (class_of(u) == class_armor) ++r.armor_count;
    }
  }
  select_hex(col, row);
  // designate looks only at the top unit of a hex, so a landed unit is brought up to be ready for
  // the next click.
  if (unit_node* landed = first_with_mission(col, row, mission_landed))
    bring_unit_to_top(landed, col, row);
  data_hooks.show_prompt("Select units to attack marked hex.");
}

// --- Designation of attackers ---

void designate(int col, int row) {
  // Toggles the top unit of the clicked hex. After the tests an unselected unit joins the attack
  // and a selected one leaves it; directions, armor_count and attack_ground change both ways and
  // must stay in step with the selections.
  combat_record& r = record();
  unit_node* u = hex_at(col, row).units;
  if (u == nullptr) {
    data_hooks.show_prompt(designate_prompt);
    return;
  }
  const hex_record& target = hex_at(r.col, r.row);
  const int controller = hex_controller(target);
  const bool in_target = col == r.col && row == r.row;
  const int minor = subturn_nation();
  if (minor != 0) {
    if (u->nationality != minor) {
      std::array<char, 80> text{};
      std::snprintf(text.data(), text.size(), "You can only choose %s units!", nation_name(minor));
      refuse(text.data());
      return;
    }
  } else if (alignment_of(u->nation) != phasing_side) {
    refuse(phasing_side == 1 ? "You may Select only an Allied unit"
                             : "You may Select only an Axis unit");
    return;
  }
  if (!at_war(u->nation, controller)) return show_error(118);
  if (nation_has_offensive(u->nation, land_fronts(target)) == 0) return show_error(119);
  if (u->kind != kind_ground) return show_error(120);
  if (u->mission == mission_dropped && !in_target && hex_has_enemy_ground(u->nation, col, row)) {
    refuse("This unit must attack the hex it dropped on");
    return;
  }
  if (class_of(u) == class_replacement) return show_error(121);
  // In exploitation only units carrying a mission may attack; breakthrough_move stores the attack
  // number in that field.
  if (step == 18 && u->mission == 0) return show_error(122);
  if (u->mission == mission_landed && !in_target) return show_error(123);
  // Infantry cannot attack a hex without ground units, and advance() likewise keeps it out of a
  // hex that held none.
  if (class_of(u) == class_infantry && !hex_has_ground_unit(r.col, r.row)) return show_error(124);
  if (hex_neighbours_clear(r.col, r.row, u->nation) == 0) return show_error(125);
  // The direction runs from the target to the attacker. It stays 0 for a unit inside the target,
  // which therefore sets no bit in directions.
  int d = 0;
  if (!in_target) {
    d = direction_to(r.col, r.row, col, row);
    if (d == 0) return show_error(126);
    if (!joined(r.col, r.row, d)) return show_error(127);
  }
  if (u->used != 0) return show_error(128);
  if (u->mission != 0 && u->mission != mission_dropped && u->mission != mission_landed &&
      step != 18) {
    return show_error(129);
  }
  if (u->selected == 0) {
    // Dropped and airborne units are let off the limit on attackers from one hex, and in step 18
    // the limit is not applied.
    const bool airborne = u->mission == mission_dropped || class_of(u) == class_airborne;
    if (step != 18 && !airborne && hex_has_two_attackers(col, row) != 0) return show_error(130);
    // Side d is kept as bit d - 1: an attacker across side 3 sets the value 4. check_paris_rule
    // passes this mask on for the defence multiplier.
    if (d > 0) r.directions |= static_cast<std::uint8_t>(1u << (d - 1));
    u->selected = 1;
    if (!in_target && step != 18) {
      // Not done in step 18, where the stored hex must stay as breakthrough_move set it: advance()
      // measures its limit of two hexes from there.
      u->col = static_cast<std::uint8_t>(col);
      u->row = static_cast<std::uint8_t>(row);
    }
    if (class_of(u) == class_armor) ++r.armor_count;
    r.attack_ground += factors_of(u);
  } else {
    // An airborne unit that dropped into this fight cannot be taken out of it again.
    if (class_of(u) == class_airborne && u->mission == mission_dropped) return;
    u->selected = 0;
    // The bit stays while another selected ground unit in the same hex attacks across that side.
    // The unit's own selected flag must be cleared before this test.
    if (d > 0 && !selected_ground_in(col, row))
      r.directions &= static_cast<std::uint8_t>(~(1u << (d - 1)));
    if (class_of(u) == class_armor) --r.armor_count;
    r.attack_ground -= factors_of(u);
  }
  data_hooks.redraw_hex(col, row);
}

// --- Paying an exchange ---

// An air unit loses factors through the number chooser; a ground unit goes whole. A
// computer-played side is not asked: it loses as many factors as it owes, at most the unit's.
int take_loss(int col, int row, unit_node* u, bool defender) {
  combat_record& r = record();
  if (u->kind == kind_air) {
    // A unit of 5 factors facing a debt of 3 can lose at most 3. When the most is 1 there is
    // nothing to choose, and the question is skipped.
    const int n = std::min(factors_of(u), r.factors_to_remove);
    int chosen = n;
    if (n != 1 && !computer_plays(defender ? other_side(phasing_side) : phasing_side)) {
      std::array<char, 80> title{}, text{};
      std::snprintf(title.data(), title.size(),
                    defender ? "Defender May select up to %d Factors to Eliminate"
                             : "Attacker may select up to %d Factors to Eliminate",
                    n);
      std::snprintf(text.data(), text.size(),
                    defender ? "Total Factors Defender must Eliminate %d"
                             : "Total Factors Attacker must Eliminate %d",
                    r.factors_to_remove);
      chosen = play_ui.choose_number(title.data(), text.data(), n);
    }
    // Choosing nothing pays nothing: the debt stands and pay_exchange prompts for it again.
    if (chosen <= 0) return 0;
    return reduce_top_air_unit(col, row, chosen);
  }
  // Read before the unit is eliminated. A ground unit can overpay: 4 factors against a debt of 3
  // leave -1, which pay_exchange takes as settled.
  const int f = factors_of(u);
  eliminate_unit(&hex_at(col, row).units, u);
  return f;
}

// Opens the advance once the attacker has paid. In an invasion with selected ground units in the
// target, the hex is taken at once and a bridgehead is offered before the attack counts as
// resolved.
void secure_after_defender_loss() {
  combat_record& r = record();
  const int attacker = attacking_nation();
  if (r.invasion_state != 0 && selected_ground_in(r.col, r.row)) {
    if (unit_node* landed = first_with_mission(r.col, r.row, mission_landed))
      take_hex_control(landed->nation, r.col, r.row);
    displace_units_in_hex(r.col, r.row);
    ask_bridgehead("Do you wish to place a bridgehead?", 0);
    // With no room left, or no selected unit next door that could follow, the advance is skipped.
    // Armour then goes straight to the breakthrough stage unless this is step 18; otherwise the
    // attack is closed.
    if ((!room_for_ground(r.col, r.row, attacker) || !friendly_selected_next_to_target()) &&
        selected_ground_in(r.col, r.row)) {
      if (unit_node* landed = first_with_mission(r.col, r.row, mission_landed))
        take_hex_control(landed->nation, r.col, r.row);
      displace_units_in_hex(r.col, r.row);
      if (r.armor_count != 0 && step != 18) {
        r.advanced = r.breakthrough_stage = 1;
      } else {
        // The flags are set before the call, so that do_combat_resolution takes its closing path
        // and neither resolves the attack again nor opens a breakthrough.
        r.breakthrough_stage = r.advanced = r.resolved = 1;
        do_combat_resolution();
        return;
      }
    }
  }
  r.resolved = 1;
  return_ground_support(r.col, r.row);
  data_hooks.show_prompt(advance_or_done);
}

void pay_exchange(int col, int row) {
  combat_record& r = record();
  unit_node* u = hex_at(col, row).units;
  if (u == nullptr) return;
  const bool in_target = col == r.col && row == r.row;
  int removed = 0;
  // A removing_side of 1 makes the defender pay, with the top ground or air unit of the target.
  // Otherwise the attacker pays, with selected units or with its air support over the target.
  if (r.removing_side == 1) {
    if (!in_target || get_side(u->nation) == phasing_side) return;
    if (u->kind != kind_ground && u->kind != kind_air) return;
    removed = take_loss(col, row, u, true);
  } else {
    if (u->selected != 0) {
      removed = take_loss(col, row, u, false);
    } else if (in_target && u->kind == kind_air &&
               at_war(u->nation, hex_controller(hex_at(col, row)))) {
      // Attacking air units over the target can pay although they are not selected. They go whole,
      // without the number chooser.
      removed = factors_of(u);
      eliminate_unit(&hex_at(col, row).units, u);
    } else {
      return;
    }
  }
  r.factors_to_remove -= removed;
  data_hooks.redraw_hex(col, row);
  if (r.factors_to_remove > 0) {
    prompt_count(r.removing_side == 1
                     ? "Defender: Select %d factors' worth of red-outlined units to eliminate"
                     : "Attacker: Select %d factors' worth of red-outlined units to eliminate",
                 r.factors_to_remove);
    return;
  }
  r.casualties_pending = 0;
  // When the attacker has paid, the attack goes on to the advance; when the defender has, the
  // fleets go home and the attack is over.
  if (r.removing_side == 2) {
    secure_after_defender_loss();
    return;
  }
  if (r.invasion_state != 0) return_invasion_fleets(r.col, r.row);
  finish_attack(0, 0);
  data_hooks.show_prompt(another_hex);
}

// --- Advance after combat ---

bool enemy_ground_next_to(int col, int row, int nation) {
  return has_adjacent_enemy_ground(nation, col, row, 0) != 0;
}

// Moves the top selected unit of the clicked hex into the target, then settles what follows:
// another advance, the breakthrough stage or the end of the attack. The tests before
// displace_units_in_hex change nothing, so a refusal leaves the state as it was.
void advance(int col, int row) {
  combat_record& r = record();
  unit_node* u = hex_at(col, row).units;
  if (u == nullptr || u->selected == 0) return show_error(131);
  const bool in_target = col == r.col && row == r.row;
  // A drop sets moved to 4, so an airborne unit that dropped beside the target cannot also advance
  // into it.
  if (class_of(u) == class_airborne && u->moved > 3 && !in_target) return show_error(132);
  if (class_of(u) == class_infantry && target_held_ground == 0) return show_error(133);
  if (u->supply == supply_unsupplied) return show_error(134);
  // The distance runs from the hex stored on the unit, not from the one clicked: 2 passes, 3 is
  // refused.
  if (step == 18 && hex_distance(u->col, u->row, r.col, r.row) > 2) return show_error(135);
  const int nationality = u->nationality;
  // From 7 up these are minor countries. One that is a minor ally follows minor_ally_hex_ok; the
  // others may enter only hexes their own country owns.
  if (nationality >= 7 && nationality < nation_count) {
    if (nation_at(nationality).status == status_minor_ally) {
      if (minor_ally_hex_ok(r.col, r.row, nationality) == 0) {
        refuse("This is not a valid hex for this minor allied unit");
        return;
      }
    } else if (hex_owner(hex_at(r.col, r.row)) != nationality) {
      refuse("Minor country units cannot leave their country");
      return;
    }
  }
  if ((nationality == 1 || nationality == 2) &&
      anglo_french_may_enter(r.col, r.row, nationality) == 0) {
    return show_error(136);
  }
  // Units that cannot stay are displaced before the advancing unit arrives. Control is taken after
  // the move, because it is read from the top unit and the hex may be empty until then.
  displace_units_in_hex(r.col, r.row);
  if (!in_target) move_unit(u, col, row, r.col, r.row);
  take_hex_control(hex_at(r.col, r.row).units->nation, r.col, r.row);
  data_hooks.redraw_hex(col, row);
  data_hooks.redraw_hex(r.col, r.row);
  // Offered only while advanced is still 0, so only the first unit to advance can bring up the
  // question; the flag has to be set after this test.
  if (r.advanced == 0 && bridgehead_attack != 0 && target_held_ground != 0 &&
      hex_at(r.col, r.row).units->mission != mission_dropped) {
    ask_bridgehead("Place a bridghead counter?", 1);
  }
  r.advanced = 1;
  const int controller = hex_controller(hex_at(r.col, r.row));
  bool another = false;
  for (int d = 1; d <= 6 && !another; ++d) {
    int c = r.col, w = r.row;
    step_hex(c, w, d);
    if (!is_map_position(c, w)) continue;
    for (const unit_node* v = hex_at(c, w).units; v != nullptr; v = v->next) {
      if (v->selected != 0) another = true;
    }
  }
  // More advances are invited only if a selected unit still stands next door and the stack has
  // room. Failing that, armour may break through outside step 18; if the target held no enemy
  // ground units, there must also be none next to it now.
  if (another && room_for_ground(r.col, r.row, controller)) {
    data_hooks.show_prompt(advance_or_done);
  } else if (r.armor_count != 0 && step != 18 &&
             (target_held_ground != 0 || !enemy_ground_next_to(r.col, r.row, controller))) {
    r.breakthrough_stage = 1;
    data_hooks.show_prompt(breakthrough_prompt);
  } else {
    data_hooks.show_prompt(another_hex);
    finish_attack(0, 0);
  }
}

// --- Breakthrough moves ---

void breakthrough_move(int col, int row) {
  combat_record& r = record();
  unit_node* u = hex_at(col, row).units;
  if (u == nullptr) return;
  const hex_record& target = hex_at(r.col, r.row);
  // Any top unit may be clicked here, selected or not; armor_may_advance decides whether it
  // qualifies.
  if (armor_may_advance(col, row, r.col, r.row, u, 1) == 0) return show_error(138);
  if (nation_has_offensive(u->nation, land_fronts(target)) == 0) {
    refuse("Unit may not exploit without offensive option. Choose another unit.");
    return;
  }
  if ((u->nationality == 1 || u->nationality == 2) &&
      anglo_french_may_enter(r.col, r.row, u->nationality) == 0) {
    return show_error(139);
  }
  const bool in_target = col == r.col && row == r.row;
  if (u->mission == mission_landed && !in_target) {
    refuse("This unit is assigned to a sea invasion.");
    return;
  }
  // The unit gets combat supply and its moves back for exploitation. Its stored hex becomes the
  // breakthrough hex, the point from which step 18 advances are measured.
  u->supply = supply_combat_first;
  u->moved = 0;
  u->action_state = 0;
  u->col = static_cast<std::uint8_t>(r.col);
  u->row = static_cast<std::uint8_t>(r.row);
  // Only a unit that did not land, entering a hex that had held no enemy ground units, can get
  // this state, and then only if the hex fails the supply test or lies next to enemy ground units.
  if (u->mission != mission_landed && target_held_ground == 0) {
    if (hex_in_supply_special(r.col, r.row, u->nation, u->nationality) == 0 ||
        enemy_ground_next_to(r.col, r.row, u->nation)) {
      u->action_state = 62;
    }
  }
  // The attack number ties the unit to this breakthrough and lets it attack in step 18. Setting
  // mission_code makes the next Done raise the number, so a later breakthrough gets its own.
  u->mission = static_cast<std::int16_t>(move_combat_work.attack_number);
  move_combat_work.mission_code = 1;
  breakthrough_flag = 1;
  if (!in_target) move_unit(u, col, row, r.col, r.row);
  data_hooks.redraw_hex(col, row);
  data_hooks.redraw_hex(r.col, r.row);
  data_hooks.show_prompt(breakthrough_prompt);
}

// --- Bridgeheads ---

void ask_bridgehead(const char* question, int first_advance) {
  // A No clears bridgehead_attack, and so do the other ways out, so advance() and
  // secure_attacked_hex do not raise the matter again for this attack. A computer side is not
  // asked and counts as a Yes.
  combat_record& r = record();
  const bool computer = computer_plays(phasing_side);
  if (!computer && !play_ui.ask_yes_no(question)) {
    bridgehead_attack = 0;
    return;
  }
  // A counter left in the side's pool is placed at once. With the pool empty an old counter has to
  // be moved from elsewhere, which needs the nested loop below.
  if (bridgehead_pools[static_cast<std::size_t>(phasing_side == 2 ? 1 : 0)] != nullptr) {
    place_bridgehead(r.col, r.row, phasing_side, first_advance != 0 ? 1 : 0);
    bridgehead_attack = 0;
    return;
  }
  // While this is set, clicks go to move_old_bridgehead and Done goes to leave_bridgehead_choice;
  // both can set quit_flag to leave the nested loop. It must be set before the computer's choice
  // and before the loop starts.
  r.choosing_bridgehead = 1;
  if (computer) combat_hooks.ai_choose_old_bridgehead();
  data_hooks.show_prompt("Choose an old bridgehead to remove or choose done to abort.");
  play_ui.run_event_loop();
  // The flag ended only the nested loop; left set, it would stop the outer one too.
  quit_flag = 0;
  ai_step_pending = 1;
  r.choosing_bridgehead = 0;
  bridgehead_attack = 0;
}

// The Done of the nested bridgehead choice leaves it as a No would.
bool leave_bridgehead_choice() {
  combat_record& r = record();
  if (r.choosing_bridgehead == 0) return false;
  r.choosing_bridgehead = 0;
  bridgehead_attack = 0;
  quit_flag = 1;
  return true;
}

void move_old_bridgehead(int col, int row) {
  combat_record& r = record();
  unit_node* u = hex_at(col, row).units;
  // A counter's nationality is its side less one: 0 belongs to side 1 and 1 to side 2. Any other
  // click only changes the prompt, and the choice goes on.
  if (u != nullptr && u->kind == kind_bridgehead && u->nationality + 1 == phasing_side) {
    move_unit(u, col, row, r.col, r.row);
    data_hooks.redraw_hex(col, row);
    data_hooks.redraw_hex(r.col, r.row);
    quit_flag = 1;
    bridgehead_attack = 0;
    r.choosing_bridgehead = 0;
    return;
  }
  data_hooks.show_prompt(u != nullptr && u->kind == kind_bridgehead
                             ? "Choose your country's bridghead or click done"
                             : "Choose a bridgehead counter or click done");
}

// --- Resolution ---

bool target_held_enemy_ground() {
  const combat_record& r = record();
  // With no ground unit selected this is 0, which is at war with no one, so the answer is then
  // false.
  const int attacker = attacking_nation();
  for (const unit_node* u = hex_at(r.col, r.row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && at_war(u->nation, attacker)) return true;
  }
  return false;
}

// Units that dropped or landed are already in the hex, so they take it without an advance. The
// first such enemy of the controller in the list decides the nation.
void take_by_dropped_or_landed() {
  const combat_record& r = record();
  const int controller = hex_controller(hex_at(r.col, r.row));
  for (const unit_node* u = hex_at(r.col, r.row).units; u != nullptr; u = u->next) {
    if ((u->mission == mission_dropped || u->mission == mission_landed) &&
        at_war(u->nation, controller)) {
      take_hex_control(u->nation, r.col, r.row);
      return;
    }
  }
}

// Both the neighbours and the target itself must be without a designated unit, since dropped and
// landed units attack from inside.
bool no_attacker_designated() {
  const combat_record& r = record();
  const int controller = hex_controller(hex_at(r.col, r.row));
  return enemy_adjacent_marked(controller, r.col, r.row, 1) == 0 &&
         no_attacker_in_hex(r.col, r.row) != 0;
}

void return_invaders_and_fleets() {
  combat_record& r = record();
  return_invaders(r.col, r.row);
  return_invasion_fleets(r.col, r.row);
  // Cleared so that a later Done does not ask again who goes back.
  r.invasion_state = 0;
}

// The Done on a chosen target in normal combat. A non-zero result from resolve_land_attack opens
// the advance; a pending exchange leaves the attack to pay_exchange; otherwise the attack ends
// here.
void resolve_attack() {
  combat_record& r = record();
  // Until now this counted the designated armour. It becomes 1 or 0: whether some armour could
  // exploit into the target, which the later breakthrough tests read.
  if (r.armor_count != 0) r.armor_count = breakthrough_possible(r.col, r.row);
  if (check_paris_rule() != 0) {
    finish_attack(1, 0);
    return;
  }
  // Noted before the fight, since the defenders may be gone afterwards. advance, breakthrough_move
  // and secure_attacked_hex use it to tell a defended hex from an empty one.
  target_held_ground = target_held_enemy_ground() ? 1 : 0;
  if (no_attacker_designated()) {
    hex_at(r.col, r.row).marks = 0;
    show_mess_line(18);
    finish_attack(1, 0);
    return;
  }
  if (r.directions == 0 && !selected_ground_in(r.col, r.row) && r.invasion_state != 0) {
    return_invaders_and_fleets();
    return;
  }
  if (resolve_land_attack() != 0) {
    // Control passes before the bridgehead question and the test for neighbours below, because
    // that test reads the hex's controller.
    take_by_dropped_or_landed();
    r.resolved = 1;
    return_ground_support(r.col, r.row);
    if (r.invasion_state != 0 && selected_ground_in(r.col, r.row)) {
      displace_units_in_hex(r.col, r.row);
      ask_bridgehead("Do you wish to place a bridgehead?", 0);
      // As in secure_after_defender_loss, the advance is skipped when nobody could follow: armour
      // moves on to the breakthrough stage, and without it the attack is closed by a Done.
      if (!room_for_ground(r.col, r.row, attacking_nation()) ||
          !friendly_selected_next_to_target()) {
        r.breakthrough_stage = r.advanced = 1;
        if (r.armor_count != 0 && step != 18) {
          data_hooks.show_prompt(breakthrough_prompt);
        } else {
          do_combat_resolution();
        }
        return;
      }
    }
    data_hooks.show_prompt("Click on a unit to advance or press done");
    return;
  }
  // The exchange is still owed, so the record is kept as it stands and pay_exchange finishes the
  // attack.
  if (r.casualties_pending != 0) return;
  if (r.invasion_state != 0) return_invaders_and_fleets();
  finish_attack(0, 1);
  show_mess_line(20);
}

// Closes normal combat with the actions left over from it. Clearing flag_attacked over the whole
// map lets exploitation attack hexes already fought over, as choose_target refuses flagged ones.
void leave_normal_combat() {
  eliminate_stray_ground_support(0);
  return_all_invasion_fleets();
  resolve_port_attacks();
  each_hex([](int col, int row) {
    hex_record& h = hex_at(col, row);
    set_hex_flags(h, hex_flags(h) & ~flag_attacked);
  });
  end_normal_combat();
}

void point_at(int col, int row) {
  data_hooks.make_hex_visible(col, row);
  // The record is emptied first, because click_combat chooses a new target only when none is set.
  record().col = record().row = 255;
  click_combat(1, col, row, 1);
}

// The declarations that will be revoked unless attacked, and the Germany-Poland rule.
void warn_declarations() {
  for (int i = 1; i <= major_count; ++i) {
    for (int j = 1; j < nation_count; ++j) {
      if ((nation_at(i).relations[static_cast<std::size_t>(j)] & relation_declared_this_turn) == 0)
        continue;
      // This pair has a message of its own, shown whether or not any hex has been taken.
      if (i == 5 && j == 15) {
        play_ui.show_message("Germany must attack Polish forces or the game will end.");
        continue;
      }
      // No note is given when the declaring nation already controls a hex that the other owns, nor
      // in a minor sub-turn.
      bool present = false;
      each_hex([&](int col, int row) {
        const hex_record& h = hex_at(col, row);
        if (hex_owner(h) == j && hex_controller(h) == i) present = true;
      });
      if (present || in_minor_subturn()) continue;
      std::array<char, 200> text{};
      const char* ai = nation_adjectives[static_cast<std::size_t>(i)].data();
      std::snprintf(text.data(), text.size(),
                    "Note: The %s DoW vs %s will be revoked unless %s forces attack %s forces", ai,
                    nation_name(j), ai, nation_adjectives[static_cast<std::size_t>(j)].data());
      play_ui.show_message(text.data());
    }
  }
}

}  // namespace

// Finds the first hex where an enemy of its controller has dropped, has landed or stands where an
// invasion ends. When there is none, col and row become 255, the value for no hex.
int find_unit_stacked_with_enemy(int& col, int& row) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const int controller = hex_controller(hex_at(c, r));
      const bool fleet = invasion_ends_at(c, r);
      for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
        if (!at_war(u->nation, controller)) continue;
        if (u->mission == mission_dropped || u->mission == mission_landed || fleet) {
          col = c;
          row = r;
          return 1;
        }
      }
    }
  }
  col = row = 255;
  return 0;
}

int no_attacker_in_hex(int col, int row) { return selected_ground_in(col, row) ? 0 : 1; }

// Reads the map, not the record: the nation of the first selected ground unit, column by column,
// or 0 when none is selected. It holds only while the attackers are still designated.
int attacking_nation() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
        if (u->kind == kind_ground && u->selected != 0) return u->nation;
      }
    }
  }
  return 0;
}

void return_invaders(int col, int row) {
  if (!is_map_position(col, row)) return;
  // The search starts afresh on each pass, because moving a unit changes the list. The loop ends
  // because a pass either clears a mission or sends a unit to another hex.
  while (unit_node* u = first_with_mission(col, row, mission_landed)) {
    bring_unit_to_top(u, col, row);
    const int to_col = u->col, to_row = u->row;
    if (!is_map_position(to_col, to_row) || (to_col == col && to_row == row)) {
      u->mission = 0;  // nowhere to go back to: it stays as a plain unit
      continue;
    }
    u->selected = 0;
    move_unit(u, col, row, to_col, to_row);
    data_hooks.redraw_hex(to_col, to_row);
  }
  data_hooks.redraw_hex(col, row);
}

int breakthrough_possible(int col, int row) {
  // Looks through the block two columns and rows each way, so a target in column 10 covers 8 to
  // 12. Round each hex there with a selected unit, the hex itself and its neighbours are searched
  // for armour that may reach the target.
  for (int c = col - 2; c <= col + 2; ++c) {
    for (int r = row - 2; r <= row + 2; ++r) {
      if (!is_map_position(c, r) || is_valid_hex(c, r) == 0) continue;
      bool selected = false;
      for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next)
        selected = selected || u->selected != 0;
      if (!selected) continue;
      for (int d = 0; d <= 6; ++d) {
        int hc = c, hr = r;
        if (d > 0) step_hex(hc, hr, d);
        if (!is_map_position(hc, hr)) continue;
        for (unit_node* u = hex_at(hc, hr).units; u != nullptr; u = u->next) {
          if (u->kind != kind_ground || class_of(u) != class_armor) continue;
          // Armour whose nationality already finds the target friendly does not count as breaking
          // through into it.
          if (is_friendly_hex(u->nationality, col, row) != 0) continue;
          if (armor_may_advance(hc, hr, col, row, u, 1) != 0) return 1;
        }
      }
    }
  }
  return 0;
}

// Returns 1 when the attack must not go on, with the reason already shown, and 0 when it may. It
// applies only while nation 1 has lost its capital, side 2 controls Paris and a unit of
// nationality 1 is selected; both callers close a refused attack with finish_attack.
int check_paris_rule() {
  const combat_record& r = record();
  if (nation_at(1).status != status_capital_lost) return 0;
  if (get_side(hex_controller(hex_at(paris_col, paris_row))) != 2) return 0;
  bool french = false;
  each_hex([&](int col, int row) {
    for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
      if (u->selected != 0 && u->nationality == 1) french = true;
    }
  });
  if (!french) return 0;
  // The multiplier acts on ground factors only, with air support added after it: 2 times 4 plus 1
  // gives 9, and 18 attacking factors make a ratio of 2.0. A defence of 0 gets 9999 in place of a
  // division by zero.
  const int defence = defense_multiplier(r.col, r.row, r.directions) * r.defence_ground + r.das;
  const float ratio = defence == 0
                          ? 9999.0f
                          : static_cast<float>(r.attack_ground + r.ground_support + r.bombardment) /
                                static_cast<float>(defence);
  const int column = odds_column(ratio);
  if (r.col == paris_col && r.row == paris_row) {
    if (column < 2) {
      refuse("Attacking French Units must have a 1-2 on Paris");
      return 1;
    }
    bool armour_near = false;
    // Outside exploitation, armour of nationality 1 that has a mission and stands in or next to
    // Paris is enough. In step 18 this is skipped, and only the search below can allow the attack.
    if (step != 18) {
      each_hex([&](int col, int row) {
        if (hex_distance(col, row, paris_col, paris_row) > 1) return;
        for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
          if (u->nationality == 1 && class_of(u) == class_armor && u->mission != 0)
            armour_near = true;
        }
      });
    }
    if (armour_near) return 0;
    // Only the sides the attack comes across are searched, for a supplied ground unit of
    // nationality 1 that is not a replacement.
    for (int d = 1; d <= 6; ++d) {
      if (!has_side(r.directions, d)) continue;
      int c = paris_col, w = paris_row;
      step_hex(c, w, d);
      if (!is_map_position(c, w)) continue;
      for (const unit_node* u = hex_at(c, w).units; u != nullptr; u = u->next) {
        if (u->kind == kind_ground && u->nationality == 1 && class_of(u) != class_replacement &&
            u->supply != supply_unsupplied) {
          return 0;
        }
      }
    }
    show_error(110);
    return 1;
  }
  if (step == 18) {
    refuse("French units may attack only Paris during the Exploitation phase");
    return 1;
  }
  if (hex_distance(r.col, r.row, paris_col, paris_row) != 1) {
    refuse("French units may only attack Paris or hexes adjacent to Paris");
    return 1;
  }
  unit_node* armour = nullptr;
  int armour_col = 0, armour_row = 0;
  // Takes the first selected armour unit, of whatever nationality, with columns and rows 12 to 16.
  // Both loops test the pointer, since the break leaves only the unit list.
  for (int c = 12; c <= 16 && armour == nullptr; ++c) {
    for (int w = 12; w <= 16 && armour == nullptr; ++w) {
      for (unit_node* u = hex_at(c, w).units; u != nullptr; u = u->next) {
        if (u->selected != 0 && class_of(u) == class_armor) {
          armour = u;
          armour_col = c;
          armour_row = w;
          break;
        }
      }
    }
  }
  if (armour == nullptr) {
    refuse("An armor unit must attack for exploitation into Paris");
    return 1;
  }
  bool valid = false;
  // Looks across the armour's joined hexsides for a unit that armor_may_advance lets into the
  // target; one is enough.
  for (int d = 1; d <= 6 && !valid; ++d) {
    if (!joined(armour_col, armour_row, d)) continue;
    int c = armour_col, w = armour_row;
    step_hex(c, w, d);
    if (!is_map_position(c, w)) continue;
    for (unit_node* u = hex_at(c, w).units; u != nullptr && !valid; u = u->next) {
      if (armor_may_advance(c, w, r.col, r.row, u, 1) != 0) valid = true;
    }
  }
  if (valid) {
    if (column < 2) {
      show_error(113);
      return 1;
    }
    return 0;
  }
  // Refused only when no valid armour unit can exploit into Paris.
  refuse("You must have a valid armor for exploit against Paris");
  return 1;
}

// Does nothing unless the phasing side has a unit in the hex. Otherwise it displaces what cannot
// stay and gives control to the nation of the top unit.
void secure_attacked_hex(int col, int row) {
  if (!is_map_position(col, row)) return;
  bool phasing = false;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    phasing = phasing || get_side(u->nation) == phasing_side;
  }
  if (!phasing) return;
  displace_units_in_hex(col, row);
  const unit_node* top = hex_at(col, row).units;
  // Read after the displacement, which can change the stack. A bridgehead counter on top does not
  // take control.
  if (top != nullptr && top->kind != kind_bridgehead) take_hex_control(top->nation, col, row);
  const combat_record& r = record();
  // A bridgehead is offered only for an invasion against a defended hex that has no counter yet
  // and still holds a selected ground unit.
  if (target_held_ground != 0 && bridgehead_attack != 0 && hex_has_bridgehead(col, row) == 0 &&
      r.invasion_state != 0 && selected_ground_in(col, row)) {
    ask_bridgehead("Do you wish to place a bridgehead?", 0);
  }
}

// Every click and Done of the combat steps arms the computer's next answer while it plays a
// side: its answers come one per state of the attack.
struct arm_computer_answer {
  arm_computer_answer() = default;
  arm_computer_answer(const arm_computer_answer&) = delete;
  arm_computer_answer& operator=(const arm_computer_answer&) = delete;
  // Working at scope exit covers the handlers' early returns, and it tests the phase and step as
  // the handler left them: one that has moved the game to another step arms nothing.
  ~arm_computer_answer() {
    if (computer_sides != 0 && phase == phase_combat && (step == 10 || step == 18)) ai_step_pending = 1;
  }
};

// One click serves all the states, tested in a fixed order. A bridgehead choice, a sending back of
// invaders and unpaid losses come before the rest. resolved stays set during a breakthrough, so
// that stage must be tested before the plain advance.
void click_combat(int, int col, int row, int) {
  const arm_computer_answer arm;
  if (!is_map_position(col, row)) return;
  combat_record& r = record();
  if (r.choosing_bridgehead != 0) return move_old_bridgehead(col, row);
  if (r.invasion_state == 2) {
    if (col != r.col || row != r.row) {
      refuse("You can only select seaborne invasion units.");
      return;
    }
    unit_node* u = hex_at(col, row).units;
    if (u == nullptr) return;
    if (u->mission != mission_landed) {
      refuse("You can only select seaborne invasion units.");
      return;
    }
    // Sends the landed unit back to the hex stored on it. Marking it used keeps it out of further
    // attacks, since designate refuses used units.
    u->selected = 0;
    u->used = 1;
    if (is_map_position(u->col, u->row)) move_unit(u, col, row, u->col, u->row);
    data_hooks.redraw_hex(col, row);
    return;
  }
  if (r.casualties_pending != 0) return pay_exchange(col, row);
  if (r.resolved != 0 && r.breakthrough_stage != 0) return breakthrough_move(col, row);
  if (r.resolved != 0) return advance(col, row);
  if (has_target()) return designate(col, row);
  choose_target(col, row);
}

// The Done of normal combat, also called from within an attack to close it early. It tests the
// states much as click_combat does and resolves the fight only when a target is set and nothing
// else is open.
void do_combat_resolution() {
  const arm_computer_answer arm;
  if (leave_bridgehead_choice()) return;
  combat_record& r = record();
  if (r.invasion_state == 2) {
    if (r.armor_count != 0) {
      for (unit_node* u = hex_at(r.col, r.row).units; u != nullptr; u = u->next) {
        if (u->kind == kind_ground && class_of(u) == class_armor && u->used == 0) {
          // A breakthrough move made in this attack had the previous Done raise attack_number, so
          // the number one lower is that of the units already moved: raised from 3 to 4, landed
          // armour gets 3 like them.
          u->mission = static_cast<std::int16_t>(move_combat_work.attack_number - 1);
          u->col = static_cast<std::uint8_t>(r.col);
          u->row = static_cast<std::uint8_t>(r.row);
        }
      }
    }
    // Comes after the armour loop on purpose: units given an attack number there have lost their
    // landed mission, so they are not marked used here.
    for (unit_node* u = hex_at(r.col, r.row).units; u != nullptr; u = u->next) {
      if (u->mission == mission_landed) u->used = 1;
    }
    r.invasion_state = 0;
    return_invasion_fleets(r.col, r.row);
    finish_attack(0, 0);
    data_hooks.show_prompt("Choose a hex to attack");
    return;
  }
  if (r.casualties_pending != 0) {
    prompt_count(unpaid, r.factors_to_remove);
    return;
  }
  if (r.resolved != 0) {
    if (r.breakthrough_stage == 0) {
      show_mess_line(20);
      // Done after an advance first gives armour its breakthrough stage, and a further Done closes
      // the attack.
      if (r.advanced != 0 && r.armor_count != 0) {
        r.breakthrough_stage = 1;
        show_mess_line(21);
        return;
      }
    } else if (move_combat_work.mission_code != 0) {
      // Raised only if a breakthrough move was made, as mission_code shows, so a stage passed
      // without moves uses up no number.
      ++move_combat_work.attack_number;
      move_combat_work.mission_code = 0;
    }
    if (r.invasion_state == 1) {
      // With no selected ground unit in the target, the invaders and fleets go back at once. If
      // units had landed, the player first picks who returns, and the attack stays open until the
      // next Done.
      if (!selected_ground_in(r.col, r.row)) {
        return_invaders_and_fleets();
      } else if (r.invaders_present != 0) {
        data_hooks.show_prompt("Choose any units to send back with fleet");
        r.invasion_state = 2;
        return;
      }
    }
    r.invasion_state = 0;
    finish_attack(0, 1);
    show_mess_line(20);
    return;
  }
  // Done without a target means leaving the phase. A computer side leaves at once; a player is
  // first led to units that must attack, then to unused ground support, and last gets the warnings
  // and the question.
  if (!has_target()) {
    if (computer_plays(phasing_side)) return leave_normal_combat();
    int col = 255, row = 255;
    if (find_unit_stacked_with_enemy(col, row) != 0) {
      play_ui.show_message(stacked_message);
      point_at(col, row);
      data_hooks.show_prompt(designate_prompt);
      return;
    }
    if (find_stray_ground_support(col, row) != 0 &&
        play_ui.ask_yes_no("Do you wish to use ground support in an attack?")) {
      point_at(col, row);
      data_hooks.show_prompt(designate_prompt);
      return;
    }
    warn_declarations();
    if (!play_ui.ask_yes_no("Do you wish to exit Normal Combat Resolution?")) return;
    leave_normal_combat();
    return;
  }
  resolve_attack();
}

// The Done of exploitation combat. There is no breakthrough stage here, so Done after a resolved
// attack simply closes it, and Done without a target leads on to the attrition choice.
void end_exploit_combat() {
  const arm_computer_answer arm;
  if (leave_bridgehead_choice()) return;
  bridgehead_attack = 0;
  combat_record& r = record();
  if (r.casualties_pending != 0) {
    prompt_count(unpaid, r.factors_to_remove);
    return;
  }
  if (r.resolved != 0) {
    data_hooks.show_prompt("Select a hex to attack, or press done");
    finish_attack(0, 1);
    r.invasion_state = 0;
    return;
  }
  if (!has_target()) {
    if (!computer_plays(phasing_side)) {
      int col = 255, row = 255;
      if (find_unit_stacked_with_enemy(col, row) != 0) {
        play_ui.show_message(stacked_message);
        // Takes the attack mark off the hex before it is chosen again; choose_target sets it anew.
        hex_at(col, row).marks &= static_cast<std::uint8_t>(~1u);
        if (invasion_ends_at(col, row)) {
          data_hooks.make_hex_visible(col, row);
          r.col = r.row = 255;
          do_combat_resolution();
          return;
        }
        data_hooks.make_hex_visible(col, row);
        show_mess_line(19);
        r.col = r.row = 255;
        click_combat(1, col, row, 1);
        play_ui.draw_window(8);
        return;
      }
      if (!play_ui.ask_yes_no("Have you finished all Exploitation Combat?")) return;
    }
    // Units on ground support fly home before the step changes, for the attrition choice follows
    // at once.
    return_all_ground_support();
    set_phase(0, 20);
    start_attrition_choice();
    return;
  }
  if (check_paris_rule() != 0) {
    finish_attack(1, 0);
    return;
  }
  // Set again for this attack: advance() reads it to decide whether infantry may enter.
  target_held_ground = target_held_enemy_ground() ? 1 : 0;
  if (no_attacker_designated()) {
    hex_at(r.col, r.row).marks = 0;
    show_mess_line(20);
    reset_attack_record();
    return;
  }
  if (resolve_land_attack() != 0) {
    take_by_dropped_or_landed();
    r.resolved = 1;
    return_ground_support(r.col, r.row);
    data_hooks.show_prompt("Click on a unit to advance or press done");
    return;
  }
  // A pending exchange keeps the attack open, and the player's clicks on units then settle it
  // through pay_exchange.
  if (r.casualties_pending == 0) finish_attack(0, 0);
}

}  // namespace game

// Naval and air combat.
#include "combat/naval_air_combat.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "combat/elimination.h"
#include "combat/land_combat.h"
#include "combat/movement.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/rules.h"
#include "data/state.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/ui_calls.h"

namespace game {

namespace {

// Columns are the outer index and rows the inner one. Neither is range-checked, so callers must
// pass a hex that lies on the map.
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

// Nation numbers outside the table give 0 instead of reading past its end, so units with an odd
// nation value can still be compared.
int alignment_of(int n) {
  return n >= 0 && n < nation_count ? nation_table[static_cast<std::size_t>(n)].setup_order : 0;
}

// Only a's own relations entry toward b is read, so the result may differ with the arguments
// swapped. Nation 0 and numbers outside the table are never allied.
bool allied_toward(int a, int b) {
  if (a <= 0 || a >= nation_count || b <= 0 || b >= nation_count) return false;
  return (nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] & relation_mask) ==
         relation_allied;
}

bool side_is_computer(int side) { return (computer_sides & side) != 0; }

// Moves every unit of the stack that passes the test onto the head of the list.
template <typename Test>
void split_stack(unit_node** stack, unit_node** list, Test test) {
  // The cursor points at the link that leads to the current unit, not at the unit itself, so the
  // head of the stack can be unlinked like any other node.
  unit_node** link = stack;
  while (*link != nullptr) {
    unit_node* u = *link;
    if (test(u)) {
      *link = u->next;
      // Pushing on the head reverses the order: if A, B, C all pass, the list becomes C, B, A in
      // front of whatever it held. The cursor stays put, because its link already leads to the
      // next unit.
      u->next = *list;
      *list = u;
    } else {
      link = &u->next;
    }
  }
}

}  // namespace

// The result is added to a die roll, so higher is better. Only nation 6 depends on the row: -1
// from row 13 onward, -2 below it.
int naval_nation_modifier(int nation, int row) {
  switch (nation) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 1;
    case 4: return -2;
    case 5: return 2;
    case 6: return row >= 13 ? -1 : -2;
    case 18: return 1;
    default: return -2;
  }
}

int air_nation_modifier(int nation) {
  switch (nation) {
    case 1: return -1;
    case 2: return 0;
    case 3: return 0;
    case 4: return -1;
    case 5: return 0;
    case 6: return -1;
    case 18: return -2;
    default: return -2;
  }
}

// A mixed force fights at the modifier of its worst nation: nations 5 and 4 together give -2, not
// an average. The starting 3 lies above every table value, so an empty list returns 3.
int naval_side_modifier(const unit_node* list, int row) {
  int lowest = 3;
  for (const unit_node* u = list; u != nullptr; u = u->next) {
    lowest = std::min(lowest, naval_nation_modifier(u->nationality, row));
  }
  return lowest;
}

int air_side_modifier(const unit_node* list) {
  int lowest = 3;
  for (const unit_node* u = list; u != nullptr; u = u->next) {
    lowest = std::min(lowest, air_nation_modifier(u->nationality));
  }
  return lowest;
}

// Turns the strength ratio into a die bonus of 0 to 5 for the stronger side. For example, 30
// against 20 is 1.5 and gives 1, while 40 against 20 is exactly 2.0 and gives 3. Equal strengths
// or a weaker side of zero give 0.
int naval_strength_class(int stronger, int weaker) {
  if (weaker <= 0 || stronger <= weaker) return 0;
  // The ratio is rounded to single precision, the bounds are not.
  const double r = static_cast<float>(stronger) / static_cast<float>(weaker);
  if (r < 1.33) return 0;
  if (r < 1.67) return 1;
  if (r < 2.0) return 2;
  if (r < 3.0) return 3;
  if (r < 4.0) return 4;
  return 5;
}

// Each side rolls a die plus its ratio bonus and nation modifier, and the margin sets the losses.
// Returns 1 when the defenders' move goes on and 0 when it is aborted. A nonzero break_off lets a
// winning attacker disengage without losses, which leaves the move running.
int resolve_naval_combat(unit_node** attackers, unit_node** defenders, int break_off, int row) {
  const int a_strength = stack_strength(*attackers);
  const int d_strength = stack_strength(*defenders);
  // A side with nothing left cannot fight: the target goes on as if it had won.
  if (a_strength == 0 || d_strength == 0) return 1;
  int a_base = 0, d_base = 0;
  if (a_strength > d_strength) a_base = naval_strength_class(a_strength, d_strength);
  else d_base = naval_strength_class(d_strength, a_strength);
  a_base += naval_side_modifier(*attackers, row);
  d_base += naval_side_modifier(*defenders, row);
  const int a = roll_die() + a_base;
  const int d = roll_die() + d_base;
  if (a == d) {
    play_ui.show_message("Naval Combat: no losses, move aborted");
    return 0;
  }
  const bool attacker_won = a > d;
  if (attacker_won && break_off != 0) {
    play_ui.show_message("Attack Broke: No Losses");
    return 1;
  }
  int loss = std::abs(a - d);
  const int loser_strength = attacker_won ? d_strength : a_strength;
  // Large losers suffer in whole multiples of nine factors. With 20 factors and a margin of 3 the
  // loss is (20 / 9) * 3 = 6; from 10 to 17 factors the integer division leaves the margin
  // unchanged.
  if (loser_strength > 9) loss = (loser_strength / 9) * loss;
  int a_loss = 0, d_loss = 0;
  if (attacker_won) {
    d_loss = std::min(loss, d_strength);
    // The winner loses half of what the loser really lost, rounded down, so the cap on the loser's
    // loss also limits the winner's.
    a_loss = std::min(d_loss / 2, a_strength);
  } else if (break_off == 0) {
    a_loss = std::min(loss, a_strength);
    d_loss = std::min(a_loss / 2, d_strength);
  } else {
    // An attacker who loses while breaking off takes only half the margin, and at most half its
    // strength. A margin of 5 costs it 2 factors and the defender 1.
    a_loss = std::min(loss / 2, a_strength / 2);
    d_loss = std::min(a_loss / 2, d_strength);
  }
  if (attacker_won) {
    take_naval_factor_losses(defenders, d_loss);
    take_naval_factor_losses(attackers, a_loss);
  } else {
    take_naval_factor_losses(attackers, a_loss);
    take_naval_factor_losses(defenders, d_loss);
  }
  play_explosion();
  char text[64];
  std::snprintf(text, sizeof text, "Naval Combat losses: attacker %d; defender %d", a_loss, d_loss);
  play_ui.show_message(text);
  return attacker_won ? 0 : 1;
}

// Every air factor rolls one die: 1 sinks a naval factor and 6 loses an air factor. With
// double_hits, 2 and 5 count as well. Both totals are gathered before any loss is applied, so air
// factors shot down still get their roll.
void air_naval_combat(unit_node** air, unit_node** naval, int double_hits) {
  const int air_factors = stack_strength(*air);
  const int naval_factors = stack_strength(*naval);
  int sunk = 0, lost = 0;
  for (int i = 0; i < air_factors; ++i) {
    const int die = roll_die();
    if (die == 1 || (double_hits != 0 && die == 2)) ++sunk;
    if (die == 6 || (double_hits != 0 && die == 5)) ++lost;
  }
  // Several air factors may hit the same small fleet, so hits are cut to what is there. Air losses
  // need no cap, as one die costs at most one factor.
  sunk = std::min(sunk, naval_factors);
  char text[64];
  std::snprintf(text, sizeof text, "Air vs. Naval: Air Losses %d, Naval Losses %d", lost, sunk);
  play_ui.show_message(text);
  take_naval_factor_losses(naval, sunk);
  take_air_factor_losses(air, lost);
}

// The larger side adds its surplus in factors to its die, and both add their nation modifier: 5
// against 3 gives the attacker +2 before modifiers. Returns 1 only if the defenders outnumbered
// the attackers and were not outrolled.
int resolve_air_combat(unit_node** attackers, unit_node** defenders) {
  const int a_strength = stack_strength(*attackers);
  const int d_strength = intercept_air_factors(*defenders);
  int a_base = 0, d_base = 0;
  if (a_strength > d_strength) a_base = a_strength - d_strength;
  else d_base = d_strength - a_strength;
  a_base += air_side_modifier(*attackers);
  d_base += air_side_modifier(*defenders);
  const int a = roll_die() + a_base;
  // With no intercepting factors the defence rolls a bare die, so neither a nation modifier nor
  // the 3 of an empty list counts.
  const int d = d_strength == 0 ? roll_die() : roll_die() + d_base;
  const int e = std::abs(d - a);
  char text[80];
  if (e == 0) {
    // A tie costs both sides the same amount, limited by the smaller force. The defence is
    // measured here by its committed factors, not by the intercepting factors used for the roll.
    const int t = std::min({roll_die(), a_strength, committed_air_factors(*defenders)});
    std::snprintf(text, sizeof text, "Air Combat Tie: Each Side Loses %d", t);
    take_air_factor_losses(attackers, t);
    take_air_factor_losses(defenders, t);
  } else if (a > d) {
    // The attackers' share is half of the count this call returns, not half of the margin, so it
    // must run first.
    const int f = take_air_losses_idle_first(defenders, e);
    take_air_factor_losses(attackers, f / 2);
    std::snprintf(text, sizeof text, "Air Combat: Attacker Losses %d, Defender losses %d", f / 2, f);
  } else {
    const int limited = std::min(e, a_strength);
    take_air_factor_losses(attackers, limited);
    const int f = take_air_losses_idle_first(defenders, limited / 2);
    std::snprintf(text, sizeof text, "Air Combat: Attacker Losses %d, Defender losses %d", limited, f);
  }
  play_ui.play_sound("air.raw");
  play_ui.show_message(text);
  return d_strength > a_strength && d >= a ? 1 : 0;
}

// Splices the whole list in front of the units already there, keeping its order, and leaves the
// caller's list empty. The units' own col and row are not touched.
void put_list_on_hex(unit_node** list, int col, int row) {
  if (*list == nullptr) return;
  unit_node* last = *list;
  while (last->next != nullptr) last = last->next;
  hex_record& hex = hex_at(col, row);
  last->next = hex.units;
  hex.units = *list;
  *list = nullptr;
  data_hooks.redraw_hex(col, row);
}

// Each unit returns to the hex in its own col and row, so one list may scatter over several bases.
// The list ends up empty.
void send_list_home(unit_node** list, int clear_mission) {
  while (*list != nullptr) {
    unit_node* u = *list;
    *list = u->next;
    if (clear_mission != 0) u->mission = 0;
    u->selected = 0;
    hex_record& home = hex_at(u->col, u->row);
    u->next = home.units;
    home.units = u;
    data_hooks.redraw_hex(u->col, u->row);
  }
}

void take_move_fleets(int key, unit_node** stack, unit_node** list) {
  split_stack(stack, list, [key](const unit_node* u) { return u->kind == kind_naval && u->moved == key; });
}

void take_group_fleets(int group_number, unit_node** stack, unit_node** list) {
  split_stack(stack, list, [group_number](const unit_node* u) {
    return u->kind == kind_naval && fleet_group_of(u->moved) == group_number;
  });
}

// key has two meanings: the key of a single move when by_move is nonzero, otherwise a group
// number.
void take_fleets_at(int col, int row, unit_node** list, int key, int by_move) {
  if (by_move != 0) take_move_fleets(key, &hex_at(col, row).units, list);
  else take_group_fleets(key, &hex_at(col, row).units, list);
}

int fleets_of_group_in_hex(int col, int row, int group_number) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_naval && fleet_group_of(u->moved) == group_number) return 1;
  }
  return 0;
}

void take_friendly_fleets(int nation, unit_node** stack, unit_node** list) {
  split_stack(stack, list, [nation](const unit_node* u) {
    return u->kind == kind_naval && (u->nation == nation || allied_toward(u->nation, nation));
  });
}

void take_units_by_mission(unit_node** from, unit_node** to, int mission) {
  split_stack(from, to, [mission](const unit_node* u) { return u->mission == mission; });
}

// The destination list comes first here and the source stack second, the reverse of
// take_units_by_mission.
void take_air_by_mission(unit_node** list, unit_node** stack, int mission) {
  split_stack(stack, list, [mission](const unit_node* u) { return u->kind == kind_air && u->mission == mission; });
}

// Takes units at war with the nation that are air units or fly ground support, whatever their
// kind. Destination first, source second.
void take_enemy_air(int nation, unit_node** list, unit_node** stack) {
  split_stack(stack, list, [nation](const unit_node* u) {
    return mutually_at_war(u->nation, nation) && (u->kind == kind_air || u->mission == mission_ground_support);
  });
}

// Enemy here means a different alignment from the phasing side, not a state of war. Units already
// marked used do not count.
int hex_has_idle_enemy_air(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_air && u->used == 0 && alignment_of(u->nation) != phasing_side) return 1;
  }
  return 0;
}

int hex_has_landed_invader(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->selected != 0 && u->mission == mission_landed) return 1;
  }
  return 0;
}

// Lifts both sides off the hex, fights, then sends the attackers to their bases and puts the
// remaining defenders back. Units marked used here no longer count as idle air when a port attack
// on the hex is checked.
void resolve_counter_air(int col, int row) {
  hex_record& hex = hex_at(col, row);
  hex.marks |= 1;
  data_hooks.make_hex_visible(col, row);
  bool declined = false;
  if (col == 19 && row == 32) {
    // The computer's answer is posted before the question is asked, so that it is waiting when the
    // prompt opens.
    if (side_is_computer(other_side(phasing_side))) play_hooks.post_yes_no_key(1);
    if (play_ui.ask_yes_no("Does the air unit based in Malta wish to decline combat?")) {
      declined = true;
      // The combat branch that normally clears this bit is skipped after a refusal, so it has to
      // be cleared here.
      hex.marks &= static_cast<std::uint8_t>(~1);
      for (unit_node* u = hex.units; u != nullptr; u = u->next) {
        // Only air units based on this hex are spent by declining; those that flew in from
        // elsewhere keep their state.
        if (u->kind == kind_air && u->col == 19 && u->row == 32) u->used = 1;
      }
    }
  }
  unit_node* attackers = nullptr;
  unit_node* defenders = nullptr;
  take_air_by_mission(&attackers, &hex.units, mission_counter_air);
  // The head attacker's nation alone decides who counts as an enemy.
  if (attackers != nullptr) take_enemy_air(attackers->nation, &defenders, &hex.units);
  if (!declined) {
    // The first defender as it was lifted: the losses may reorder the list.
    const int defender_nation = defenders != nullptr ? defenders->nation : 0;
    const bool flew_support = defenders != nullptr && defenders->mission == mission_ground_support;
    const int won = resolve_air_combat(&attackers, &defenders);
    hex.marks &= static_cast<std::uint8_t>(~1);
    data_hooks.redraw_hex(col, row);
    const int controller = hex_controller(hex);
    if (defenders != nullptr && (controller == defender_nation || allied_toward(defender_nation, controller))) {
      if (won == 0) {
        for (unit_node* u = defenders; u != nullptr; u = u->next) u->used = 1;
      }
      if (flew_support) {
        bool abort = true;
        // Without a win the support is called off unasked; only a win gives the owner the choice.
        if (won != 0) {
          if (side_is_computer(other_side(phasing_side))) play_hooks.post_yes_no_key(0);
          abort = play_ui.ask_yes_no("Does the Non-Phasing Player wish to abort this DAS Mission?");
        }
        if (abort) {
          // Only the units whose support is called off fly home; based ones stay.
          unit_node* going = nullptr;
          split_stack(&defenders, &going,
                      [](const unit_node* u) { return u->mission == mission_ground_support; });
          send_list_home(&going, 1);
        }
      }
    }
  }
  // Clearing the mission matters for the map scan: survivors landing at a base further along would
  // otherwise still carry counter-air and start a fight there.
  send_list_home(&attackers, 1);
  put_list_on_hex(&defenders, col, row);
}

void attack_fleets_in_port(int col, int row) {
  hex_record& hex = hex_at(col, row);
  unit_node* attackers = nullptr;
  take_air_by_mission(&attackers, &hex.units, mission_port_attack);
  // Idle enemy air over the port turns the attack back before any die is rolled, and the attackers
  // are not marked used.
  if (hex_has_idle_enemy_air(col, row) != 0) {
    send_list_home(&attackers, 1);
    return;
  }
  unit_node* fleets = nullptr;
  // The fleets at risk are those of the hex's controller and of nations allied toward it.
  take_friendly_fleets(hex_controller(hex), &hex.units, &fleets);
  data_hooks.make_hex_visible(col, row);
  air_naval_combat(&attackers, &fleets, 1);
  for (unit_node* u = attackers; u != nullptr; u = u->next) u->used = 1;
  send_list_home(&attackers, 1);
  put_list_on_hex(&fleets, col, row);
}

namespace {

bool hex_has_mission(int col, int row, int mission) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_air && u->mission == mission) return true;
  }
  return false;
}

}  // namespace

void resolve_counter_air_missions() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      // One call handles every counter-air unit in the hex, so each hex needs only a single test.
      if (hex_has_mission(col, row, mission_counter_air)) resolve_counter_air(col, row);
    }
  }
}

void resolve_port_attacks() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      if (hex_has_mission(col, row, mission_port_attack)) attack_fleets_in_port(col, row);
    }
  }
}

}  // namespace game

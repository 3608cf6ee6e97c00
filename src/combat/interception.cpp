// Interception: choosing the intercepted move, the naval and air interceptors and the point,
// implementing or aborting the group, counter-interception, and the resolution along the path.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "combat/movement.h"
#include "combat/naval_air_combat.h"
#include "combat/naval_missions.h"
#include "combat/state.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/path_search.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "platform/text.h"
#include "platform/video.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/state.h"
#include "play/turn_end.h"
#include "play/ui_calls.h"
#include "ui/game_screen.h"
#include "ui/map_view.h"
#include "ui/overview.h"
#include "ui/panels.h"
#include "ui/state.h"

namespace game {

namespace {

// Clicks build up one open group in move_combat_work.current_group: first a target move, then
// naval or air units and a hex on the target's path. The fields from_col and point_col serve as
// the state, with 255 for not chosen yet, and decide which step gets the next click. Closing a
// group rolls for its fleets, puts the successful ones on the map at the point and appends the
// group to intercept_groups. When a side finishes without a new interception, the groups are
// resolved newest first by moving the target fleet from point to point and fighting there.
nation_record& nation_of(int n) { return nation_table[static_cast<std::size_t>(n)]; }
hex_record& hex_of(int col, int row) { return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]; }
// A number outside the nation table gives 0 instead of an out-of-range read, so callers may pass
// an unset nation.
int alignment_of(int n) { return n >= 0 && n < nation_count ? nation_of(n).setup_order : 0; }
bool computer_plays(int side) { return (computer_sides & side) != 0; }
int factors_of_unit(const unit_node* u) { return u != nullptr && u->type_rec != nullptr ? u->type_rec->factors : 0; }
int subturn_minor() {
  return in_minor_subturn() ? move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)] : 0;
}
const char* nation_name(int n) { return n > 0 && n < nation_count ? nation_names[static_cast<std::size_t>(n)].data() : ""; }
void prompt(const char* text) { data_hooks.show_prompt(text); }

// During a minor country's subturn intercept_side can hold that country's nation number instead of
// a side, and then only its own units count. Otherwise the unit's nation is matched by its
// alignment.
bool on_intercepting_side(const unit_node* u) {
  const int side = move_combat_work.intercept_side;
  const int minor = subturn_minor();
  if (minor != 0 && minor == side) return u->nation == minor;
  return alignment_of(u->nation) == side;
}

// The path must hold at least one hex, since the index is length - 1. A move of length 4 ends at
// path[3].
void last_hex(const fleet_move_record* m, int& col, int& row) {
  const auto& p = m->path[static_cast<std::size_t>(m->length - 1)];
  col = p[0];
  row = p[1];
}

// Puts every unit still in the list back on top of its remembered hex.
void return_list(unit_node*& list) {
  while (list != nullptr) {
    unit_node* u = list;
    // The next link is read before the unit is pushed, because the push makes the unit part of
    // another list.
    list = u->next;
    u->moved = 0;
    // A unit whose remembered position is off the map goes to hex (0, 0), so it still ends up in
    // some stack.
    const bool home = is_map_position(u->col, u->row);
    push_unit_on_hex(u, home ? u->col : 0, home ? u->row : 0);
    data_hooks.redraw_hex(u->col, u->row);
  }
}

// Frees a group; its units still held go back to their hexes so that no counter is lost.
void free_group(interception_group*& g) {
  return_list(g->naval);
  return_list(g->air);
  free_record(g);
}

}  // namespace

// With k == 1 it asks for the fleet to be intercepted, with any other value for an interceptor.
// The wording turns on whether the intercepting side is also the phasing side, because the target
// then belongs to the opponent.
void show_interception_prompt(int k) {
  const bool phasing = move_combat_work.intercept_side == phasing_side;
  if (k == 1) {
    prompt(phasing ? "Select a Non-Phasing-Player fleet that will be intercepted"
                   : "Select a Phasing-Player fleet that will be intercepted");
  } else {
    prompt(phasing ? "Select a Phasing-Player naval/air unit to Intercept with"
                   : "Select a Non-Phasing-Player naval/air unit to Intercept with");
  }
}

// Expects intercept_side to be switched already to the side that answers: side 1 is told to pick
// an Axis fleet and the other side an Allied one. A minor country acting for itself gets its own
// text and keeps the current turn indicator.
void show_counter_interception_prompt() {
  const int side = move_combat_work.intercept_side;
  const int minor = subturn_minor();
  if (minor != 0 && side == minor) {
    char text[120];
    std::snprintf(text, sizeof text, "%s Interception: Select the enemy Intercepting fleet that will be Counter-Intercepted",
                  nation_name(minor));
    prompt(text);
    return;
  }
  if (side == 2) load_turn_indicator("axis.tur");
  else load_turn_indicator(alignment_of(3) == 1 ? "allies2.tur" : "allies1.tur");
  prompt(side == 1 ? "Select the Axis Intercepting fleet that will be Counter-Intercepted"
                   : "Select the Allied Intercepting fleet that will be Counter-Intercepted");
}

int interception_group_forming() { return work_buffer_kind == 4 && move_combat_work.current_group != nullptr ? 1 : 0; }

// Moves a unit from its hex to the front of the group's naval or air list. The unit has to be on
// top of the stack first, because the next step unlinks it by making its successor the new head.
// If it cannot be brought to the top, nothing changes.
void take_unit_into_force(interception_group* group, unit_node* node, int col, int row) {
  if (group == nullptr || node == nullptr || !bring_unit_to_top(node, col, row)) return;
  hex_of(col, row).units = node->next;
  data_hooks.redraw_hex(col, row);
  unit_node*& list = node->kind == kind_naval ? group->naval : group->air;
  node->next = list;
  list = node;
  play_ui.draw_window(4);
}

// Gives the 0-based step of a hex along the path, or no_point when the record is null or the hex
// is not on it. A path that crosses the same hex twice yields the earlier step.
int path_index_of(const fleet_move_record* record, int col, int row) {
  if (record == nullptr) return no_point;
  for (int i = 0; i < record->length; ++i) {
    const auto& p = record->path[static_cast<std::size_t>(i)];
    if (p[0] == col && p[1] == row) return i;
  }
  return no_point;
}

// State 14 bars a fleet from being chosen as an interceptor. Column 199 is not a map column but a
// request to clear that state over the whole map, and the row is then ignored. Fleets in state 15
// are passed over in both directions.
void mark_port_fleets(int col, int row) {
  if (col == 199) {
    for (auto& column : hex_map) {
      for (hex_record& hex : column) {
        for (unit_node* u = hex.units; u != nullptr; u = u->next) {
          if (u->kind == kind_naval && u->action_state == 14) u->action_state = 0;
        }
      }
    }
    return;
  }
  if (!is_map_position(col, row)) return;
  for (unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_naval && u->action_state != 15) u->action_state = 14;
  }
}

// Longer distances need a lower roll. A distance of 1 succeeds without a roll, and zero or less
// fails without one. For example, 10 succeeds on 5 or less, 11 on 4 or less, and 31 only on 1.
int interception_succeeds(int n) {
  if (n <= 0) return 0;
  if (n == 1) return 1;
  const int limit = n <= 10 ? 5 : n <= 18 ? 4 : n <= 24 ? 3 : n <= 30 ? 2 : 1;
  return roll_die() <= limit ? 1 : 0;
}

// Looks up the interceptor's own move by its key and tests its length; an unknown key or an empty
// path fails.
int interception_succeeds_for(fleet_move_record* list, int key) {
  for (const fleet_move_record* m = list; m != nullptr; m = m->next) {
    if (m->key != key) continue;
    int n = m->length;
    for (int i = 0; i < m->length; ++i) {
      // Each pass through hex (33, 38) counts as one extra step. A path of 10 hexes that includes
      // it once is tested as 11, which lowers the limit from 5 to 4.
      if (m->path[static_cast<std::size_t>(i)][0] == 33 && m->path[static_cast<std::size_t>(i)][1] == 38) ++n;
    }
    return m->length > 0 ? interception_succeeds(n) : 0;
  }
  return 0;
}

// Only the aircraft assigned to this step of the target's path strike here; the others stay in the
// group's list for later points. The surviving fleets must go back on the hex afterwards, because
// the naval combat that follows takes its targets from there.
void air_naval_interception(interception_group* group, int col, int row) {
  if (group == nullptr || group->air == nullptr) return;
  const int point = path_index_of(group->target, col, row);
  unit_node* strikers = nullptr;
  take_units_by_mission(&group->air, &strikers, point);
  unit_node* targets = nullptr;
  take_move_fleets(group->target_key, &hex_map[col][row].units, &targets);
  air_naval_combat(&strikers, &targets, 0);
  // Cargo losses are worked out while the surviving targets are still held in their own list,
  // before they rejoin the stack.
  apply_cargo_losses(group->target_key, targets);
  send_list_home(&strikers, 1);
  put_list_on_hex(&targets, col, row);
}

// Returns 1 when the target's move ends here, so that the caller stops at this point, and 0 when
// the fleet sails on or no fleet of this group is in the hex.
int naval_interception_combat(interception_group* group, int col, int row) {
  if (group == nullptr || fleets_of_group_in_hex(col, row, group->number) == 0) return 0;
  move_combat_work.current_group = group;
  const int target_nation = group->target != nullptr ? group->target->nation : 0;
  // The computer's answer is posted before the question is asked, so that the question finds it
  // waiting. The same order holds wherever a question may fall to the computer.
  if (computer_plays(other_side(get_side(target_nation)))) play_hooks.post_yes_no_key(0);
  const int break_off = play_ui.ask_yes_no("Do you wish to break off attack?") ? 1 : 0;
  unit_node* attackers = nullptr;
  unit_node* targets = nullptr;
  take_group_fleets(group->number, &hex_map[col][row].units, &attackers);
  take_move_fleets(group->target_key, &hex_map[col][row].units, &targets);
  // The nationality is noted before the combat, since the attackers' list may be empty or have
  // another unit at its head afterwards.
  const int first_nationality = attackers != nullptr ? attackers->nationality : 0;
  const int result = resolve_naval_combat(&attackers, &targets, break_off, row);
  apply_cargo_losses(group->target_key, targets);
  send_list_home(&attackers, 1);
  // A result of 0 ends the move without asking. Otherwise the owner of the intercepted fleet
  // decides, and the attackers' alignment tells which side that is. A computer playing the phasing
  // side is not asked and sails on.
  bool aborted = result == 0;
  if (!aborted) {
    if (alignment_of(first_nationality) != phasing_side) {
      if (!computer_plays(phasing_side)) {
        aborted = play_ui.ask_yes_no("Does the Phasing Player fleet wish to abort its move?");
      }
    } else {
      if (computer_plays(other_side(phasing_side))) play_hooks.post_yes_no_key(0);
      aborted = play_ui.ask_yes_no("Does the Non-Phasing Player fleet wish to abort its move?");
    }
  }
  if (aborted) {
    // Cargo is unloaded before the fleets are sent home, while the move record can still be found
    // by its key.
    if (fleet_move_record* m = find_fleet_move(group->target_key); m != nullptr) unload_cargo(m, -1, 1 << 30);
    send_list_home(&targets, 1);
    return 1;
  }
  put_list_on_hex(&targets, col, row);
  return 0;
}

namespace {

void resolve_interception_group(interception_group* g) {
  fleet_move_record* target = g->target;
  if (target == nullptr || target->length <= 0) return;
  // Collects each path step where something is to happen, once only, however many units share it.
  std::vector<int> points;
  for (const unit_node* list : {g->air, g->naval}) {
    for (const unit_node* u = list; u != nullptr; u = u->next) {
      if (std::find(points.begin(), points.end(), u->mission) == points.end()) points.push_back(u->mission);
    }
  }
  // Fleets that made their roll already stand on the map and are no longer in the naval list, so
  // their point has to be added from the group itself.
  if (g->point != no_point && std::find(points.begin(), points.end(), g->point) == points.end()) points.push_back(g->point);
  // Sorting makes the target meet its interceptors in sailing order. With aircraft at step 4 and
  // fleets at step 2 of a six-hex path, it is taken from step 5 back to 2, fights, and then goes
  // on to 4.
  std::sort(points.begin(), points.end());
  int cc = 0;
  int cr = 0;
  last_hex(target, cc, cr);
  for (int p : points) {
    if (p < 0 || p >= target->length) continue;
    const int pc = target->path[static_cast<std::size_t>(p)][0];
    const int pr = target->path[static_cast<std::size_t>(p)][1];
    move_fleet_group(target->key, cc, cr, pc, pr);
    cc = pc;
    cr = pr;
    // Aircraft strike before the fleets engage, so the naval combat meets only what is left of the
    // target.
    air_naval_interception(g, pc, pr);
    // When the move is broken off, its fleets have already been sent home. Leaving at once keeps
    // them from being moved to later points or to the end of the path.
    if (naval_interception_combat(g, pc, pr) != 0) return;
  }
  return_fleet_group(cc, cr, target);
}

}  // namespace

// Takes the last group each time. New groups are appended, so a counter-interception is fought
// before the interception it was aimed at. The group stays linked while it is resolved and is
// unlinked before it is freed, and freeing it puts back aircraft that never reached their point.
void resolve_interceptions() {
  while (move_combat_work.intercept_groups != nullptr) {
    interception_group** link = &move_combat_work.intercept_groups;
    while ((*link)->next != nullptr) link = &(*link)->next;
    interception_group* g = *link;
    resolve_interception_group(g);
    *link = nullptr;
    free_group(g);
  }
  if (phase == 6) free_fleet_moves();
  clear_unit_marks();
  move_combat_work.current_group = nullptr;
  play_ui.draw_window(4);
}

namespace {

// Tests the top unit of the stack and then offers, one by one, the enemy moves that end in this
// hex and have not been intercepted yet. Accepting one opens a group and ends the search; refusing
// it takes its path marks off and tries the next.
void choose_target(int col, int row) {
  unit_node* u = hex_of(col, row).units;
  if (u == nullptr) return;
  if (on_intercepting_side(u)) {
    play_ui.beep(200, 100);
    return;
  }
  if (u->moved == 0) {
    prompt("That unit cannot be intercepted because it has not moved");
    return;
  }
  bool offered = false;
  for (fleet_move_record* m = move_combat_work.fleet_moves; m != nullptr; m = m->next) {
    int lc = 0;
    int lr = 0;
    last_hex(m, lc, lr);
    if (lc != col || lr != row || m->intercepted != 0 || get_side(m->nation) == move_combat_work.intercept_side) continue;
    offered = true;
    mark_fleet_path(m);
    play_ui.draw_window(4);
    if (computer_plays(move_combat_work.intercept_side)) play_hooks.post_yes_no_key(1);
    if (!play_ui.ask_yes_no("Intercept this group?")) {
      unmark_fleet_path(m);
      continue;
    }
    auto* g = new_record<interception_group>(41);
    g->target_key = m->key;
    g->fleet_key = 0;
    g->point = no_point;
    g->side = move_combat_work.intercept_side;
    // The group keeps a pointer to the move as well as its key, so the move record must outlive
    // the group.
    g->target = m;
    move_combat_work.current_group = g;
    // The value 255 in both pairs means that no unit and no point is chosen, which sends the next
    // click to choose_interceptor.
    move_combat_work.from_col = move_combat_work.from_row = 255;
    move_combat_work.point_col = move_combat_work.point_row = 255;
    move_combat_work.interceptor = nullptr;
    show_interception_prompt(2);
    play_ui.draw_window(4);
    return;
  }
  // Shown only when no move qualified. A player who turned down every offer gets no message.
  if (!offered) prompt("No naval unit is eligible to Intercept this fleet");
}

// Hands the fleet over to the ordinary fleet movement clicks: once point_col is set,
// click_interception passes clicks on to click_fleet_move. The starting hex is stored in the unit
// so that it can return there, and the target's path marks give way to a single mark on the
// destination.
void start_sailing(unit_node* u, int col, int row, int pc, int pr) {
  move_combat_work.from_col = col;
  move_combat_work.from_row = row;
  move_combat_work.point_col = pc;
  move_combat_work.point_row = pr;
  move_combat_work.selected_unit = u;
  move_combat_work.fleet_col = col;
  move_combat_work.fleet_row = row;
  move_combat_work.move_col = pc;
  move_combat_work.move_row = pr;
  move_combat_work.fleet_move = new_fleet_move(pc, pr);
  u->col = static_cast<std::uint8_t>(col);
  u->row = static_cast<std::uint8_t>(row);
  unmark_fleet_path(move_combat_work.current_group->target);
  hex_of(pc, pr).marks |= 1;
  data_hooks.redraw_hex(pc, pr);
}

// Checks the top unit of the clicked hex and then takes one of three ways: it waits for a point,
// joins a fleet from the same port, or starts sailing to the point already fixed. A null target is
// not expected, because a group is only opened with one.
void choose_interceptor(int col, int row) {
  interception_group* g = move_combat_work.current_group;
  unit_node* u = hex_of(col, row).units;
  if (u == nullptr) return;
  if (!unit_at_war_with(u, g->target->nation)) {
    prompt("Select a unit at war with that fleet");
    return;
  }
  if (u->kind != kind_naval && u->kind != kind_air) {
    prompt("Choose a Naval or Air Unit.");
    return;
  }
  if (u->action_state == 14) {
    prompt("Fleets in same port cannot Intercept different targets during the same phase");
    return;
  }
  if (u->used != 0) {
    prompt("This counter has performed a mission, choose another");
    return;
  }
  if (phase == 6 && u->moved != 0 && get_side(u->nation) == phasing_side) {
    prompt("This unit has already moved.");
    return;
  }
  if (u->nationality == 1 && nation_of(1).status == status_capital_lost) {
    prompt("French Units may not intercept while Axis occupies Paris");
    return;
  }
  // The unit is recorded before the sea front checks, so the refusals further down have to clear
  // it again.
  move_combat_work.interceptor = u;
  u->col = static_cast<std::uint8_t>(col);
  u->row = static_cast<std::uint8_t>(row);
  data_hooks.redraw_hex(col, row);
  if (u->kind == kind_air) {
    u->selected = 1;
    move_combat_work.from_col = col;
    move_combat_work.from_row = row;
    prompt("Select a marked hex to be the point of Interception");
    return;
  }
  const fleet_move_record* t = g->target;
  if (g->point == no_point) {
    int lc = 0;
    int lr = 0;
    last_hex(t, lc, lr);
    // For the first fleet it is enough that the second hex of the target's path or its last hex
    // lies on the same front. The length test guards the read of path[1] for a one-hex path.
    const bool second = t->length > 1 && on_same_sea_front(col, row, t->path[1][0], t->path[1][1]);
    if (!on_same_sea_front(col, row, lc, lr) && !second) {
      prompt("The intercepting unit must be on the same Front as its target");
      move_combat_work.interceptor = nullptr;
      return;
    }
    u->selected = 1;
    // Setting from_col moves the state on, so that the next click is read as the choice of a
    // point.
    move_combat_work.from_col = col;
    move_combat_work.from_row = row;
    prompt("Select a marked hex to be the point of Interception");
    return;
  }
  const int pc = t->path[static_cast<std::size_t>(g->point)][0];
  const int pr = t->path[static_cast<std::size_t>(g->point)][1];
  if (!on_same_sea_front(col, row, pc, pr)) {
    prompt("This unit is not on the same front as the intercepted hex");
    move_combat_work.interceptor = nullptr;
    return;
  }
  // A fleet from the same hex as one already in the group need not sail again. It takes over that
  // fleet's move key and so shares its path and its single success roll.
  for (const unit_node* v = g->naval; v != nullptr; v = v->next) {
    if (v->col != col || v->row != row) continue;
    if (computer_plays(move_combat_work.intercept_side)) play_hooks.post_yes_no_key(1);
    if (play_ui.ask_yes_no("Add this unit to Intercepting group?")) {
      u->selected = 0;
      u->mission = static_cast<std::int16_t>(g->point);
      u->moved = v->moved;
      take_unit_into_force(g, u, col, row);
    } else {
      move_combat_work.interceptor = nullptr;
      show_interception_prompt(2);
    }
    move_combat_work.interceptor = nullptr;
    return;
  }
  if (!anglo_french_ok(pc, pr, u->nation)) {
    prompt("Anglo-French Cooperation prevents this move");
    u->selected = 0;
    move_combat_work.interceptor = nullptr;
    return;
  }
  if (u->mission != 0) {
    prompt("This unit has already intercepted");
    move_combat_work.interceptor = nullptr;
    return;
  }
  start_sailing(u, col, row, pc, pr);
  u->mission = static_cast<std::int16_t>(g->point);
  prompt("Move the Intercepting fleet to the marked hex");
}

// Here from_col and from_row hold the hex of the chosen unit. Clicking that hex again offers to
// drop an air unit, while any other click must fall on the target's path.
void choose_point(int col, int row) {
  interception_group* g = move_combat_work.current_group;
  unit_node* u = move_combat_work.interceptor;
  if (u == nullptr) return;
  const int hc = move_combat_work.from_col;
  const int hr = move_combat_work.from_row;
  if (u->kind == kind_air && col == hc && row == hr) {
    if (play_ui.ask_yes_no("Abort this air unit's attack?")) {
      u->selected = 0;
      data_hooks.redraw_hex(hc, hr);
      move_combat_work.interceptor = nullptr;
      move_combat_work.from_col = 255;
      prompt("Select unit to intercept with");
    }
    return;
  }
  const int index = path_index_of(g->target, col, row);
  if (index == no_point) {
    prompt("You must Select a marked hex");
    return;
  }
  u->mission = static_cast<std::int16_t>(index);
  if (u->kind == kind_naval) {
    u->selected = 0;
    start_sailing(u, hc, hr, col, row);
    prompt(phase == 7 ? "Move the fleet along path" : "Move the Intercepting fleet to the marked hex");
    return;
  }
  // Aircraft join the group at once if they can reach the hex, whereas a fleet must first be
  // sailed there by hand. Answering no to the range question keeps the unit chosen, so another hex
  // can be tried.
  if (move_path_exists(u->nation, u->nationality, hc, hr, col, row, 1)) {
    u->selected = 0;
    take_unit_into_force(g, u, hc, hr);
  } else {
    if (computer_plays(move_combat_work.intercept_side)) play_hooks.post_yes_no_key(1);
    if (!play_ui.ask_yes_no("Air Unit not in range, Abort?")) return;
    u->selected = 0;
    u->mission = 0;
    data_hooks.redraw_hex(hc, hr);
  }
  move_combat_work.interceptor = nullptr;
  // Back to 255, so that the next click picks a further unit for the same group.
  move_combat_work.from_col = 255;
  show_interception_prompt(2);
}

}  // namespace

void click_interception(int kind, int col, int row, int button) {
  if (!is_map_position(col, row) || work_buffer_kind != 4) return;
  interception_group* g = move_combat_work.current_group;
  // A fleet under way takes precedence over everything else, so no other unit or target can be
  // picked until it has reached its point.
  if (g != nullptr && move_combat_work.point_col != 255) {
    click_fleet_move(kind, col, row, button);
    return;
  }
  // Other buttons only inspect: they select the hex while no group is open, and turn over its
  // stack while one is.
  if (button != 1) {
    if (g == nullptr) {
      select_hex(col, row);
    } else {
      rotate_stack(col, row);
      data_hooks.redraw_hex(col, row);
    }
    return;
  }
  if (g == nullptr) choose_target(col, row);
  else if (move_combat_work.from_col == 255) choose_interceptor(col, row);
  else choose_point(col, row);
}

namespace {

// Closes the group. Each fleet in it, meaning all units that share one move key, gets one roll and
// succeeds or fails as a whole.
void implement_group(interception_group* g) {
  std::vector<int> keys;
  for (const unit_node* u = g->naval; u != nullptr; u = u->next) {
    if (std::find(keys.begin(), keys.end(), u->moved) == keys.end()) keys.push_back(u->moved);
  }
  unmark_fleet_path(g->target);
  show_interception_prompt(1);
  int pc = 0;
  int pr = 0;
  const bool point = g->point >= 0 && g->point < g->target->length;
  if (point) {
    pc = g->target->path[static_cast<std::size_t>(g->point)][0];
    pr = g->target->path[static_cast<std::size_t>(g->point)][1];
  }
  bool any_success = false;
  for (int k : keys) {
    const bool ok = interception_succeeds_for(move_combat_work.fleet_moves, k) != 0 && point;
    int port_col = 0;
    int port_row = 0;
    // The link is not advanced after a removal, because it then already points at the following
    // unit.
    for (unit_node** link = &g->naval; *link != nullptr;) {
      unit_node* u = *link;
      if (u->moved != k) {
        link = &u->next;
        continue;
      }
      *link = u->next;
      port_col = u->col;
      port_row = u->row;
      if (ok) {
        u->used = 1;
        // The port is marked before the unit is put down, so this unit does not receive the mark
        // itself. Fleets left behind in that port can then no longer intercept in this phase.
        mark_port_fleets(port_col, port_row);
        push_unit_on_hex(u, pc, pr);
      } else {
        u->used = 0;
        u->moved = 0;
        mark_port_fleets(port_col, port_row);
        push_unit_on_hex(u, port_col, port_row);
        // State 15 keeps a failed fleet from being barred when another fleet from the same port is
        // handled later.
        u->action_state = 15;
      }
      data_hooks.redraw_hex(port_col, port_row);
    }
    if (ok) {
      any_success = true;
      data_hooks.redraw_hex(pc, pr);
      continue;
    }
    play_ui.show_message("This naval Interception attempt failed");
    // The move record goes as well, since the units' move keys were reset to 0 and nothing sails
    // under this key any more.
    delete_fleet_move(k);
    data_hooks.redraw_hex(port_col, port_row);
    if (point) data_hooks.redraw_hex(pc, pr);
    g->target->intercepted = 1;
    // The naval list runs empty only after the last key, so this holds only when every fleet has
    // failed and no aircraft take part. The target stays marked as intercepted even then, so it
    // cannot be chosen again.
    if (g->naval == nullptr && !any_success && g->air == nullptr) {
      // Nothing is left of the group: it ends here and the designation goes on.
      free_group(g);
      move_combat_work.current_group = nullptr;
      move_combat_work.interceptor = nullptr;
      reset_move_selection();
      return;
    }
  }
  for (unit_node* u = g->air; u != nullptr; u = u->next) u->used = 1;
  interception_group** link = &move_combat_work.intercept_groups;
  // Numbers follow on from the last group in the list, starting at 1 when it is empty.
  int number = 1;
  while (*link != nullptr) {
    number = (*link)->number + 1;
    link = &(*link)->next;
  }
  g->number = number;
  g->next = nullptr;
  *link = g;
  // The fleets now lie on the map outside the group's lists. Writing the group number into their
  // moves is what lets the combat find them again.
  for (fleet_move_record* m = move_combat_work.fleet_moves; m != nullptr; m = m->next) {
    if (std::find(keys.begin(), keys.end(), m->key) != keys.end()) m->group = number;
  }
  g->target->intercepted = 1;
  move_combat_work.intercept_done = 1;
  move_combat_work.selected_unit = nullptr;
  move_combat_work.current_group = nullptr;
}

void abort_group(interception_group* g) {
  unmark_fleet_path(g->target);
  // The keys are gathered first, because freeing the group resets each unit's move key to 0.
  std::vector<int> keys;
  for (const unit_node* u = g->naval; u != nullptr; u = u->next) {
    if (std::find(keys.begin(), keys.end(), u->moved) == keys.end()) keys.push_back(u->moved);
  }
  for (unit_node* list : {g->naval, g->air}) {
    for (unit_node* u = list; u != nullptr; u = u->next) u->mission = 0;
  }
  for (int k : keys) delete_fleet_move(k);
  // Unlike a failed attempt, an abort leaves the target open to a new interception.
  g->target->intercepted = 0;
  free_group(g);
  move_combat_work.current_group = nullptr;
  move_combat_work.interceptor = nullptr;
  reset_move_selection();
  show_interception_prompt(1);
}

}  // namespace

// Works in stages. An open group is first implemented or aborted; without one, a side that has
// made an interception hands over to the other for counter-interception, and a side that has made
// none brings on the resolution and the next part of the turn.
void end_interception() {
  ai_step_pending = 1;
  const int side = move_combat_work.intercept_side;
  const bool computer = computer_plays(side);
  if (interception_group* g = move_combat_work.current_group; g != nullptr) {
    if (move_combat_work.point_col != 255) return;  // a fleet is still sailing to its point
    if (computer) play_hooks.post_yes_no_key(1);
    if (play_ui.ask_yes_no("Implement this Interception?(A 'Yes' will bar further Interception attempts vs. this fleet.)")) {
      implement_group(g);
    } else if (play_ui.ask_yes_no("Are you sure you want to abort?")) {
      abort_group(g);
    }
    return;
  }
  const char* question = side == phasing_side ? "Has the Phasing Player finished designating all Interceptions?"
                                              : "Has the Non-Phasing Player finished designating all Interceptions?";
  if (move_combat_work.intercept_done != 0) {
    if (computer) play_hooks.post_yes_no_key(1);
    if (!play_ui.ask_yes_no(question)) return;
    // Cleared for the side that is now to choose, so that designation ends if it adds nothing.
    move_combat_work.intercept_done = 0;
    const int minor = subturn_minor();
    if (minor != 0) {
      if (side != minor) move_combat_work.intercept_side = alignment_of(minor) == 5 ? 2 : 1;
    } else {
      move_combat_work.intercept_side = side == 1 ? 2 : 1;
    }
    show_counter_interception_prompt();
    return;
  }
  // No question is put when the computer is choosing or when no_fleet_to_move is set. That flag is
  // cleared on the next line and so works only once.
  bool done = computer || no_fleet_to_move != 0;
  no_fleet_to_move = 0;
  if (!done) done = play_ui.ask_yes_no(question);
  if (!done) return;
  resolve_interceptions();
  move_combat_work.current_group = nullptr;
  // Lifts the bar on fleets from ports that have already intercepted, now that all groups are
  // resolved.
  mark_port_fleets(199, 0);
  if (phase == 6) start_ground_movement();
  else if (phase == phase_combat) start_transport_moves();
  if (!in_minor_subturn()) show_turn_indicator(199);
}

// --- The force panel ---

void draw_interception_forces() {
  interception_group* g = work_buffer_kind == 4 ? move_combat_work.current_group : nullptr;
  if (g == nullptr || g->target == nullptr) {
    show_hex_info_and_counters();
    return;
  }
  play_ui.draw_window(7);
  platform::video_set_colour(7);
  platform::video_fill_rect(127, 368, 420, 462);
  platform::text_select_font(message_font);
  platform::text_set_alignment(-1, 1);
  platform::video_set_colour(0);
  platform::text_print(127, 368, "Defending Force");
  platform::text_print(287, 368, "Intercepting Force");
  int lc = 0;
  int lr = 0;
  last_hex(g->target, lc, lr);
  struct force_type {
    int nationality;
    int type;
    const std::uint8_t* picture;
    int count;
  };
  std::vector<force_type> types;
  // During designation the target still stands at the end of its path, so its units are counted
  // there and told apart from others in the stack by their move key.
  for (const unit_node* u = hex_of(lc, lr).units; u != nullptr; u = u->next) {
    if (u->moved != g->target->key) continue;
    auto it = std::find_if(types.begin(), types.end(),
                           [u](const force_type& t) { return t.nationality == u->nationality && t.type == u->type; });
    if (it != types.end()) {
      ++it->count;
      continue;
    }
    // The panel has room for eight pictures. Further kinds are left out with a message, but units
    // of a kind already listed are still counted.
    if (types.size() >= 8) {
      prompt("More than 8 counter types");
      continue;
    }
    types.push_back({u->nationality, u->type, u->type_rec != nullptr ? u->type_rec->picture : nullptr, 1});
  }
  for (std::size_t k = 0; k < types.size(); ++k) {
    // Four pictures to a row. The sixth kind, k = 5, lands at x = 159 and y = 454.
    const int x = 127 + 32 * static_cast<int>(k % 4);
    const int y = 409 + 45 * static_cast<int>(k / 4);
    platform::video_set_colour(0);
    platform::video_fill_rect(x, y - 29, x + 29, y);
    if (types[k].picture != nullptr) draw_counter_picture(types[k].picture, x, y);
    if (types[k].count >= 2) {
      platform::text_select_font(info_font);
      platform::text_print(x + 15, y + 2, std::to_string(types[k].count).c_str());
    }
  }
  platform::text_select_font(info_font);
  int line = 1;
  int y = 382;
  // Adds up the factors for each path step and skips steps without units. Steps are stored from 0
  // but shown from 1, so units assigned to step 3 appear under Hex 4.
  for (int r = 0; r < g->target->length; ++r) {
    int naval = 0;
    int air = 0;
    bool any = false;
    for (const unit_node* u = g->naval; u != nullptr; u = u->next) {
      if (u->mission == r) {
        naval += factors_of_unit(u);
        any = true;
      }
    }
    for (const unit_node* u = g->air; u != nullptr; u = u->next) {
      if (u->mission == r) {
        air += factors_of_unit(u);
        any = true;
      }
    }
    if (!any) continue;
    char text[64];
    std::snprintf(text, sizeof text, "#%d, Hex %d: Naval-%d Air-%d", line++, r + 1, naval, air);
    platform::text_print(287, y, text);
    y += 8;
  }
}

}  // namespace game

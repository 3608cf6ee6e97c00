// Fleet movement: selecting a fleet, its destination port and its path hex by hex, far clicks
// completed by a posted sea path, the same path for a second fleet, and the end of the step.
#include <cstdio>

#include "combat/hooks.h"
#include "combat/movement.h"
#include "combat/naval_missions.h"
#include "combat/state.h"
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
#include "play/redeploy.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "ui/game_screen.h"
#include "ui/overview.h"
#include "ui/state.h"

namespace game {

namespace {

// Turns clicks into fleet moves: the first picks a fleet, the second its port, and later ones
// lengthen the path until the fleet arrives. The shared work record holds the progress, and its
// empty fields decide how the next click is read. An arrived fleet's path joins a list under a key
// that is also stored in the unit's moved field, which is how later steps find the counters of a
// group. The same path code serves normal movement, interception and naval missions, which part
// ways on arrival or abandonment. Ending normal movement opens interception, or closes it at once
// when no fleet moved.
nation_record& nation_of(int n) { return nation_table[static_cast<std::size_t>(n)]; }
hex_record& hex_of(int col, int row) { return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]; }
int alignment_of(int n) { return n >= 0 && n < nation_count ? nation_of(n).setup_order : 0; }
// The side number doubles as a bit mask, so sides 1 and 2 are tested independently and both may be
// played by the computer.
bool computer_plays(int side) { return (computer_sides & side) != 0; }
int factors_of_unit(const unit_node* u) { return u != nullptr && u->type_rec != nullptr ? u->type_rec->factors : 0; }
bool in_us_box(int col, int row) { return is_map_position(col, row) && hex_owner(hex_of(col, row)) == 3; }
// 0 means no minor's subturn is running; callers take that as ordinary movement by the phasing
// side.
int subturn_minor() {
  return in_minor_subturn() ? move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)] : 0;
}
const char* nation_name(int n) { return n > 0 && n < nation_count ? nation_names[static_cast<std::size_t>(n)].data() : ""; }
// Hexsides run from 1 to 6: 2 gives 5, and 5 gives 2. Direction 0, meaning not adjacent, must be
// ruled out beforehand, as it would give 3.
int opposite(int d) { return d + 3 > 6 ? d - 3 : d + 3; }
void prompt(const char* text) { data_hooks.show_prompt(text); }

// The record must hold at least one hex, which new_fleet_move ensures by storing the start.
void last_path_hex(const fleet_move_record* m, int& col, int& row) {
  const auto& p = m->path[static_cast<std::size_t>(m->length - 1)];
  col = p[0];
  row = p[1];
}

}  // namespace

void enter_fleet_mode() {
  set_work_buffer(0);
  if (!set_work_buffer(4)) fatal_crit(39);
  // The whole work record returns to its defaults, so no selection, path list or interception
  // group carries over from earlier use.
  move_combat_work = move_combat_work_record{};
  // The undo records of an earlier movement phase name counters that may be gone.
  clear_entered_records();
}

// 255 stands for no hex, and click_fleet_move reads it in move_col as no destination chosen. The
// path record is dropped without being freed: by then it has joined the list in arrive, or
// abort_fleet_move has already freed it.
void reset_move_selection() {
  move_combat_work.selected_unit = nullptr;
  move_combat_work.fleet_move = nullptr;
  move_combat_work.fleet_col = move_combat_work.fleet_row = 255;
  move_combat_work.move_col = move_combat_work.move_row = 255;
}

// Fleets are matched by the nation commanding them, so a fleet under another nation's command
// counts for that nation.
int nation_has_fleet(int nation) {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->kind == kind_naval && u->nation == nation) return 1;
      }
    }
  }
  return 0;
}

void start_fleet_movement() {
  set_phase(0, 1);
  mark_moved_hexes();
  reset_move_selection();
  free_fleet_moves();
  free_interception_groups();
  move_combat_work.intercept_side = 0;
  record_unit_positions();
  // The flag makes end_fleet_movement go on without asking the player. It is cleared first because
  // it may still be set from the previous round.
  no_fleet_to_move = 0;
  const int minor = subturn_minor();
  char text[100];
  if (minor != 0) {
    std::snprintf(text, sizeof text, "Select a %s fleet To move", nation_name(minor));
    prompt(text);
    if (nation_has_fleet(minor) == 0) no_fleet_to_move = 1;
  } else {
    play_ui.play_sound("naval.raw");
    if (phasing_side == 1) {
      prompt("Select Allied fleet To move");
      no_fleet_to_move = !(nation_has_fleet(1) || nation_has_fleet(2) || nation_has_fleet(4) || nation_has_fleet(3));
    } else {
      prompt("Select Axis fleet To move");
      no_fleet_to_move = !(nation_has_fleet(5) || nation_has_fleet(6));
    }
  }
  // With nothing to move, the step ends itself, since no click could follow.
  if (no_fleet_to_move != 0) end_fleet_movement();
}

// The path starts with the fleet's own hex, so a length of 1 means it has not sailed yet. The
// selection must still be set, as the start, nation and mission are read from it.
fleet_move_record* new_fleet_move(int col, int row) {
  auto* m = new_record<fleet_move_record>(40);
  const int fc = move_combat_work.fleet_col;
  const int fr = move_combat_work.fleet_row;
  m->path[0] = {static_cast<std::uint8_t>(fc), static_cast<std::uint8_t>(fr)};
  m->length = 1;
  if (const unit_node* u = move_combat_work.selected_unit; u != nullptr) {
    m->nation = u->nation;
    m->mission = u->mission;
  }
  // The sea areas shared by start and destination are kept for the whole voyage; extend_path
  // refuses hexes outside them other than the destination.
  m->sea_areas = static_cast<std::uint8_t>(path_sea_areas(col, row, fc, fr));
  // Bit 1 allows leaving through the first set of sea hexsides and bit 2 through the second. A
  // fleet starting at 18, 9 may use both; elsewhere it starts on the first set.
  m->entry_sides = fc == 18 && fr == 9 ? 3 : 1;
  return m;
}

void append_fleet_move(move_combat_work_record* work, fleet_move_record* record) {
  record->next = nullptr;
  fleet_move_record** link = &work->fleet_moves;
  // Keys start at 1 because 0 in a unit's moved field means not moved. The new key is one above
  // the last record's, so with keys 1 and 3 left in the list the next is 4 and no two records
  // share one.
  int key = 1;
  while (*link != nullptr) {
    key = (*link)->key + 1;
    link = &(*link)->next;
  }
  record->key = key;
  *link = record;
}

// The record is freed, so pointers to it held elsewhere are dead afterwards. An unknown key does
// nothing.
void delete_fleet_move(int key) {
  for (fleet_move_record** link = &move_combat_work.fleet_moves; *link != nullptr; link = &(*link)->next) {
    if ((*link)->key == key) {
      fleet_move_record* m = *link;
      *link = m->next;
      free_record(m);
      return;
    }
  }
}

int fleet_group_of(int key) {
  for (const fleet_move_record* m = move_combat_work.fleet_moves; m != nullptr; m = m->next) {
    if (m->key == key) return m->group;
  }
  return 0;
}

namespace {
void set_path_marks(const fleet_move_record* record, bool on) {
  if (record == nullptr) return;
  for (int i = 0; i < record->length; ++i) {
    const auto& p = record->path[static_cast<std::size_t>(i)];
    hex_record& hex = hex_of(p[0], p[1]);
    // The mark is a single bit, not a count: unmarking one path also clears hexes it shares with
    // another marked path, and the other bits of the field are kept.
    hex.marks = on ? static_cast<std::uint8_t>(hex.marks | 1) : static_cast<std::uint8_t>(hex.marks & ~1);
    data_hooks.redraw_hex(p[0], p[1]);
  }
}
}  // namespace

void mark_fleet_path(const fleet_move_record* record) { set_path_marks(record, true); }
void unmark_fleet_path(const fleet_move_record* record) { set_path_marks(record, false); }

// The node must already be off its old list, since its next pointer is overwritten and the old
// tail would be lost with it. The hex stored in the unit is not changed.
void push_unit_on_hex(unit_node* node, int col, int row) {
  node->next = hex_of(col, row).units;
  hex_of(col, row).units = node;
}

void move_fleet_group(int key, int col, int row, int col2, int row2) {
  // Without this test a fleet would be pushed back on the very list being walked, and the loop
  // would meet it again without end.
  if (col == col2 && row == row2) return;
  unit_node** link = &hex_of(col, row).units;
  while (*link != nullptr) {
    unit_node* u = *link;
    if (u->kind == kind_naval && u->moved == key) {
      *link = u->next;
      // The link is not advanced after a removal, as it already points at the next unit. The group
      // arrives in reverse stacking order.
      push_unit_on_hex(u, col2, row2);
    } else {
      link = &u->next;
    }
  }
  data_hooks.redraw_hex(col, row);
  data_hooks.redraw_hex(col2, row2);
}

// The destination is the last hex of the recorded path, so the group goes back to where its voyage
// ended, not to where it began.
void return_fleet_group(int col, int row, const fleet_move_record* record) {
  int lc = 0;
  int lr = 0;
  last_path_hex(record, lc, lr);
  move_fleet_group(record->key, col, row, lc, lr);
}

// The result is a bit mask of the areas common to both hexes, 0 when there are none: fronts 5 and
// 4 share 4. Hexes of the U.S. box count as the western front whatever their own data says.
int path_sea_areas(int col, int row, int col2, int row2) {
  const int a = in_us_box(col, row) ? front_west : water_fronts(hex_of(col, row));
  const int b = in_us_box(col2, row2) ? front_west : water_fronts(hex_of(col2, row2));
  return a & b;
}

namespace {

void select_fleet(int col, int row) {
  unit_node* u = hex_of(col, row).units;
  if (u == nullptr || u->kind != kind_naval) {
    show_error(207);
    return;
  }
  // The hex stored in the unit must match the clicked one; a fleet that stands elsewhere than its
  // stored hex cannot be chosen.
  if (u->col != col || u->row != row) {
    show_error(199);
    return;
  }
  const int c = u->nation;
  const int nibble = water_fronts(hex_of(col, row));
  move_combat_work.start_pass = front_is_pass(c, nibble);
  move_combat_work.start_areas = static_cast<std::uint8_t>(nibble);
  // A fleet in a pass is held by enemy air within range, or by an enemy fleet when the pass lies
  // on a single sea area. With several areas the fleet question waits for the destination, when it
  // is known which of them the voyage uses; choose_destination reads start_areas for that.
  if (move_combat_work.start_pass != 0 &&
      ((sea_area_count(nibble) == 1 && enemy_fleet_in_sea_area(nibble, c)) || enemy_air_within_4(c, col, row))) {
    show_error(200);
    return;
  }
  const int minor = subturn_minor();
  if (minor != 0) {
    // In a minor's subturn the nationality counts; otherwise it is the side of the nation in
    // command.
    if (u->nationality != minor) {
      char text[80];
      std::snprintf(text, sizeof text, "You can only move %s fleets!", nation_name(minor));
      prompt(text);
      return;
    }
  } else if (alignment_of(c) != phasing_side) {
    prompt(phasing_side == 1 ? "You may only choose an allied fleet" : "You may only choose an axis fleet");
    return;
  }
  // In step 1 a fleet that already has a path key may be picked again and will get a new key; in
  // other steps it is refused.
  if (u->moved != 0 && step != 1) {
    show_error(201);
    reset_move_selection();
    return;
  }
  move_combat_work.selected_unit = u;
  u->selected = 1;
  move_combat_work.fleet_col = col;
  move_combat_work.fleet_row = row;
  data_hooks.redraw_hex(col, row);
  show_mess_line(move_combat_work.mission_code == 4 ? 8 : 22);
}

void choose_destination(int col, int row) {
  unit_node* u = move_combat_work.selected_unit;
  const int fc = move_combat_work.fleet_col;
  const int fr = move_combat_work.fleet_row;
  const int c = u->nation;
  const hex_record& d = hex_of(col, row);
  // Clicking the start hex again drops the selection. A click from one U.S. box hex to another
  // counts as the same place.
  if ((col == fc && row == fr) || (in_us_box(col, row) && in_us_box(fc, fr))) {
    u->selected = 0;
    move_combat_work.fleet_col = move_combat_work.fleet_row = 255;
    move_combat_work.selected_unit = nullptr;
    prompt("Select a fleet to move");
    data_hooks.redraw_hex(col, row);
    data_hooks.redraw_hex(fc, fr);
    return;
  }
  if ((d.terrain & terrain_port) == 0) {
    show_error(208);
    return;
  }
  if (naval_room(col, row) < factors_of_unit(u)) {
    show_error(209);
    return;
  }
  const int nibble = water_fronts(d);
  // Both the sea and the land fronts must be a pass for the stricter rule to apply. With starting
  // areas 3 and destination area 1, the overlap is 1, and an enemy fleet there blocks the move; so
  // does one on the destination's own sea or land front.
  if (front_is_pass(c, nibble) && front_is_pass(c, land_fronts(d))) {
    if (enemy_air_within_4(c, col, row)) {
      show_error(210);
      return;
    }
    const int start = move_combat_work.start_areas;
    if ((sea_area_count(start) > 1 && enemy_fleet_in_sea_area(nibble & start, c)) || enemy_fleet_in_sea_area(nibble, c) ||
        enemy_fleet_in_sea_area(land_fronts(d), c)) {
      show_error(211);
      return;
    }
  }
  const int start_nibble = water_fronts(hex_of(fc, fr));
  // A fleet leaving the U.S. box may sail to a western port even if the areas stored for its box
  // hex do not match.
  if (!sea_areas_compatible(nibble, start_nibble) && !(in_us_box(fc, fr) && (nibble & front_west) != 0)) {
    show_error(212);
    return;
  }
  const int n = u->nationality;
  // This binds nations numbered above the majors that are not Axis minor allies: the port must lie
  // in a hex they own or control.
  if (n != hex_controller(d) && n != hex_owner(d) && n > major_count && !is_axis_minor_ally(n)) {
    char text[80];
    std::snprintf(text, sizeof text, "You may only base in %s", nation_name(n));
    prompt(text);
    return;
  }
  if (!is_friendly_hex(n, col, row) && !((n == 1 || n == 2) && (selected_col == 254 || selected_col == 255))) {
    show_error(213);
    return;
  }
  if (!anglo_french_ok(col, row, c)) {
    show_error(214);
    return;
  }
  for (fleet_move_record* m = move_combat_work.fleet_moves; m != nullptr; m = m->next) {
    int lc = 0;
    int lr = 0;
    last_path_hex(m, lc, lr);
    // Only a recorded path with the same start and the same end is offered; declining it goes on
    // to the next match, and finally to a path of the player's own.
    if (m->path[0][0] != fc || m->path[0][1] != fr || lc != col || lr != row) continue;
    mark_fleet_path(m);
    const bool same = play_ui.ask_yes_no("Take this same path?");
    unmark_fleet_path(m);
    if (!same) continue;
    // The fleet joins the existing group by sharing its key and is moved to the port in one jump,
    // so no new record is made.
    ++m->fleets;
    u->moved = static_cast<std::int16_t>(m->key);
    u->selected = 0;
    u->col = static_cast<std::uint8_t>(fc);
    u->row = static_cast<std::uint8_t>(fr);
    move_unit(u, fc, fr, col, row);
    reset_move_selection();
    if (!in_minor_subturn()) show_mess_line(phasing_side == 2 ? 27 : 28);
    return;
  }
  hex_of(col, row).marks |= 1;
  data_hooks.redraw_hex(col, row);
  // From here clicks are read as path steps, which needs both the destination and the path record.
  // The mark set above stays until the fleet arrives or gives up.
  move_combat_work.move_col = col;
  move_combat_work.move_row = row;
  move_combat_work.fleet_move = new_fleet_move(col, row);
  // The unit remembers its starting hex during the voyage; extend_path reads it to tell whether
  // the fleet came from the U.S. box.
  u->col = static_cast<std::uint8_t>(fc);
  u->row = static_cast<std::uint8_t>(fr);
  show_mess_line(23);
  data_hooks.make_hex_visible(fc, fr);
}

// An intercepting fleet sails in the interception steps, and in the combat phase's defensive
// and counter-interception steps, where an enemy convoy may be intercepted too.
bool intercepting_step() { return (phase == 6 && step == 2) || (phase == 7 && (step == 4 || step == 5 || step == 21)); }

void redraw_arrival(int col, int row) {
  data_hooks.redraw_hex(col, row);
  // The box is folded into one hex for play but covers several on screen, so these are redrawn
  // together.
  if (in_us_box(col, row)) {
    for (int r = 0; r <= 5; ++r) data_hooks.redraw_hex(0, r);
    data_hooks.redraw_hex(1, 6);
  }
}

void arrive(unit_node* u, fleet_move_record* m, int col, int row) {
  if (phase == 7 && step == 1 && m->mission == mission_transport) {
    const char* lines[] = {"The fleet has reached its final-destination port.",
                           "Has it also reached all ports of embarkation that its ground/air unit(s) will be Sea Transported from?"};
    // The answer is queued before the question opens, so a computer side does not wait for a
    // player. A no leaves the path unfinished, and the fleet can sail on to another port.
    if (computer_plays(phasing_side)) play_hooks.post_yes_no_key(1);
    if (!play_ui.ask_yes_no_lines(lines, 2)) return;
  }
  m->fleets = 1;
  m->intercepted = 0;
  // Appending comes before the unit is tagged, because the key is assigned there.
  append_fleet_move(&move_combat_work, m);
  u->moved = static_cast<std::int16_t>(m->key);
  u->selected = 0;
  const int dc = move_combat_work.move_col;
  const int dr = move_combat_work.move_row;
  if (is_map_position(dc, dr)) hex_of(dc, dr).marks &= static_cast<std::uint8_t>(~1);
  redraw_arrival(col, row);
  m->cargo = nullptr;
  m->naval_factors = m->cargo_factors = m->air_cargo_factors = 0;
  if (phase == 6 && step == 1) {
    reset_move_selection();
    if (!in_minor_subturn()) show_mess_line(phasing_side == 2 ? 27 : 28);
    return;
  }
  if (intercepting_step()) {
    reset_move_selection();
    interception_group* g = move_combat_work.current_group;
    if (g != nullptr) {
      // The first fleet to arrive gives the interception group its key; later ones leave it as it
      // is.
      if (g->fleet_key == 0) g->fleet_key = m->key;
      g->point = u->mission;
      u->selected = 0;
      take_unit_into_force(g, u, col, row);
      move_combat_work.point_col = move_combat_work.point_row = 255;
      // The fleet is in the group now: the next click chooses another interceptor.
      move_combat_work.interceptor = nullptr;
      move_combat_work.from_col = move_combat_work.from_row = 255;
      mark_fleet_path(g->target);
      show_interception_prompt(2);
    }
    return;
  }
  // A naval mission's fleet: the convoy and invasion rules go on from here.
  u->used = 1;
  m->naval_factors = factors_of_unit(u);
  // Only the unit is deselected; the path record and the destination stay set when the mission
  // rules take over.
  move_combat_work.selected_unit = nullptr;
  mark_fleet_path(m);
  data_hooks.make_hex_visible(m->path[0][0], m->path[0][1]);
  mission_fleet_arrived();
}

// The fleet abandons its move on its own hex.
void abort_fleet_move(unit_node* u, fleet_move_record* m, int col, int row) {
  // The fleet jumps straight back to the first hex of its path. The path was not yet in the list,
  // so freeing it is enough, but its first hex must be read before that.
  const int dc = move_combat_work.move_col;
  const int dr = move_combat_work.move_row;
  if (is_map_position(dc, dr)) {
    hex_of(dc, dr).marks &= static_cast<std::uint8_t>(~1);
    data_hooks.redraw_hex(dc, dr);
  }
  u->selected = 0;
  move_unit(u, col, row, m->path[0][0], m->path[0][1]);
  free_record(m);
  reset_move_selection();
  if (phase == 6 && step == 1) {
    show_mess_line(24);
  } else if (intercepting_step()) {
    // The interceptor stays chosen; the player picks another point or ends the group.
    move_combat_work.point_col = move_combat_work.point_row = 255;
    show_mess_line(25);
  } else if (phase == 7 && step == 1) {
    move_combat_work.fleet_move = nullptr;
    prompt("Select a naval or air unit");
  }
}

// Runs the clicks that a sea path search posted, for the fleet in hand.
void run_posted_clicks() {
  // The posted clicks come back through click_fleet_move and extend_path, so the calling
  // extend_path is still running while they move the same fleet. The old value of ai_driven is
  // restored for the outer level.
  const std::int32_t was = ai_driven;
  ai_driven = 1;
  play_ui.run_event_loop();
  ai_driven = was;
}

void extend_path(int col, int row) {
  unit_node* u = move_combat_work.selected_unit;
  fleet_move_record* m = move_combat_work.fleet_move;
  const int c = u->nation;
  const int dc = move_combat_work.move_col;
  const int dr = move_combat_work.move_row;
  int lc = 0;
  int lr = 0;
  last_path_hex(m, lc, lr);
  int d = direction_to(lc, lr, col, row);
  const bool is_dest = col == dc && row == dr;
  const bool invasion_step1 = phase == 7 && step == 1 && m->mission == mission_invasion;
  if (col == lc && row == lr) {
    if (play_ui.ask_yes_no("Do you wish to abort move?")) {
      abort_fleet_move(u, m, col, row);
    } else if (intercepting_step() && move_combat_work.current_group != nullptr &&
               path_index_of(move_combat_work.current_group->target, col, row) != no_point) {
      arrive(u, m, col, row);
    }
    return;
  }
  if (!may_cross_hexside(col, row, c, d) && !is_dest) {
    show_error(216);
    return;
  }
  const bool link = us_box_edge_link(lc, lr, col, row) != 0;
  // Direction 0 without a link from the box means a far click. The route is searched for and
  // posted as single steps, provided the clicked hex shares a sea area with the destination.
  if (d == 0 && !link) {
    if (!sea_areas_compatible(water_fronts(hex_of(col, row)), water_fronts(hex_of(dc, dr))) ||
        combat_hooks.post_naval_path_clicks(c, lc, lr, col, row) == 0) {
      data_hooks.bad_click("Could not find a legal naval path");
      return;
    }
    run_posted_clicks();
    // The posted steps have moved the fleet (or ended its move): look at where it is now.
    if (move_combat_work.fleet_move != m || move_combat_work.selected_unit != u) return;
    last_path_hex(m, lc, lr);
    if (col == lc && row == lr) return;
    d = direction_to(lc, lr, col, row);
    // A fleet still not adjacent has stopped on the way; if it is adjacent, the last step is taken
    // by the code below.
    if (d == 0) return;
  }
  const hex_record& t = hex_of(col, row);
  // The destination is next door, but the hexside between is not on its first set of sea sides. A
  // way round to a proper side is tried; if none is found, the step is handled as an ordinary one.
  if (is_dest && d != 0 && !has_side(ocean_sides(t), opposite(d)) && !invasion_step1 && !(col == 18 && row == 9) &&
      !in_us_box(col, row)) {
    if (combat_hooks.post_naval_path_clicks(c, lc, lr, col, row) == 1) {
      run_posted_clicks();
      return;
    }
  }
  if (phase == 6 && step == 1 && move_combat_work.start_pass != 0 && enemy_air_within_4(c, col, row)) {
    show_mess_line(217);
    return;
  }
  if (link) {
    const std::uint32_t sea = hex_of(6, 15).control & 0xF0000000u;
    // The edge hex takes over the top four bits of 6, 15, the same bits click_fleet_move fills
    // with front_west, and keeps its other control bits.
    hex_of(col, row).control = (hex_of(col, row).control & 0x0FFFFFFFu) | sea;
  } else {
    const hex_record& l = hex_of(lc, lr);
    if (!has_side(ocean_sides(l), d) && !has_side(ocean_sides2(l), d)) return;
    // A fleet may leave a hex only by the body of water it came in on: entered through a side of
    // the second set, it must leave through the second set. Otherwise it could cross from coast to
    // coast over land. Fleets from the U.S. box may also enter 0, 29 and 0, 30 freely.
    const bool allowed = (in_us_box(u->col, u->row) && col == 0 && (row == 30 || row == 29)) ||
                         ((m->entry_sides & 1) != 0 && has_side(ocean_sides(l), d)) ||
                         ((m->entry_sides & 2) != 0 && has_side(ocean_sides2(l), d));
    if (!allowed) {
      play_ui.beep(200, 100);
      play_ui.show_message("The fleet would have to cross land to enter this hex; Select another hex");
      return;
    }
    if (!sea_areas_compatible(m->sea_areas, water_fronts(t)) && !is_dest) {
      show_mess_line(218);
      return;
    }
  }
  // The path array has a fixed size, so the limit is checked before the hex is written and before
  // the fleet moves.
  if (m->length >= fleet_path_size) {
    data_hooks.bad_click("The fleet's path cannot be made any longer");
    return;
  }
  m->path[static_cast<std::size_t>(m->length)] = {static_cast<std::uint8_t>(col), static_cast<std::uint8_t>(row)};
  ++m->length;
  if (link) {
    move_unit(u, lc, lr, col, row);
    // Out of the box the fleet sails on as from a port of the open sea.
    m->entry_sides = 1;
  } else {
    move_unit_dir(u, lc, lr, d);
    // Sailing in direction 2 brings the fleet in through side 5 of the new hex. Both bits are set
    // when that side belongs to both sets, and the next step may then use either.
    m->entry_sides = static_cast<std::uint8_t>((has_side(ocean_sides(t), opposite(d)) ? 1 : 0) +
                                               (has_side(ocean_sides2(t), opposite(d)) ? 2 : 0));
  }
  if (!is_dest && !(in_us_box(col, row) && in_us_box(dc, dr))) return;
  // The fleet is on its destination hex but on the wrong shore, so the move stays open and it must
  // sail round. Invasions, 18, 9 and the U.S. box are exempt.
  if ((m->entry_sides & 1) == 0 && !invasion_step1 && !(col == 18 && row == 9) && !in_us_box(col, row)) return;
  arrive(u, m, col, row);
}

}  // namespace

void click_fleet_move(int, int col, int row, int button) {
  if (!is_map_position(col, row) || work_buffer_kind != 4) return;
  // Clicks in the U.S. box are folded into 0, 2, whose top control bits are set to the western
  // front, so later lookups see one port there.
  if (in_us_box(col, row)) {
    col = 0;
    row = 2;
    hex_record& box = hex_of(0, 2);
    box.control = (box.control & 0x0FFFFFFFu) | (static_cast<std::uint32_t>(front_west) << 28);
  }
  if (button != 1) {
    select_hex(col, row);
    return;
  }
  // The order of these tests is the state of the move. A destination without a path record matches
  // no branch and the click is ignored.
  if (move_combat_work.selected_unit == nullptr) {
    select_fleet(col, row);
  } else if (move_combat_work.move_col == 255) {
    choose_destination(col, row);
  } else if (move_combat_work.fleet_move != nullptr) {
    extend_path(col, row);
  }
}

void end_fleet_movement() {
  // In step 1 a fleet in hand must finish or abandon its move before the step can end.
  if (step == 1 && move_combat_work.selected_unit != nullptr) return;
  // The flag stands in for the player's answer and is used up here.
  if (no_fleet_to_move != 0) {
    no_fleet_to_move = 0;
  } else {
    if (computer_plays(phasing_side)) play_hooks.post_yes_no_key(1);
    if (!play_ui.ask_yes_no("Have you finished normal fleet movement?")) return;
  }
  set_phase(0, 2);
  const int minor = subturn_minor();
  if (minor != 0) move_combat_work.intercept_side = alignment_of(minor) == 5 ? 2 : 1;
  else move_combat_work.intercept_side = other_side(phasing_side);
  // With no recorded paths there is nothing to intercept, so the flag is set again and
  // interception is closed straight away.
  if (move_combat_work.fleet_moves != nullptr) {
    show_counter_interception_prompt();
    move_combat_work.intercept_done = 0;
    show_interception_prompt(1);
  } else {
    no_fleet_to_move = 1;
    end_interception();
  }
}

}  // namespace game

// The Murmansk movement.
#include "play/murmansk.h"

#include <algorithm>
#include <cstdio>

#include "data/geometry.h"
#include "data/hooks.h"
#include "data/messages.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "platform/video.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/ui_calls.h"
#include "ui/state.h"

namespace game {

namespace {

// Runs the step that opens the movement phase around the box hex (5, 1). do_murmansk_movement
// first forces units out when Germany has lost (18, 2), then shifts ASW or submarine factors
// between pool and box for the phasing side, and ends in fleet movement or in step (6, 8). Forced
// departures run in a nested phase, where the click handlers work on the top unit of the box until
// none of the kind is left. In step (6, 8) the selected mark on a box unit carries the choice from
// one click to the next.
constexpr int germany = 5;
constexpr int box_col = 5, box_row = 1;
constexpr int norway = 14;
constexpr int held_col = 18, held_row = 2;

nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}
// A counter without a type record counts as 0 factors, so it needs no room.
int counter_factors(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }
bool axis_by_computer() { return (computer_sides & 2) != 0; }
bool hold_lost() { return is_friendly_hex(germany, held_col, held_row) == 0; }
// The range check keeps a controller value that is no nation from indexing the table; it gives 0,
// which does not match the 2 that callers test for.
int alignment_of(int n) { return n >= 0 && n < nation_count ? nation(n).setup_order : 0; }

// Each format takes exactly one %d. The answer is held within 0..maximum because callers subtract
// it from one pool and add it to another: with a maximum of 4, an answer of 6 counts as 4.
int choose(const char* title_format, int title_value, const char* line_format, int line_value, int maximum) {
  char title[96];
  char line[96];
  std::snprintf(title, sizeof title, title_format, title_value);
  std::snprintf(line, sizeof line, line_format, line_value);
  // std::clamp needs its upper bound to be no less than its lower one, so a negative maximum
  // becomes 0.
  const int most = std::max(0, maximum);
  return std::clamp(play_ui.choose_number(title, line, most), 0, most);
}

// The refusal (error number) of a unit leaving the box for the hex, 0 when it may go.
int naval_refusal(int col, int row, const unit_node* u) {
  const hex_record& hex = hex_at(col, row);
  // The first failing test decides the message: a hex with another owner gives 63 even when it
  // also has no port. Room equal to the unit's factors is enough, so 3 factors fit a room of 3 and
  // are refused at 2.
  if (hex_owner(hex) != germany) return 63;
  if ((hex.terrain & terrain_port) == 0) return 61;
  if (naval_room(col, row) < counter_factors(u)) return 64;
  return 0;
}

// Returns codes in the manner of naval_refusal so that both fit refusal_test. No port is asked
// for, and the room depends on the unit's nationality.
int air_refusal(int col, int row, const unit_node* u) {
  if (hex_owner(hex_at(col, row)) != germany) return 66;
  if (air_room(col, row, u->nationality) < counter_factors(u)) return 67;
  return 0;
}

using refusal_test = int (*)(int, int, const unit_node*);

// The first hex in map order the unit may go to; false when there is none.
bool first_legal_hex(const unit_node* u, refusal_test refusal, int& col, int& row) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      // The box itself is skipped; otherwise a unit could be "moved" to where it already stands
      // and the departures would not end.
      if ((c == box_col && r == box_row) || is_valid_hex(c, r) == 0) continue;
      if (refusal(c, r, u) == 0) {
        col = c;
        row = r;
        return true;
      }
    }
  }
  return false;
}

// A unit that cannot leave the box anywhere is eliminated into its force pool.
void return_to_pool(unit_node* u) {
  // eliminate_unit_at wants a 1-based position, so the third unit in the box gives 3. The unit
  // must be in the box's list when this is called.
  int position = 1;
  for (const unit_node* v = hex_at(box_col, box_row).units; v != nullptr && v != u; v = v->next) ++position;
  u->selected = 0;
  play_hooks.eliminate_unit_at(&hex_at(box_col, box_row).units, position);
  data_hooks.redraw_hex(box_col, box_row);
  play_ui.show_message("No room: unit returns to the force pool");
}

bool box_has_kind(int kind) {
  for (const unit_node* u = hex_at(box_col, box_row).units; u != nullptr; u = u->next) {
    if (u->kind == kind) return true;
  }
  return false;
}

// After one unit of the kind has left: the next one, or the end of the nested phase.
void next_leaving_unit(int kind) {
  if (box_has_kind(kind)) {
    select_box_unit(box_col, box_row, kind);
    if (kind == kind_naval) {
      show_error(65);
    } else {
      show_mess_line(40);
    }
    return;
  }
  // Restores the pair saved by push_phase, then signals the nested event loop to end;
  // force_departures clears the flag afterwards.
  pop_phase();
  quit_flag = 1;
}

void leave_box(unit_node* u, int col, int row) {
  u->selected = 0;
  move_unit(u, box_col, box_row, col, row);
  data_hooks.redraw_hex(col, row);
  data_hooks.redraw_hex(box_col, box_row);
}

void click_leaving(int col, int row, int kind, refusal_test refusal) {
  unit_node* u = hex_at(box_col, box_row).units;
  // The unit to move is whichever lies on top. If that is not one of the kind, the click only
  // brings up the next one or ends the phase.
  if (u == nullptr || u->kind != kind) {
    next_leaving_unit(kind);
    return;
  }
  if (!is_map_position(col, row)) return;
  const int refused = refusal(col, row, u);
  if (refused != 0) {
    show_error(refused);
    int c = 0;
    int r = 0;
    // A refused click leaves the unit selected for another try, unless no hex on the map would
    // take it; then it goes to the pool and the next unit follows.
    if (!first_legal_hex(u, refusal, c, r)) {
      return_to_pool(u);
      next_leaving_unit(kind);
    }
    return;
  }
  leave_box(u, col, row);
  next_leaving_unit(kind);
}

// The nested phase of forced departures: a computer-played Axis places each unit in the
// first legal hex; a person clicks in a nested loop.
void force_departures(int kind, int nested_phase, int prompt_line) {
  select_box_unit(box_col, box_row, kind);
  if (kind == kind_naval) show_mess_line(prompt_line);
  // The nested phase must be open before any click arrives, since the click handlers return at
  // once in another phase.
  push_phase(nested_phase, 0);
  if (kind != kind_naval) show_mess_line(prompt_line);
  if (axis_by_computer()) {
    const refusal_test refusal = kind == kind_naval ? naval_refusal : air_refusal;
    // Both branches take one unit out of the box, which is what ends the loop. Room is tested
    // afresh for each unit, because the one before may have used it up.
    while (box_has_kind(kind)) {
      select_box_unit(box_col, box_row, kind);
      unit_node* u = hex_at(box_col, box_row).units;
      int col = 0;
      int row = 0;
      if (first_legal_hex(u, refusal, col, row)) {
        leave_box(u, col, row);
      } else {
        return_to_pool(u);
      }
    }
    pop_phase();
  } else {
    play_ui.run_event_loop();
  }
  // Cleared so that the request to leave the nested loop does not reach the loop outside it.
  quit_flag = 0;
}

}  // namespace

void select_box_unit(int col, int row, int kind) {
  if (!is_map_position(col, row)) return;
  int length = 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) ++length;
  // At most one rotation per unit, so a stack without the kind also ends the loop; the test below
  // then selects nothing.
  for (int i = 0; i < length; ++i) {
    const unit_node* top = hex_at(col, row).units;
    if (top != nullptr && top->kind == kind) break;
    rotate_stack(col, row);
  }
  unit_node* top = hex_at(col, row).units;
  if (top != nullptr && top->kind == kind) top->selected = 1;
  data_hooks.make_hex_visible(col, row);
}

int hex_has_air_unit(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_air) return 1;
  }
  return 0;
}

void do_murmansk_movement() {
  if (hold_lost() && hex_has_naval_unit(box_col, box_row) != 0) {
    force_departures(kind_naval, phase_murmansk_naval, 40);
  }
  // Air units are forced out only in the Axis turn, naval units in either side's turn. The hex is
  // tested again because the naval departures have changed the map.
  if (hold_lost() && hex_has_air_unit(box_col, box_row) != 0 && phasing_side == 2) {
    force_departures(kind_air, phase_murmansk_air, 41);
  }
  const nation_record& ussr = nation(4);
  // The box matters only while nation 4 is unconquered and allied with nation 2; otherwise play
  // goes straight to fleet movement.
  if (ussr.status == status_conquered || (ussr.relations[2] & relation_mask) != relation_allied) {
    play_hooks.start_fleet_movement();
    return;
  }
  if (phasing_side == 1) {
    // From turn 1 on, this allows turns 4, 8, 12, 16 and 20.
    if (turn_number % 4 == 0 && turn_number < 24 && murmansk_asw > 0) {
      // The key is posted before the choice opens, so that it is waiting when the computer's side
      // is asked.
      if ((computer_sides & 1) != 0) play_hooks.post_done_key();
      const int k = choose("Move up to %d ASW factors back from Murmansk", murmansk_asw,
                           "%d ASW factors currently uncommitted", sw_asw, murmansk_asw);
      // The sum of both pools is unchanged: 5 in the box and 2 uncommitted become 2 and 5 when 3
      // are moved.
      murmansk_asw -= k;
      sw_asw += k;
    }
    play_hooks.start_fleet_movement();
    return;
  }
  if (turn_number % 4 == 0 && murmansk_convoy > 0) {
    if (axis_by_computer()) play_hooks.post_done_key();
    const int k = choose("Move up to %d sub factors back from Murmansk", murmansk_convoy,
                         "Currently %d SW in pool", sw_submarines, murmansk_convoy);
    murmansk_convoy -= k;
    sw_submarines += k;
  }
  // Unlike the return, sending submarines out is offered on every Axis turn, and factors just
  // brought back may be sent again.
  if (sw_submarines > 0) {
    show_mess_line(42);
    phase_title = "MURMANSK MOVEMENT";
    play_ui.draw_window(11);
    if (axis_by_computer()) play_hooks.post_done_key();
    const int k = choose("Move up to %d sub factors to Murmansk", sw_submarines, "Currently %d in Murmansk",
                         murmansk_convoy, sw_submarines);
    platform::video_set_colour(7);
    platform::video_fill_rect(217, 368, 420, 451);
    sw_submarines -= k;
    murmansk_convoy += k;
  }
  if (alignment_of(hex_controller(hex_at(held_col, held_row))) == 2 && !hold_lost() &&
      hex_has_naval_unit(held_col, held_row) != 0) {
    // A phase of 0 keeps the current phase, so (6, 0) becomes (6, 8). Fleet movement then waits
    // for that step's Done, start_fleet_move.
    set_phase(0, 8);
    if (axis_by_computer()) play_hooks.post_done_key();
    show_mess_line(43);
    return;
  }
  play_hooks.start_fleet_movement();
}

void start_fleet_move() { play_hooks.start_fleet_movement(); }

void click_murmansk_naval(int, int col, int row, int) {
  if (phase != phase_murmansk_naval) return;
  click_leaving(col, row, kind_naval, naval_refusal);
}

void click_murmansk_air(int, int col, int row, int) {
  if (phase != phase_murmansk_air) return;
  click_leaving(col, row, kind_air, air_refusal);
}

void click_place_from_murmansk(int, int col, int row, int) {
  if (phase != phase_movement || step != 8 || !is_map_position(col, row)) return;
  // A marked unit in the box makes this click its destination; without one the click picks a unit
  // to move.
  if (hex_has_marked_unit(box_col, box_row) != 0) {
    unit_node* u = hex_at(box_col, box_row).units;
    while (u != nullptr && u->selected == 0) u = u->next;
    if (u == nullptr) return;
    const hex_record& hex = hex_at(col, row);
    int refused = 0;
    // Owner and controller are separate tests: the hex must belong to Norway and be held by
    // Germany.
    if (hex_owner(hex) != norway) {
      refused = 68;
    } else if (hex_controller(hex) != germany) {
      refused = 69;
    } else {
      const int room = u->kind == kind_air ? air_room(col, row, u->nationality) : naval_room(col, row);
      if (room < counter_factors(u)) refused = 70;
    }
    if (refused != 0) {
      show_error(refused);
      // A refusal drops the selection, so the unit must be clicked in the box again before another
      // hex is tried.
      u->selected = 0;
      data_hooks.redraw_hex(box_col, box_row);
      return;
    }
    leave_box(u, col, row);
    return;
  }
  const unit_node* top = hex_at(col, row).units;
  if (top == nullptr || top->nationality != germany) {
    show_error(71);
    return;
  }
  if (alignment_of(hex_controller(hex_at(held_col, held_row))) != 2) {
    show_error(72);
    return;
  }
  if (col == box_col && row == box_row) {
    hex_at(col, row).units->selected = 1;
    data_hooks.redraw_hex(col, row);
    data_hooks.show_prompt("Choose a hex to place this unit");
    return;
  }
  if (hex_owner(hex_at(col, row)) != norway) {
    show_error(73);
    return;
  }
  if (top->kind != kind_naval && top->kind != kind_air) {
    show_error(74);
    return;
  }
  // A unit from Norway needs one click only, the box being its sole destination.
  move_top_unit(col, row, box_col, box_row);
}

}  // namespace game

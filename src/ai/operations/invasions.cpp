// The computer's naval interception and the invasion executor.
#include "ai/operations/invasions.h"

#include <algorithm>
#include <vector>

#include "ai/operations/attackers.h"
#include "ai/operations/input.h"
#include "ai/operations/sea_zones.h"
#include "combat/movement.h"
#include "combat/naval_air_combat.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/state.h"
#include "ui/choosers.h"
#include "ui/event_loop.h"

namespace game {

std::int32_t interceptor_nation = 0;
std::int32_t interception_col = 0, interception_row = 0;

namespace {

hex_record& hex_of(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

// The controlling nation of the move being intercepted.
int move_nation = 0;

int naval_factors(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }

bool is_interceptor_of(const unit_node* u, int col, int row) {
  return u->kind == kind_naval && plan_kind_of(u) == plan_naval_interceptor && plan_waypoint_is(u, 0, col, row) != 0;
}

// The keys of the enemy fleet moves whose interception answer is under way (an answer runs
// the event loop, which may call the step's answer again).
std::vector<int> moves_answered;

// Ground units already clicked to board in the current load.
std::vector<const unit_node*> boarding_tried;

}  // namespace

int odds_class(int a, int b) {
  const bool stronger = a > b;
  const long long big = stronger ? a : b;
  const long long small = stronger ? b : a;
  // The ratio big / small against the limits 1.33, 1.67, 2, 3 and 4, compared in hundredths
  // so that 10 against 6 (1.667) stays below 1.67; a zero divisor counts as 4 or more.
  int cls = 5;
  if (small > 0) {
    if (100 * big < 133 * small) {
      cls = 0;
    } else if (100 * big < 167 * small) {
      cls = 1;
    } else if (big < 2 * small) {
      cls = 2;
    } else if (big < 3 * small) {
      cls = 3;
    } else if (big < 4 * small) {
      cls = 4;
    }
  }
  return stronger ? cls : -cls;
}

int intercepting_side() {
  return move_combat_work.intercept_side != 0 ? move_combat_work.intercept_side : other_side(phasing_side);
}

int naval_balance_in_sea(int fronts, int side) {
  // The later test wins; a Black Sea hex (East with the passage bit) is not Baltic East.
  int cls = -1;
  if ((fronts & front_east) != 0 && (fronts & front_extra) != 0) cls = sea_class_east_passage;
  if ((fronts & front_east) != 0 && (fronts & front_extra) == 0) cls = sea_class_east;
  if ((fronts & front_med) != 0) cls = sea_class_mediterranean;
  if ((fronts & front_west) != 0) cls = sea_class_west;
  if (cls < 0) return 0;
  const int own = sea_zone_factors[static_cast<std::size_t>(4 * (side - 1) + cls)];
  const int enemy = sea_zone_factors[static_cast<std::size_t>(4 * (other_side(side) - 1) + cls)];
  return own - enemy;
}

int fleet_nation_may_join(int n) {
  switch (n) {
    case 2: return (interceptor_nation == 1 && turn_number < 12) || interceptor_nation == 4 ? 0 : 1;
    case 1: return (interceptor_nation == 2 && turn_number < 12) || interceptor_nation == 4 ? 0 : 1;
    case 4: return interceptor_nation != 0 && interceptor_nation != 4 ? 0 : 1;
    // Soviet fleets intercept alone: no other Allied fleet joins them either.
    default: return interceptor_nation == 4 ? 0 : 1;
  }
}

int fleet_may_intercept(int path_col, int path_row, int col, int row, const unit_node* unit, int side, int) {
  if (unit == nullptr || unit->kind != kind_naval || !is_map_position(path_col, path_row)) return 0;
  if (sea_areas_compatible(water_fronts(hex_of(col, row)), water_fronts(hex_of(path_col, path_row))) == 0) return 0;
  if (get_side(unit->nation) != side) return 0;
  if (side == 1 && fleet_nation_may_join(unit->nationality) == 0) return 0;
  if (unit->mission != 0 || unit->used != 0 || unit->plan != nullptr) return 0;
  return unit_at_war_with(unit, move_nation) != 0 ? 1 : 0;
}

int nearest_interception_hex(int col, int row, const std::array<std::uint8_t, 2>* path, int length, int* out_col,
                             int* out_row, int nation, const unit_node* unit, int side, int key) {
  int best = 150;
  for (int i = 0; i < length; ++i) {
    const int pc = path[static_cast<std::size_t>(i)][0];
    const int pr = path[static_cast<std::size_t>(i)][1];
    if (!is_map_position(pc, pr)) continue;
    const int dist = hex_distance(col, row, pc, pr);
    if (dist >= best) continue;
    if (fleet_may_intercept(pc, pr, col, row, unit, side, key) == 0 || anglo_french_ok(pc, pr, nation) == 0) continue;
    best = dist;
    if (out_col != nullptr) *out_col = pc;
    if (out_row != nullptr) *out_row = pr;
  }
  return best;
}

int find_nearest_interceptor_hex(const std::array<std::uint8_t, 2>* path, int length, int side, int* out_col, int* out_row,
                                 int key) {
  if (length <= 0) return 0;
  const int dc = path[static_cast<std::size_t>(length - 1)][0];
  const int dr = path[static_cast<std::size_t>(length - 1)][1];
  int best = 150;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (const unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (fleet_may_intercept(dc, dr, c, r, u, side, key) == 0) continue;
        const int dist = nearest_interception_hex(c, r, path, length, nullptr, nullptr, u->nation, u, side, key);
        if (dist < best) {
          best = dist;
          *out_col = c;
          *out_row = r;
        }
        break;
      }
    }
  }
  return best < 150 ? 1 : 0;
}

int assign_interceptors_from_hex(int col, int row, int hex_col, int hex_row, int side, int key) {
  int total = 0;
  for (unit_node* u = hex_of(hex_col, hex_row).units; u != nullptr; u = u->next) {
    if (fleet_may_intercept(col, row, hex_col, hex_row, u, side, key) == 0) continue;
    free_unit_plan(u);
    unit_plan* p = new_unit_plan();
    p->kind = plan_naval_interceptor;
    p->waypoints[0] = {col, row};
    u->plan = p;
    total += naval_factors(u);
    if (side == 1) {
      const int n = u->nationality;
      interceptor_nation = n == 1 || n == 2 || n == 4 ? n : 42;
    }
  }
  return total;
}

void cancel_interception_plans(int col, int row) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (unit_node* u = hex_of(c, r).units; u != nullptr; u = u->next) {
        if (is_interceptor_of(u, col, row)) free_unit_plan(u);
      }
    }
  }
}

int moving_fleet_factors(int col, int row, int key) {
  int total = 0;
  for (const unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_naval && u->moved == key) total += naval_factors(u);
  }
  return total;
}

int lowest_naval_modifier(int col, int row, int key) {
  int lowest = 3;
  for (const unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    if (u->kind != kind_naval) continue;
    if (key >= 0 ? u->moved != key : u->plan == nullptr) continue;
    const int m = naval_nation_modifier(u->nationality, row);
    if (m < lowest) lowest = m;
  }
  return lowest;
}

int choose_interceptors(int col, int row, int balance, int side, int key, int* tries,
                        const std::array<std::uint8_t, 2>* path, int length) {
  const int enemy = moving_fleet_factors(col, row, key);
  int total = 0;
  int hc = 0, hr = 0;
  while (find_nearest_interceptor_hex(path, length, side, &hc, &hr, key) != 0) {
    total += assign_interceptors_from_hex(col, row, hc, hr, side, key);
    const int s = odds_class(total, enemy) - lowest_naval_modifier(col, row, key) + lowest_naval_modifier(hc, hr, -11);
    if (s >= 1) *tries = 1;
    if (balance + s >= 1) return 1;
  }
  cancel_interception_plans(col, row);
  return 0;
}

void select_moving_fleet(int col, int row, int key) {
  for (unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_naval && u->moved == key) {
      bring_unit_to_top(u, col, row);
      break;
    }
  }
  post_hex_click(col, row);
  post_yes_no_key(1);
}

namespace {

// A fleet whose path the rules refused is still sailing to its point, and every later click
// would go to its path: it abandons the move where it stands (the rules then forget the point).
void abandon_unfinished_interception_move() {
  const unit_node* u = move_combat_work.selected_unit;
  const fleet_move_record* m = move_combat_work.fleet_move;
  if (move_combat_work.point_col == 255 || u == nullptr || m == nullptr || m->length <= 0) return;
  const auto& last = m->path[static_cast<std::size_t>(m->length - 1)];
  post_hex_click(last[0], last[1]);
  post_yes_no_key(1);
  run_event_loop();
}

}  // namespace

void send_interceptors(int col, int row, int side, const std::array<std::uint8_t, 2>* path, int length, int key) {
  ai_driven_scope driven;
  ai_step_pending = 0;
  bool first = true;
  int last_col = -1, last_row = -1;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      unit_node* u = hex_of(c, r).units;
      while (u != nullptr) {
        if (!is_interceptor_of(u, col, row)) {
          u = u->next;
          continue;
        }
        free_unit_plan(u);
        bring_unit_to_top(u, c, r);
        post_hex_click(c, r);
        run_event_loop();
        if (first) {
          if (interception_col == 0 && interception_row == 0) {
            int pc = 0, pr = 0;
            if (nearest_interception_hex(c, r, path, length, &pc, &pr, u->nation, u, side, key) < 150) {
              post_hex_click(pc, pr);
              run_event_loop();
              // A point in the fleet's own hex is reached where it stands: the click there asks
              // whether to abort the move, and "no" takes the fleet into the group.
              post_hex_click(pc, pr);
              post_yes_no_key(pc == c && pr == r ? 0 : 1);
              run_event_loop();
              interception_col = pc;
              interception_row = pr;
            }
          } else {
            post_hex_click(interception_col, interception_row);
            run_event_loop();
          }
        } else if (c != last_col || r != last_row) {
          post_hex_click(interception_col, interception_row);
          run_event_loop();
        }
        abandon_unfinished_interception_move();
        first = false;
        last_col = c;
        last_row = r;
        u = hex_of(c, r).units;
      }
    }
  }
  run_event_loop();
}

int ai_intercept_move(int col, int row, int key, const std::array<std::uint8_t, 2>* path, int length, int nation) {
  const int side = intercepting_side();
  if (get_side(nation) == side || !is_map_position(col, row)) return 0;
  move_nation = nation;
  const int balance = naval_balance_in_sea(water_fronts(hex_of(col, row)), side) / 9;
  int tries = balance <= 0 ? 1 : balance + 1;
  interception_col = interception_row = 0;
  interceptor_nation = 0;
  bool sent = false;
  while (tries > 0 && choose_interceptors(col, row, balance, side, key, &tries, path, length) != 0) {
    select_moving_fleet(col, row, key);
    send_interceptors(col, row, side, path, length, key);
    --tries;
    sent = true;
  }
  if (!sent) return 0;
  post_done_key();
  post_yes_no_key(1);
  run_posted_events();
  return 1;
}

int ai_intercept_moves() {
  const int side = intercepting_side();
  const bool empty = move_combat_work.fleet_moves == nullptr;
  bool examined = false;
  for (;;) {
    // The next move to answer, from the head of the list: the nested loops of an answer may
    // add records to the list or take them out.
    fleet_move_record* m = move_combat_work.fleet_moves;
    while (m != nullptr && (m->intercepted != 0 || get_side(m->nation) == side || m->length <= 0 ||
                            std::find(moves_answered.begin(), moves_answered.end(), m->key) != moves_answered.end())) {
      m = m->next;
    }
    if (m == nullptr) break;
    examined = true;
    // A nested call of the step's answer skips the move under way; its done flag is set once
    // the answer is over, since the rules offer only moves whose flag is 0 for interception.
    const int key = m->key;
    const int nation = m->nation;
    const int length = m->length < fleet_path_size ? m->length : fleet_path_size;
    const auto path = m->path;
    moves_answered.push_back(key);
    const int dc = path[static_cast<std::size_t>(length - 1)][0];
    const int dr = path[static_cast<std::size_t>(length - 1)][1];
    ai_intercept_move(dc, dr, key, path.data(), length, nation);
    moves_answered.erase(std::find(moves_answered.begin(), moves_answered.end(), key));
    for (fleet_move_record* r = move_combat_work.fleet_moves; r != nullptr; r = r->next) {
      if (r->key == key) r->intercepted = 1;
    }
  }
  return empty || examined ? 1 : 0;
}

unit_node* select_next_invasion_fleet(int col, int row, int target_col, int target_row) {
  for (unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    if (u->kind != kind_naval || u->used != 0 || plan_kind_of(u) != plan_fleet_support ||
        plan_waypoint_is(u, 0, target_col, target_row) == 0) {
      continue;
    }
    free_unit_plan(u);
    bring_unit_to_top(u, col, row);
    return u;
  }
  return nullptr;
}

unit_node* select_next_invader(int col, int row, int target_col, int target_row) {
  for (unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    const int k = plan_kind_of(u);
    if (u->kind != kind_ground || unit_ground_class(u) == class_airborne || u->moved != 0) continue;
    if ((k != plan_attack && k != plan_exploitation) || plan_waypoint_is(u, 0, target_col, target_row) == 0) continue;
    bool tried = false;
    for (const unit_node* t : boarding_tried) tried = tried || t == u;
    if (tried) continue;
    // Marked before its click: a boarding the rules refuse leaves it unmoved, and it is not
    // clicked again.
    boarding_tried.push_back(u);
    bring_unit_to_top(u, col, row);
    return u;
  }
  return nullptr;
}

namespace {

bool is_box_hex(int col, int row) { return hex_owner(hex_of(col, row)) == 3; }

bool holds_ground(int col, int row) {
  for (const unit_node* u = hex_of(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground) return true;
  }
  return false;
}

}  // namespace

void load_invasion(int col, int row, int target_col, int target_row) {
  ai_driven_scope driven;
  boarding_tried.clear();
  while (select_next_invasion_fleet(col, row, target_col, target_row) != nullptr) {
    post_hex_click(col, row);
    run_event_loop();
  }
  if (hex_has_naval_unit(col, row) != 0) post_done_key();
  if (is_box_hex(col, row)) {
    bool found = false;
    for (int c = 0; c <= 4; ++c) {
      for (int r = 0; r <= 4; ++r) {
        if (!is_box_hex(c, r)) continue;
        while (select_next_invader(c, r, target_col, target_row) != nullptr) {
          post_hex_click(c, r);
          run_event_loop();
        }
        found = found || holds_ground(c, r);
      }
    }
    if (found) post_done_key();
  } else {
    while (select_next_invader(col, row, target_col, target_row) != nullptr) {
      post_hex_click(col, row);
      run_event_loop();
    }
    if (holds_ground(col, row)) post_done_key();
  }
  run_event_loop();
  boarding_tried.clear();
}

void naval_invasion_choice_point(int& x, int& y) {
  // The dialog's labels as the naval mission rules give them; the cell's place follows the
  // widths of the labels in the message font.
  static const char* const columns[] = {"Sea Transport", "Invasion/Bombardment"};
  static const char* const rows[] = {"", "Naval Unit Mission"};
  grid_one_cell_point(2, 1, columns, rows, 0, 1, x, y);
}

namespace {

// A mission fleet whose path the rules refused short of its target is still in hand, and every
// later click would go to its path: it abandons the move, back to its port. 1 when it did.
int abandon_unfinished_mission_move(const unit_node* fleet) {
  const fleet_move_record* m = move_combat_work.fleet_move;
  if (move_combat_work.selected_unit != fleet || m == nullptr || m->length <= 0) return 0;
  const auto& last = m->path[static_cast<std::size_t>(m->length - 1)];
  post_hex_click(last[0], last[1]);
  post_yes_no_key(1);
  run_event_loop();
  return 1;
}

}  // namespace

void execute_invasion_plans() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      unit_node* u = hex_of(c, r).units;
      while (u != nullptr) {
        if (u->kind != kind_naval || plan_kind_of(u) != plan_fleet_support) {
          u = u->next;
          continue;
        }
        const int tc = u->plan->waypoints[0].col;
        const int tr = u->plan->waypoints[0].row;
        bring_unit_to_top(u, c, r);
        {
          ai_driven_scope driven;
          int x = 0, y = 0;
          naval_invasion_choice_point(x, y);
          post_hex_click(c, r);
          post_mouse_click(1, 1, x, y);
          post_ok_key();
          post_hex_click(tc, tr);
          post_hex_click(tc, tr);
          run_event_loop();
          if (abandon_unfinished_mission_move(u)) {
            free_unit_plan(u);
            u = hex_of(c, r).units;
            continue;
          }
          load_invasion(c, r, tc, tr);
        }
        free_unit_plan(u);
        u = hex_of(c, r).units;
      }
    }
  }
}

void reset_invasion_state() {
  interceptor_nation = 0;
  interception_col = interception_row = 0;
  move_nation = 0;
  boarding_tried.clear();
}

}  // namespace game

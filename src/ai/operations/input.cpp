// Synthetic input of the computer opponent.
#include "ai/operations/input.h"

#include <array>

#include "data/geometry.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/state.h"
#include "ui/event_loop.h"
#include "ui/hooks.h"
#include "ui/state.h"

namespace game {

namespace {

// The plus buttons of the purchase panel's two items.
constexpr int sw_first_x = 235;
constexpr int sw_second_x = 341;
constexpr int sw_button_y = 393;

// The front-option grid: rows East, West, Mediterranean; columns Offensive, Pass, Attrition.
constexpr std::array<int, 3> option_row_y{411, 434, 451};
constexpr std::array<int, 3> option_column_x{161, 220, 286};

// The flag panel: flags 70 pixels apart from the panel's offset.
constexpr int flag_spacing = 70;
constexpr int flag_left = 125;
constexpr int flag_y = 395;

void left_click(int x, int y) { post_mouse_click(1, 1, x, y); }

// The nation's flag among the first `count` flags of a panel (never past its list).
template <std::size_t N>
bool flag_point(const std::array<std::int32_t, N>& nations, int count, int nation, int& x, int& y) {
  const int shown = count < 0 ? 0 : (count > static_cast<int>(N) ? static_cast<int>(N) : count);
  for (int i = 0; i < shown; ++i) {
    if (nations[static_cast<std::size_t>(i)] == nation) {
      x = flag_panel_offset + flag_spacing * i + flag_left;
      y = flag_y;
      return true;
    }
  }
  return false;
}

// The amount button of the grant screen: one BRP a click.
constexpr int grant_amount_x = 405;
constexpr int grant_amount_y = 221;

void post_sw_clicks(int first, int second) {
  for (int i = 0; i < first; ++i) left_click(sw_first_x, sw_button_y);
  for (int i = 0; i < second; ++i) left_click(sw_second_x, sw_button_y);
}

}  // namespace

ai_driven_scope::ai_driven_scope() : saved_(ai_driven) { ai_driven = 1; }
ai_driven_scope::~ai_driven_scope() { ai_driven = saved_; }

void run_posted_events() {
  ai_driven_scope driven;
  run_event_loop();
}

void post_done_key() { post_key(key_done, 0); }
void post_done_key2() { post_key(key_done, 0); }
void post_done_key3() { post_key(key_done, 0); }
void post_done_unless_debug() {
  if (debug_mode == 0) post_key(key_done, 0);
}
void post_ok_key() { post_key(key_ok, 0); }
void post_yes_no_key(int yes) { post_key(yes != 0 ? key_yes : key_no, 0); }

void post_axis_sw_purchase_clicks(int first, int second) { post_sw_clicks(first, second); }
void post_sw_purchase_clicks(int first, int second) { post_sw_clicks(first, second); }

void post_front_option_clicks(int east, int west, int med) {
  const std::array<int, 3> options{east, west, med};
  for (std::size_t front = 0; front < options.size(); ++front) {
    const int option = options[front];
    if (option < 1 || option > 3) continue;
    left_click(option_column_x[static_cast<std::size_t>(option - 1)], option_row_y[front]);
  }
}

bool declaration_flag_point(int nation, int& x, int& y) {
  return flag_point(dow_work.flag_nations, dow_work.flag_count, nation, x, y);
}

bool grant_flag_point(int nation, int& x, int& y) {
  return flag_point(grant_work.nations, grant_work.count, nation, x, y);
}

bool first_owned_hex(int nation, int& col, int& row) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (is_valid_hex(c, r) == 0) continue;
      if (hex_owner(hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)]) == nation) {
        col = c;
        row = r;
        return true;
      }
    }
  }
  return false;
}

void post_declaration_clicks(int declarer, int target) {
  int x = 0, y = 0, col = 0, row = 0;
  if (!declaration_flag_point(declarer, x, y) || !first_owned_hex(target, col, row)) return;
  left_click(x, y);
  post_hex_click(col, row);
  post_key(key_yes, 0);
  run_posted_events();
}

void post_grant_to_russia(int donor) {
  int x = 0, y = 0, rx = 0, ry = 0;
  if (!grant_flag_point(donor, x, y) || !grant_flag_point(4, rx, ry)) return;
  left_click(x, y);
  left_click(rx, ry);
  post_key(key_ok, 0);
}

void post_grant_clicks(int first, int second, int count) {
  int x = 0, y = 0, x2 = 0, y2 = 0;
  if (!grant_flag_point(first, x, y) || !grant_flag_point(second, x2, y2)) return;
  left_click(x, y);
  left_click(x2, y2);
  for (int i = 0; i < count; ++i) left_click(grant_amount_x, grant_amount_y);
  post_key(key_done, 0);
}

void post_grant_amount_clicks(int count) {
  for (int i = 0; i < count; ++i) left_click(grant_amount_x, grant_amount_y);
  post_key(key_done, 0);
}

void ai_pick_pool_unit(int slot, int col, int row) {
  if (slot == airbase_slot) {
    post_key(0, scan_place_airbase);
    post_hex_click(col, row);
    return;
  }
  post_pool_choice(slot);
  const int nation = build_work_active != 0 ? build_work.nation : 0;
  if (nation == 3 && phase == phase_construction) {
    if (slot < 0 || slot >= pool_slot_count) return;
    const unit_node* first = nation_table[3].slots[static_cast<std::size_t>(slot)];
    if (first != nullptr && first->kind == kind_air) post_hex_click(0, 0);
    return;
  }
  post_hex_click(col, row);
}

int pool_slot_column(int slot) {
  if (build_work.record == nullptr || slot < 0 || slot >= pool_slot_count) return no_cell;
  const unit_node* first = build_work.record->slots[static_cast<std::size_t>(slot)];
  if (first != nullptr && first->kind == kind_air) return build_work.air_cell;
  if (first != nullptr && first->kind == kind_naval) return build_work.naval_cell;
  for (int i = 0; i < build_work.cell_count && i < build_cell_size; ++i) {
    if (i != build_work.air_cell && i != build_work.naval_cell &&
        build_work.cell_slots[static_cast<std::size_t>(i)] == slot) {
      return i;
    }
  }
  return no_cell;
}

void pool_slot_screen_pos(int, int slot, int& x, int& y) {
  // The palette shows four columns from palette_selection on, 50 pixels apart.
  const int column = pool_slot_column(slot);
  x = column == no_cell ? 0 : 225 + 50 * (column - (palette_selection - 1));
  y = 395;
}

void install_input_hooks() {
  ui_hooks.pool_slot_screen_pos = pool_slot_screen_pos;
  play_hooks.post_yes_no_key = post_yes_no_key;
  play_hooks.post_ok_key = post_ok_key;
  play_hooks.post_done_key = post_done_key;
}

}  // namespace game

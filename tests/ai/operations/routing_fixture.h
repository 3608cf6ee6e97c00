// A small land map for the computer's movement tests: a band of clear land with fronts, two
// sides at war, counters made by the test, and a stand-in for the movement click that moves
// the selected counter one hex a click (or refuses every move) and records every click.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ai/operations/ops_fixture.h"
#include "ai/operations/setup_placement.h"
#include "ai/operations/unit_routing.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "ui/hooks.h"

namespace game::testing_support {

constexpr int france = 1;
constexpr int britain = 2;
constexpr int germany = 5;
constexpr int italy = 6;

// The clicks the stand-in received, "c,r" each.
inline std::vector<std::string> clicks;
// When set, the stand-in refuses every move (the unit stays selected where it is).
inline bool refuse_moves = false;
// The counter the stand-in has selected and where it stands.
inline unit_node* held = nullptr;
inline int held_col = 0;
inline int held_row = 0;
// A bound of clicks for the tests of loops: past it the stand-in records a stall and marks
// every counter as moved, so that a loop that would never end stops and the test fails.
inline std::size_t click_bound = 0;
inline bool stalled = false;

// The movement click in miniature: select the top counter, move it to a neighbour (one
// movement point; an air unit anywhere), deselect it by a click on its own hex.
inline void stand_in_move_click(int, int col, int row, int) {
  clicks.push_back(std::to_string(col) + "," + std::to_string(row));
  if (click_bound > 0 && clicks.size() > click_bound) {
    stalled = true;
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        for (unit_node* u = h.units; u != nullptr; u = u->next) u->moved = 8;
      }
    }
  }
  if (held == nullptr) {
    held = hex_map[col][row].units;
    if (held == nullptr) return;
    held->selected = 1;
    held_col = col;
    held_row = row;
    return;
  }
  if (col == held_col && row == held_row) {
    held->selected = 0;
    held = nullptr;
    return;
  }
  // Ground units step to a neighbour; air units fly to the clicked hex.
  if (refuse_moves || (held->kind != kind_air && direction_to(held_col, held_row, col, row) == 0)) return;
  move_unit(held, held_col, held_row, col, row);
  held->moved = static_cast<std::int16_t>(held->moved + 1);
  held_col = col;
  held_row = row;
}

class routing_test : public ops_test {
 public:
  void SetUp() override {
    ops_test::SetUp();
    base_map();
    ui_hooks.dispatch_hex_click = stand_in_move_click;
  }
  // The empty band and the two sides, in a fresh state of play (the hooks stay).
  void base_map() {
    release_move_plan();
    clean_state();
    clicks.clear();
    click_bound = 0;
    stalled = false;
    refuse_moves = false;
    held = nullptr;
    nation_table[france].setup_order = 1;
    nation_table[britain].setup_order = 1;
    nation_table[germany].setup_order = 2;
    nation_table[italy].setup_order = 2;
    for (auto& n : nation_table) n.front_options = {option_offensive, option_offensive, option_offensive};
    war(germany, france);
    war(germany, britain);
    war(italy, france);
    phase = 6;
    step = 4;
    phasing_side = 2;
    turn_number = 5;
    for (int col = 2; col <= 40; ++col) {
      for (int row = 11; row <= 18; ++row) land(col, row, germany);
    }
    moved_units_only = 0;
    hold_if_room = 0;
    ai_armour_fill = 0;
  }
  void TearDown() override {
    release_move_plan();
    ui_hooks.dispatch_hex_click = nullptr;
    held = nullptr;
    moved_units_only = hold_if_room = ai_armour_fill = 0;
    ops_test::TearDown();
  }

  static void land(int col, int row, int owner, int controller = -1) {
    hex_record& hex = hex_map[col][row];
    hex.terrain = 0x3F | (static_cast<std::uint32_t>(front_west) << 12);
    set_hex_landform(hex, landform_clear);
    set_hex_owner(hex, owner);
    set_hex_controller(hex, controller < 0 ? owner : controller);
    hex.start_control = static_cast<std::uint32_t>(hex_controller(hex));
  }
  static void war(int a, int b) {
    nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = relation_at_war;
    nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = relation_at_war;
  }
  // A counter on top of the hex, committed by its side to the area.
  unit_node* put(int col, int row, int nation, const counter_type& type, int area,
                 std::uint8_t kind = kind_ground) {
    unit_node* u = new_unit_node();
    u->kind = kind;
    u->nation = u->nationality = static_cast<std::uint8_t>(nation);
    u->type_rec = const_cast<counter_type*>(&type);
    if (nation_table[static_cast<std::size_t>(nation)].setup_order == 2) {
      u->axis_goal = static_cast<std::int16_t>(area);
    } else {
      u->allied_goal = static_cast<std::int16_t>(area);
    }
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  static bool stands_at(const unit_node* unit, int col, int row) {
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
      if (u == unit) return true;
    }
    return false;
  }

  // A candidate list of the given hexes.
  struct hex_list {
    std::array<std::int32_t, 600> cols{};
    std::array<std::int32_t, 600> rows{};
    int count = 0;
    hex_list(std::initializer_list<std::array<int, 2>> hexes) {
      for (const auto& h : hexes) {
        cols[static_cast<std::size_t>(count)] = h[0];
        rows[static_cast<std::size_t>(count)] = h[1];
        ++count;
      }
    }
  };

  counter_type infantry{nullptr, 3, 3, class_infantry, 0, 0};
  counter_type armor{nullptr, 4, 4, class_armor, 0, 0};
  counter_type replacement{nullptr, 1, 3, class_replacement, 0, 0};
  counter_type airborne{nullptr, 1, 3, class_airborne, 0, 0};
  counter_type air{nullptr, 5, 4, 0, 0, 0};
};

}  // namespace game::testing_support

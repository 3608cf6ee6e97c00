// Shared helpers of the supply, redeployment and unit-operation tests: counters put straight
// into hexes or pools, and hand-made land on an otherwise empty map.
#pragma once

#include <memory>
#include <vector>

#include "data/hex_map.h"
#include "data/records.h"
#include "data/state.h"
#include "play/play_fixture.h"

namespace game::testing_support {

class supply_fixture : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    for (int n = 1; n <= 4; ++n) nation_table[static_cast<std::size_t>(n)].setup_order = 1;
    nation_table[5].setup_order = 2;
    nation_table[6].setup_order = 2;
    ally(5, 6);
    ally(1, 2);
  }
  void TearDown() override {
    play_test::TearDown();
    types.clear();
  }

  static void ally(int a, int b) {
    nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = relation_allied;
    nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = relation_allied;
  }
  static void war(int a, int b) {
    nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = relation_at_war;
    nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = relation_at_war;
  }

  // A new counter of its own type, not in any list.
  static unit_node* make(int kind, int nationality, int factors, int ground_class = class_infantry) {
    unit_node* u = new_unit_node();
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = u->nation = static_cast<std::uint8_t>(nationality);
    types.push_back(std::make_unique<counter_type>());
    u->type_rec = types.back().get();
    u->type_rec->factors = static_cast<std::int16_t>(factors);
    u->type_rec->movement = 4;
    u->type_rec->ground_class = static_cast<std::int16_t>(kind == kind_ground ? ground_class : 0);
    return u;
  }
  // A counter on top of the hex; its SR start hex is the hex.
  static unit_node* put(int col, int row, int kind, int nationality, int factors = 3) {
    unit_node* u = make(kind, nationality, factors);
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    u->col = static_cast<std::uint8_t>(col);
    u->row = static_cast<std::uint8_t>(row);
    return u;
  }
  // A counter at the head of the nationality's pool slot.
  static unit_node* pool(int nationality, int slot, int kind, int factors) {
    unit_node* u = make(kind, nationality, factors);
    u->type = static_cast<std::uint8_t>(slot);
    unit_node*& head = nation_table[static_cast<std::size_t>(nationality)].slots[static_cast<std::size_t>(slot)];
    u->next = head;
    head = u;
    return u;
  }
  // Clear land open on every side, owned and controlled by the nation.
  static void land(int col, int row, int owner, int controller = -1, int form = landform_clear) {
    hex_record& h = hex_map[col][row];
    set_hex_landform(h, form);
    h.terrain |= 0x3Fu;
    set_hex_owner(h, owner);
    set_hex_controller(h, controller < 0 ? owner : controller);
  }
  static void land_block(int col1, int col2, int row1, int row2, int owner) {
    for (int c = col1; c <= col2; ++c) {
      for (int r = row1; r <= row2; ++r) land(c, r, owner);
    }
  }
  static void set_water(int col, int row, int fronts) {
    hex_record& h = hex_map[col][row];
    h.control = (h.control & 0x0FFFFFFFu) | (static_cast<std::uint32_t>(fronts) << 28);
  }
  static int count_units(int col, int row) {
    int n = 0;
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) ++n;
    return n;
  }

  static inline std::vector<std::unique_ptr<counter_type>> types;
};

}  // namespace game::testing_support

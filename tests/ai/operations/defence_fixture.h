// A small land map for the computer's defence answers: clear hexes with land hexsides all
// round in columns 8..22 and rows 8..22, France (Allies) and Germany (Axis) at war, a combat
// record and the counters each case puts down.
#pragma once

#include <memory>
#include <vector>

#include "ai/operations/ops_fixture.h"
#include "data/hex_map.h"
#include "data/teardown.h"
#include "data/records.h"
#include "data/state.h"
#include "play/state.h"

namespace game::testing_support {

class defence_test : public ops_test {
 protected:
  void SetUp() override {
    ops_test::SetUp();
    for (int c = 8; c <= 22; ++c) {
      for (int r = 8; r <= 22; ++r) {
        hex_map[c][r].terrain = static_cast<std::uint32_t>(landform_clear) << 28 | 0x3F;
      }
    }
    nation_table[1].setup_order = 1;
    nation_table[5].setup_order = 2;
    nation_table[1].relations[5] = relation_at_war;
    nation_table[5].relations[1] = relation_at_war;
    combat = std::make_unique<combat_record>();
    combat->col = combat->row = 255;
    move_combat_work.combat = combat.get();
    work_buffer_kind = 4;
    phase = 7;
    step = 10;
    phasing_side = 2;
  }
  void TearDown() override {
    move_combat_work.combat = nullptr;
    ops_test::TearDown();
  }

  // A counter of the nation on top of the hex.
  unit_node* put(int col, int row, int nation, int kind, int unit_class, int factors, int selected = 0) {
    auto type = std::make_unique<counter_type>();
    type->ground_class = static_cast<std::int16_t>(unit_class);
    type->factors = static_cast<std::int16_t>(factors);
    unit_node* u = new_unit_node();
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = u->nation = static_cast<std::uint8_t>(nation);
    u->type_rec = type.get();
    u->selected = static_cast<std::uint8_t>(selected);
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    types.push_back(std::move(type));
    return u;
  }
  // Takes every counter off the map and empties the input queue, for the next case of a table.
  void clear_counters() {
    for (auto& column : hex_map) {
      for (hex_record& h : column) {
        while (h.units != nullptr) {
          unit_node* u = h.units;
          h.units = u->next;
          free_unit(u);
        }
        h.marks = 0;
      }
    }
    clear_event_queue();
    *combat = combat_record{};
    combat->col = combat->row = 255;
  }
  static void control(int col, int row, int nation) { set_hex_controller(hex_map[col][row], nation); }

  std::unique_ptr<combat_record> combat;
  std::vector<std::unique_ptr<counter_type>> types;
};

}  // namespace game::testing_support

// Shared helpers of the movement and combat tests: the play fixture on an empty map of clear
// hexes, the movement record current, counters made by kind and factors, and a beep count.
#pragma once

#include <memory>
#include <vector>

#include "combat/hooks.h"
#include "data/geometry.h"
#include "data/memory.h"
#include "data/state.h"
#include "play/play_fixture.h"
#include "play/state.h"
#include "ui/game_screen.h"
#include "ui/state.h"

namespace game::testing_support {

// Sets up a known board for each movement or combat test and releases afterwards what the test
// hung on the movement record. SetUp resets the nations, a block of clear hexes, the interface
// callbacks and the movement record; the test then links counters into hex or nation lists and
// fixes the first die roll through the seed. A derived fixture has to run this SetUp before its
// own changes and this TearDown after its own cleaning up, as both build on the base fixture's
// state. The beep count is a global, so it starts again from 0 in each SetUp.
inline int beeps = 0;

class combat_test : public play_test {
 public:
  void SetUp() override {
    play_test::SetUp();
    reset_combat_hooks();
    // Nothing the base fixture put into the nation records survives this, relations included, so a
    // test has to declare each war it needs.
    for (nation_record& n : nation_table) n = nation_record{};
    // Nation 3 is in neither group; a test that needs it on a side has to set its alignment.
    for (int n : {1, 2, 4}) at(n).setup_order = 1;
    for (int n : {5, 6}) at(n).setup_order = 2;
    for (int c = 5; c <= 45; ++c) {
      for (int r = 5; r <= 35; ++r) {
        set_hex_landform(hex_map[c][r], landform_clear);
        set_hex_owner(hex_map[c][r], 20);
        set_hex_controller(hex_map[c][r], 20);
      }
    }
    beeps = 0;
    play_ui.beep = [](int, int) { ++beeps; };
    play_ui.play_sound = [](const char*) {};
    play_ui.run_event_loop = [] {};
    // The buffer is taken before the record is cleared, so the record starts empty whatever taking
    // the buffer did to it. A failed ASSERT leaves only this function, but googletest then skips
    // the test body.
    ASSERT_TRUE(set_work_buffer(4));
    move_combat_work = move_combat_work_record{};
    // These have to follow the clearing above, which would overwrite them.
    move_combat_work.fleet_col = move_combat_work.fleet_row = 255;
    move_combat_work.move_col = move_combat_work.move_row = 255;
    phase = 6;
    step = 4;
    phasing_side = 2;
    computer_sides = 0;
    suez_state = 1;
  }
  // Fleet moves and interception groups hang on the movement record, so they are freed while its
  // buffer is still set.
  void TearDown() override {
    free_fleet_moves();
    free_interception_groups();
    free_combat_record();
    set_work_buffer(0);
    reset_combat_hooks();
    play_test::TearDown();
  }
  static nation_record& at(int n) { return nation_table[static_cast<std::size_t>(n)]; }
  // Replaces the whole byte in both directions, flags such as relation_declared_this_turn
  // included, so a test adds its flags after this call.
  static void set_relation(int a, int b, int r) {
    at(a).relations[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(r);
    at(b).relations[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(r);
  }
  static void set_war(int a, int b) { set_relation(a, b, relation_at_war); }
  // For an occupied hex, call this first and then set the controller alone.
  static void own(int col, int row, int nation) {
    set_hex_owner(hex_map[col][row], nation);
    set_hex_controller(hex_map[col][row], nation);
  }
  // Opens side d of the hex and the matching side of its neighbour as land.
  static void land_side(int col, int row, int d) {
    hex_map[col][row].terrain |= 1u << (d - 1);
    int c = col;
    int r = row;
    step_hex(c, r, d);
    // The opposite side is three further round: d = 2 gives 5, and d = 5 gives 2, which is bit 1u
    // << 1. d has to be 1 to 6, and the neighbour has to lie on the map, since the index is not
    // checked.
    const int back = d + 3 > 6 ? d - 3 : d + 3;
    hex_map[c][r].terrain |= 1u << (back - 1);
  }
  static void all_land_sides(int col, int row) {
    for (int d = 1; d <= 6; ++d) land_side(col, row, d);
  }
  // A counter of its own type (slot `type`), not in any list.
  unit_node* make(int kind, int nation, int factors, int ground_class = class_infantry, int movement = 4,
                  int type = 0) {
    // Growing the vector moves the pointers, not the records, so the type_rec of earlier counters
    // stays valid.
    types.push_back(std::make_unique<counter_type>());
    types.back()->factors = static_cast<std::int16_t>(factors);
    // Without this, an air or naval counter would carry the default argument class_infantry.
    types.back()->ground_class = static_cast<std::int16_t>(kind == kind_ground ? ground_class : 0);
    types.back()->movement = static_cast<std::int16_t>(movement);
    unit_node* u = new_unit_node();
    u->kind = static_cast<std::uint8_t>(kind);
    u->nation = u->nationality = static_cast<std::uint8_t>(nation);
    u->type = static_cast<std::uint8_t>(type);
    u->type_rec = types.back().get();
    return u;
  }
  unit_node* put(int col, int row, int kind, int nation, int factors, int ground_class = class_infantry,
                 int movement = 4, int type = 0) {
    unit_node* u = make(kind, nation, factors, ground_class, movement, type);
    u->col = static_cast<std::uint8_t>(col);
    u->row = static_cast<std::uint8_t>(row);
    // The newest counter lies on top, so the order of the put calls decides which one a click
    // finds first.
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  // A counter in the nation's force-pool slot.
  unit_node* pool(int kind, int nation, int factors, int slot) {
    // The slot number is also the counter's type, so the type matches the list it lies in.
    unit_node* u = make(kind, nation, factors, class_infantry, 4, slot);
    u->next = at(nation).slots[static_cast<std::size_t>(slot)];
    at(nation).slots[static_cast<std::size_t>(slot)] = u;
    return u;
  }
  static bool in_hex(const unit_node* u, int col, int row) {
    for (const unit_node* v = hex_map[col][row].units; v != nullptr; v = v->next) {
      if (v == u) return true;
    }
    return false;
  }
  static bool in_list(const unit_node* u, const unit_node* list) {
    for (; list != nullptr; list = list->next) {
      if (list == u) return true;
    }
    return false;
  }
  // The next die rolls come out as given.
  static void next_die(int value) {
    // For value 3 this looks for a seed whose first draw is 2, then seeds again because the trial
    // used that draw up. Only the first roll is fixed. The value has to be 1 to 6, as nothing else
    // ends the loop.
    for (std::uint32_t seed = 1;; ++seed) {
      seed_random(seed);
      if (random_below(6) + 1 == value) {
        seed_random(seed);
        return;
      }
    }
  }
  std::vector<std::unique_ptr<counter_type>> types;
};

}  // namespace game::testing_support

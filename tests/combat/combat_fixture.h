// Shared helpers of the movement and combat tests: a strip of land hexes on one front, two
// majors at war and counters placed by hand.
#pragma once

#include <vector>

#include "combat/hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/memory.h"
#include "play/play_fixture.h"

namespace game::testing_support {

class combat_test : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    reset_combat_hooks();
    move_combat_work = move_combat_work_record{};
    work_buffer_kind = 4;
    play_ui.choose_grid_many = [](int, int, unsigned char*, const char* const*, const char* const*, const char*) {};
    play_hooks.eliminate_unit_at = [](unit_node** list, int position) -> unit_node* {
      unit_node** link = list;
      for (int i = 1; i < position && *link != nullptr; ++i) link = &(*link)->next;
      unit_node* u = *link;
      if (u == nullptr) return nullptr;
      *link = u->next;
      u->next = nullptr;
      eliminated().push_back(u);
      return u;
    };
  }
  void TearDown() override {
    for (unit_node* u : eliminated()) put_back(u);
    eliminated().clear();
    reset_combat_hooks();
    work_buffer_kind = 0;
    move_combat_work = move_combat_work_record{};
    play_test::TearDown();
    for (counter_type*& t : owned_types()) free_record(t);
    owned_types().clear();
  }

  static std::vector<unit_node*>& eliminated() {
    static std::vector<unit_node*> units;
    return units;
  }
  // Eliminated units go to a pool, so the game data frees them.
  static void put_back(unit_node* u) {
    auto& slot = nation_table[static_cast<std::size_t>(u->nationality)].slots[0];
    u->next = slot;
    slot = u;
  }

  // Two majors at war, both ways.
  static void at_war(int a, int b) {
    nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] = relation_at_war;
    nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] = relation_at_war;
  }
  static void set_alignment(int n, int alignment) {
    nation_table[static_cast<std::size_t>(n)].setup_order = static_cast<std::uint8_t>(alignment);
  }
  static void set_option(int n, int front, int option) {
    nation_table[static_cast<std::size_t>(n)].front_options[static_cast<std::size_t>(front)] =
        static_cast<std::uint8_t>(option);
  }

  // A land hex open on every side, on the given land fronts, owned and held by the nation.
  static void land(int col, int row, int nation, int fronts = front_east, int form = landform_clear) {
    hex_record& h = hex_map[col][row];
    h.terrain = 0x3Fu | (static_cast<std::uint32_t>(fronts) << 12);
    set_hex_landform(h, form);
    set_hex_owner(h, nation);
    set_hex_controller(h, nation);
  }

  // A counter of its own type record, put on top of the hex.
  static unit_node* unit(int col, int row, int nation, int factors, int ground_class = class_infantry,
                         int kind = kind_ground) {
    unit_node* u = new_unit_node();
    u->kind = static_cast<std::uint8_t>(kind);
    u->nation = u->nationality = static_cast<std::uint8_t>(nation);
    u->type_rec = new_record<counter_type>(12);
    owned_types().push_back(u->type_rec);
    u->type_rec->factors = static_cast<std::int16_t>(factors);
    u->type_rec->ground_class = static_cast<std::int16_t>(ground_class);
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  static std::vector<counter_type*>& owned_types() {
    static std::vector<counter_type*> types;
    return types;
  }

  // The next rolls of roll_die give these values.
  static void next_dice(const std::vector<int>& values) {
    for (std::uint32_t seed = 1;; ++seed) {
      seed_random(seed);
      bool all = true;
      for (int v : values) all = all && random_below(6) + 1 == v;
      if (all) {
        seed_random(seed);
        return;
      }
    }
  }
  static void next_die(int value) { next_dice({value}); }

  static int count(int col, int row) { return stack_size(col, row); }
  static int controller(int col, int row) { return hex_controller(hex_map[col][row]); }
};

}  // namespace game::testing_support

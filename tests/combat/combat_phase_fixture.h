// Shared helpers of the combat tests: a small patch of clear land, counters put on it,
// relations, a combat record, eliminations recorded, and dice fixed through the seed.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/teardown.h"
#include "play/play_fixture.h"
#include "play/state.h"

namespace game::testing_support {

// Runs combat code against a patch of clear hexes and a combat record held in the fixture. Its
// elimination hook unlinks a lost counter and keeps it in a list, so a test can ask later whether
// it was lost; TearDown frees that list along with the counters still on the map. The lists are
// static because captureless lambdas and static helpers fill them, so they outlive one test and
// have to be emptied by hand.
class combat_phase_test : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    for (int col = 10; col <= 30; ++col) {
      for (int row = 10; row <= 34; ++row) set_hex_landform(hex_map[col][row], landform_clear);
    }
    record = {};
    move_combat_work = {};
    // Tests read and set record directly, and the combat code reaches the same object through this
    // pointer; it has to follow the clearing above.
    move_combat_work.combat = &record;
    eliminated.clear();
    play_hooks.eliminate_unit = [](unit_node** list, unit_node* node) {
      // Walking the links rather than the nodes treats the first counter like the others. A
      // counter that is not in the list is not recorded.
      for (unit_node** link = list; *link != nullptr; link = &(*link)->next) {
        if (*link == node) {
          *link = node->next;
          node->next = nullptr;
          eliminated.push_back(node);
          return;
        }
      }
    };
    play_ui.play_sound = [](const char* name) { sounds.emplace_back(name); };
    play_ui.announce_fall = [](const char*, int, int, int) {};
    sounds.clear();
  }
  void TearDown() override {
    for (auto& column : hex_map) {
      for (hex_record& hex : column) free_unit_list(hex.units);
    }
    // The hook took these out of their hexes, so the loop above did not reach them.
    for (unit_node*& u : eliminated) free_unit(u);
    eliminated.clear();
    move_combat_work = {};
    play_test::TearDown();
    // Comes last because the counters freed above point into these records.
    types.clear();
  }

  static nation_record& at(int n) { return nation_table[static_cast<std::size_t>(n)]; }
  static void war(int a, int b) {
    at(a).relations[static_cast<std::size_t>(b)] = relation_at_war;
    at(b).relations[static_cast<std::size_t>(a)] = relation_at_war;
  }
  static void ally(int a, int b) {
    at(a).relations[static_cast<std::size_t>(b)] = relation_allied;
    at(b).relations[static_cast<std::size_t>(a)] = relation_allied;
  }
  // A counter on top of the hex; its controller is its nationality.
  static unit_node* put(int col, int row, int kind, int nationality, int factors = 3,
                        int ground_class = class_infantry) {
    // Unlike the put of combat_test, this leaves col and row alone; a test that flies a mission
    // sets them to the hex of return.
    unit_node* u = new_unit_node();
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = u->nation = static_cast<std::uint8_t>(nationality);
    types.push_back(std::make_unique<counter_type>());
    u->type_rec = types.back().get();
    u->type_rec->factors = static_cast<std::int16_t>(factors);
    u->type_rec->movement = 4;
    u->type_rec->ground_class = static_cast<std::int16_t>(ground_class);
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  static int count_units(int col, int row) { return stack_size(col, row); }
  static bool in_hex(const unit_node* unit, int col, int row) {
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
      if (u == unit) return true;
    }
    return false;
  }
  static bool was_eliminated(const unit_node* unit) {
    for (const unit_node* u : eliminated) {
      if (u == unit) return true;
    }
    return false;
  }

  // Seeds the generator so that the draws come out as given: each pair is (n of
  // random_below, the value wanted, -1 for any). Dice are draws of 6 with value die - 1.
  static void fix_draws(const std::vector<std::pair<int, int>>& draws) {
    for (std::uint32_t seed = 1; seed < 50000000; ++seed) {
      seed_random(seed);
      bool ok = true;
      for (const auto& [n, value] : draws) {
        // The draw is taken even where any value will do, so that the later draws keep their place
        // in the sequence.
        const int got = random_below(n);
        if (value >= 0 && got != value) {
          ok = false;
          break;
        }
      }
      if (ok) {
        seed_random(seed);
        return;
      }
    }
    // Leaves only this helper: the test body runs on with the last seed tried, but is marked as
    // failed.
    FAIL() << "no seed gives these draws";
  }
  // A die of 3 becomes {6, 2}.
  static std::pair<int, int> die(int value) { return {6, value - 1}; }
  // Holds the place of a draw of 4 whose value does not matter.
  static std::pair<int, int> explosion() { return {4, -1}; }

  combat_record record;
  static inline std::vector<unit_node*> eliminated;
  static inline std::vector<std::string> sounds;
  static inline std::vector<std::unique_ptr<counter_type>> types;
};

}  // namespace game::testing_support

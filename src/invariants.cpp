// Soundness checks of a running game.
#include "invariants.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "data/brp_books.h"
#include "data/geometry.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/save_game.h"
#include "data/state.h"
#include "platform/files.h"
#include "play/state.h"
#include "play/supply.h"

namespace game {

namespace {

// More units under construction than the data set can make: the list loops.
constexpr int longest_list = 20000;

struct walker {
  std::unordered_map<const unit_node*, std::string> seen;
  std::string broken;

  // Walks one list; the first counter met twice names both places (a list that loops meets
  // its own counter again).
  void list(const unit_node* head, const std::string& where) {
    for (const unit_node* u = head; u != nullptr && broken.empty(); u = u->next) one(u, where);
  }
  void one(const unit_node* u, const std::string& where) {
    if (u == nullptr || !broken.empty()) return;
    auto [it, fresh] = seen.emplace(u, where);
    if (!fresh) broken = "counter lists: a counter is in " + it->second + " and in " + where;
  }
};

std::string position_text(int col, int row) {
  char text[32];
  std::snprintf(text, sizeof text, "hex (%d,%d)", col, row);
  return text;
}

int alignment_of(int nation) {
  if (nation < 0 || nation >= nation_count) return 0;
  return nation_table[static_cast<std::size_t>(nation)].setup_order;
}

// The end of a side's player turn clears its overstacked hexes (the ground units a hex
// holds against its limit, judged as the overstack removal judges them) and brings its air
// units down to the air capacity of their hexes.
std::string check_stacking(int side) {
  if (side != 1 && side != 2) return "";
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const unit_node* top = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].units;
      bool ground = false;
      bool air = false;
      for (const unit_node* u = top; u != nullptr; u = u->next) {
        ground = ground || alignment_of(u->nation) == side;
        air = air || (u->kind == kind_air && get_side(u->nation) == side);
      }
      if (ground && ground_stack_state(top->nation, c, r) == 2) {
        return "ground stacking: " + position_text(c, r) + " holds " + std::to_string(stacking_unit_count(c, r)) +
               " ground units against a limit of " + std::to_string(ground_stack_limit(top->nation, c, r)) +
               " at the end of side " + std::to_string(side) + "'s player turn";
      }
      if (air && !(c == 5 && r == 1) && air_factors_in_hex(c, r) > air_capacity(c, r, top->nation)) {
        return "air stacking: " + position_text(c, r) + " bases " + std::to_string(air_factors_in_hex(c, r)) +
               " air factors against a capacity of " + std::to_string(air_capacity(c, r, top->nation)) +
               " at the end of side " + std::to_string(side) + "'s player turn";
      }
    }
  }
  return "";
}

// Counters stand only where no enemy does: neither with a counter of a nation at war with
// theirs nor in a hex such a nation controls (whatever enters an enemy's hex takes it or
// drives out what cannot stay). A bridgehead records a side, not a nation, and is left out.
std::string check_enemy_stacks() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& hex = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->kind == kind_bridgehead) continue;
        const std::string counter = "a counter of nation " + std::to_string(u->nation) + " at " + position_text(c, r);
        if (mutually_at_war(hex_controller(hex), u->nation)) {
          return "enemy stacks: " + counter + " stands in a hex of nation " + std::to_string(hex_controller(hex)) +
                 ", with which it is at war";
        }
        for (const unit_node* v = u->next; v != nullptr; v = v->next) {
          if (v->kind != kind_bridgehead && mutually_at_war(u->nation, v->nation)) {
            return "enemy stacks: " + counter + " stands with one of nation " + std::to_string(v->nation) +
                   ", with which it is at war";
          }
        }
      }
    }
  }
  return "";
}

// Whether the final supply check of the side's turn finds the hex in supply: it tests the hex
// for its first unsupplied counter or fleet of the side, with the special sources. The
// search's own globals are given back, so asking changes nothing.
bool final_check_supplies(int col, int row, int side) {
  const unit_node* first = nullptr;
  for (const unit_node* u = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units;
       u != nullptr && first == nullptr; u = u->next) {
    if (u->kind == kind_bridgehead) continue;
    if (u->supply == supply_unsupplied || (u->kind == kind_naval && get_side(u->nation) == side)) first = u;
  }
  if (first == nullptr) return false;
  const std::uint8_t port_used = africa_port_used;
  const std::uint8_t not_source = supply_start_not_source;
  supply_start_not_source = 0;
  const bool supplied = hex_in_supply_special(col, row, first->nation, first->nationality) != 0;
  africa_port_used = port_used;
  supply_start_not_source = not_source;
  return supplied;
}

// Supply states and outlines as the supply rules leave them when a player turn ends: the
// final supply check has supplied again or eliminated every unsupplied unit (an airbase alone
// in a hex out of supply is left marked), the Africa classes are German units', no rule sets
// a state outside the known ones, and the outlines of the overstack removal and of the
// supply steps are cleared.
std::string check_unit_marks(int side) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (const unit_node* u = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].units; u != nullptr;
           u = u->next) {
        const std::string counter = "a counter of nation " + std::to_string(u->nation) + " at " + position_text(c, r);
        if (u->selected != 0) return "unit outlines: " + counter + " is still outlined";
        switch (u->supply) {
          case supply_supplied:
          case supply_combat_first:
          case supply_combat_second:
          case 10:
            break;
          case supply_unsupplied:
            if (u->kind != kind_airbase) return "supply marks: " + counter + " is still marked unsupplied";
            if (final_check_supplies(c, r, side)) {
              return "supply marks: " + counter + " is an airbase marked unsupplied in a hex in supply";
            }
            break;
          case supply_africa_a: {
            const bool german = (u->nation == 5 && u->nationality != 6) || u->nationality == 5;
            if ((u->kind != kind_ground && u->kind != kind_airbase) || !german) {
              return "supply marks: " + counter +
                     " is supplied through the African ports but is not a German ground unit or airbase";
            }
            break;
          }
          default:
            return "supply marks: " + counter + " has the supply state " + std::to_string(u->supply) +
                   ", which no rule gives";
        }
      }
    }
  }
  return "";
}

}  // namespace

std::string check_game_invariants() {
  walker w;
  for (int c = 0; c < map_cols && w.broken.empty(); ++c) {
    for (int r = 0; r < map_rows && w.broken.empty(); ++r) {
      const hex_record& h = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      if (h.units == nullptr) continue;
      // The US Box is kept in grid positions owned by the United States outside the map.
      if (is_valid_hex(c, r) == 0 && hex_owner(h) != 3) {
        return "counters on the map: a counter stands at " + position_text(c, r) + ", outside the playable map";
      }
      w.list(h.units, position_text(c, r));
    }
  }
  for (int n = 0; n < nation_count && w.broken.empty(); ++n) {
    const nation_record& nation = nation_table[static_cast<std::size_t>(n)];
    for (int s = 0; s < pool_slot_count; ++s) {
      w.list(nation.slots[static_cast<std::size_t>(s)],
             "the force pool of nation " + std::to_string(n) + " slot " + std::to_string(s));
    }
    w.list(nation.airbases, "the airbases of nation " + std::to_string(n));
  }
  for (int m = 0; m <= major_count && w.broken.empty(); ++m) {
    for (int set = 0; set < pool_set_count; ++set) {
      for (int s = 0; s < pool_slot_count; ++s) {
        w.list(pool_additions[static_cast<std::size_t>(m)][static_cast<std::size_t>(set)].slots[static_cast<std::size_t>(s)],
               "the pool additions of nation " + std::to_string(m));
      }
    }
  }
  for (int side = 0; side < 2; ++side) w.list(bridgehead_pools[static_cast<std::size_t>(side)], "the spare bridgeheads");
  w.list(construction_pool, "the spare construction markers");
  w.list(destroyed_units, "the destroyed units");
  int builds = 0;
  for (const pending_build* b = pending_builds; b != nullptr && w.broken.empty(); b = b->next) {
    if (++builds > longest_list) return "counter lists: the units under construction loop";
    w.one(b->unit, "the units under construction");
  }
  if (!w.broken.empty()) return w.broken;

  std::string why;
  if (!brp_books_balance(why)) return "BRP books: " + why;
  if (std::string broken = check_stacking(last_player_side); !broken.empty()) return broken;
  if (std::string broken = check_enemy_stacks(); !broken.empty()) return broken;
  return check_unit_marks(last_player_side);
}

std::string check_save_round_trip() {
  // Through a file and the loader a person's "load game" uses, so the loaded game is the one
  // play would go on with.
  const char* const name = "roundtrp.ivg";
  const std::vector<std::uint8_t> first = write_saved_game("round trip");
  platform::file_handle* file = platform::file_open_write(name);
  if (file == nullptr) return "save round trip: the file could not be written";
  platform::file_write(file, first.data(), first.size());
  if (!platform::file_close(file)) return "save round trip: the file could not be written";
  if (!load_game(name)) return "save round trip: the saved game was refused";
  const std::vector<std::uint8_t> second = write_saved_game("round trip");
  if (first.size() != second.size()) {
    return "save round trip: " + std::to_string(first.size()) + " bytes saved, " +
           std::to_string(second.size()) + " after loading them";
  }
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (first[i] != second[i]) return "save round trip: the saves differ at byte " + std::to_string(i);
  }
  return "";
}

std::uint32_t saved_game_checksum() {
  const std::vector<std::uint8_t> bytes = write_saved_game("checksum");
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace game

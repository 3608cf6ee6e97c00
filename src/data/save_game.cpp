// Saved games: the whole game state field by field, a loader that checks everything before it
// takes anything, and the dialogs that choose the file.
#include "data/brp_books.h"
#include "data/save_game.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/byte_io.h"
#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/hooks.h"
#include "data/line_files.h"
#include "data/map_file.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/save_file.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/files.h"

namespace game {
namespace {

constexpr int max_pending = construction_marker_count;  // 23 records
constexpr int max_slot_count = 255;                     // counters one pool slot may hold
constexpr std::int64_t save_space_needed = 90000;
constexpr int save_slots = 100;

// The five bytes a major's pool addition keeps in the file.
struct addition_bytes {
  std::uint8_t grant_recipients = 0;
  std::uint8_t arrival_turn = 0;
  std::uint8_t air = 0;
  std::uint8_t naval = 0;
  std::uint8_t granted_low = 0;
};

struct staged_counter {
  unit_node image;
  std::uint8_t stage = 0;  // construction markers only
};

struct staged_build {
  pending_build record;
  unit_node unit;
  std::uint32_t marker_place = 0;  // 1-based place of its marker in the hex's stack; 0 none
};

// A whole saved game, parsed and checked, not yet in the game.
struct staged_game {
  std::array<char, save_description_size> description{};
  saved_header header;
  std::vector<staged_build> builds;
  std::array<nation_record, nation_count> nations{};
  std::array<std::array<addition_bytes, pool_set_count>, major_count + 1> additions{};
  // Per nation and slot: the slot's count, then those of pool additions 0, 1, 2.
  std::array<std::array<std::array<std::int32_t, 4>, pool_slot_count>, nation_count> counts{};
  hex_grid map{};
  std::array<std::array<std::vector<staged_counter>, map_rows>, map_cols> stacks;
};

bool is_major(int n) { return n >= 1 && n <= major_count; }

// The counter group of a nationality (of a nation, for force pools).
int relink_group(int nationality, bool on_map) {
  if (is_major(nationality)) return nationality;
  if (nationality == 8 || nationality == 10 || nationality == 12 || nationality == 16) return 8;
  if (nationality == 40 || nationality == 41) return 1;
  if (nationality == 0 && on_map) return 4;
  return 7;
}

// The template a counter of this nationality and type is made from, or null when the type
// lies beyond its group.
const counter_template* template_of(int nationality, int type, bool on_map) {
  const auto g = static_cast<std::size_t>(relink_group(nationality, on_map) - 1);
  if (counter_templates[g] == nullptr || type < 0 || type >= counter_template_counts[g]) {
    return nullptr;
  }
  return &counter_templates[g][type];
}

bool valid_nation(int n) { return n >= 0 && n < nation_count; }

// A counter of kinds 1..3 must match a template of its group in kind.
save_fault check_unit(const unit_node& u, bool on_map) {
  if (!valid_nation(u.nationality) || !valid_nation(u.nation)) return save_fault::bad_nation;
  if (u.kind < kind_ground || u.kind > kind_construction) return save_fault::bad_type;
  if (u.kind <= kind_air) {
    const counter_template* t = template_of(u.nationality, u.type, on_map);
    if (t == nullptr || t->kind != u.kind || t->type_rec == nullptr) return save_fault::bad_type;
  }
  return save_fault::none;
}

// The outer pair kept while a nested phase is open: none (0, 0), or a pair of the table.
bool valid_saved_pair(int p, int s) { return (p == 0 && s == 0) || phase_step_exists(p, s); }

save_fault check_header(const saved_header& h) {
  // The phasing side is 0 until the first game turn has decided who moves first.
  const bool ok = h.scenario >= 1 && h.scenario <= 4 && phase_step_exists(h.phase, h.step) &&
                  valid_saved_pair(h.saved_phase, h.saved_step) &&
                  h.turn_number >= 0 && h.turn_number <= 32 && h.last_turn >= 0 &&
                  h.last_turn <= 32 && h.phasing_side >= 0 && h.phasing_side <= 2 &&
                  h.initiative_side >= 0 && h.initiative_side <= 2 && h.computer_sides >= 0 &&
                  h.computer_sides <= 3 && h.computer_sides_again >= 0 &&
                  h.computer_sides_again <= 3 &&
                  // The view's origin: 8-pixel units 0..267 of the map picture, hex rows 0..33.
                  h.scroll_x >= 0 && h.scroll_x <= 267 && h.scroll_y >= 0 && h.scroll_y <= 33 &&
                  ((h.selected_col >= 0 && h.selected_col < map_cols) || h.selected_col == 254 ||
                   h.selected_col == 255) &&
                  ((h.selected_row >= 0 && h.selected_row < map_rows) || h.selected_row == 254 ||
                   h.selected_row == 255) &&
                  h.tur_nation < nation_count;
  return ok ? save_fault::none : save_fault::bad_header;
}

save_fault check_nation(const nation_record& n) {
  if (n.conqueror >= nation_count || n.controller >= nation_count) return save_fault::bad_nation;
  if (n.status > status_controlled_from_start || n.new_sets > 2 || n.setup_order > 22) {
    return save_fault::bad_header;
  }
  for (std::uint8_t option : n.front_options) {
    if (option > option_attrition) return save_fault::bad_header;
  }
  return save_fault::none;
}

// Parses and checks the whole file into `out`.
save_fault parse_saved_game(std::span<const std::uint8_t> bytes, staged_game& out) {
  byte_reader in(bytes);
  read_saved_header(in, out.description, out.header);
  if (in.short_read) return save_fault::short_file;
  if (const save_fault f = check_header(out.header); f != save_fault::none) return f;

  const std::int32_t pending = in.i32();
  if (in.short_read) return save_fault::short_file;
  if (pending < 0 || pending > max_pending) return save_fault::bad_count;
  for (int i = 0; i < pending; ++i) {
    staged_build b;
    b.record = read_pending_image(in, b.marker_place);
    b.unit = read_unit_image(in);
    if (in.short_read) return save_fault::short_file;
    if (!is_map_position(b.record.col, b.record.row)) return save_fault::bad_map;
    if (b.unit.nationality == 0) return save_fault::bad_nation;
    if (const save_fault f = check_unit(b.unit, false); f != save_fault::none) return f;
    if (b.unit.kind > kind_air) return save_fault::bad_type;
    out.builds.push_back(b);
  }

  for (int n = 0; n < nation_count; ++n) {
    nation_record& nation = out.nations[static_cast<std::size_t>(n)];
    nation = read_nation_image(in);
    if (in.short_read) return save_fault::short_file;
    if (const save_fault f = check_nation(nation); f != save_fault::none) return f;
    if (is_major(n)) {
      for (addition_bytes& a : out.additions[static_cast<std::size_t>(n)]) {
        a.grant_recipients = in.u8();
        a.arrival_turn = in.u8();
        a.air = in.u8();
        a.naval = in.u8();
        a.granted_low = in.u8();
      }
    }
    for (int slot = 0; slot < pool_slot_count; ++slot) {
      auto& counts = out.counts[static_cast<std::size_t>(n)][static_cast<std::size_t>(slot)];
      for (std::int32_t& c : counts) c = in.i32();
      if (in.short_read) return save_fault::short_file;
      for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] < 0 || counts[k] > max_slot_count) return save_fault::bad_count;
        if (k > 0 && !is_major(n) && counts[k] != 0) return save_fault::bad_count;
        if (counts[k] > 0 && template_of(n, slot, false) == nullptr) return save_fault::bad_type;
      }
    }
  }

  // Spare counters the pools can give: three airbases per list, five bridgeheads a side,
  // 23 construction markers.
  const bool france_fallen = out.nations[1].status == status_conquered;
  std::array<int, nation_count> airbases{};
  std::array<int, 2> bridgeheads{};
  int markers = 0;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      hex_record hex = read_hex_record(in);
      const std::int32_t count = in.i32();
      if (in.short_read) return save_fault::short_file;
      // The controller kept for undoing a move (bits 0-5 of the start control) is a nation too.
      if (hex_owner(hex) >= nation_count || hex_controller(hex) >= nation_count ||
          hex_start_controller(hex) >= nation_count || hex_landform(hex) > landform_last) {
        return save_fault::bad_map;
      }
      if (count < 0 || static_cast<std::size_t>(count) > in.left() / unit_image_size) {
        return count < 0 ? save_fault::bad_count : save_fault::short_file;
      }
      auto& stack = out.stacks[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
      stack.reserve(static_cast<std::size_t>(count));
      for (int i = 0; i < count; ++i) {
        staged_counter c;
        c.image = read_unit_image(in);
        if (c.image.kind == kind_construction) c.stage = in.u8();
        if (in.short_read) return save_fault::short_file;
        if (const save_fault f = check_unit(c.image, true); f != save_fault::none) return f;
        switch (c.image.kind) {
          case kind_airbase: {
            int list = c.image.nationality;
            if (list == 1 && france_fallen) list = 40;
            const bool has_list = (is_major(list) && !(list == 1 && france_fallen)) ||
                                  (list == 40 && france_fallen);
            if (!has_list || ++airbases[static_cast<std::size_t>(list)] > airbases_per_major) {
              return save_fault::bad_pool;
            }
            break;
          }
          case kind_bridgehead: {
            const int side = c.image.nationality == 40 ? 1 : c.image.nationality;
            if (side > 1 || ++bridgeheads[static_cast<std::size_t>(side)] > bridgeheads_per_side) {
              return save_fault::bad_pool;
            }
            break;
          }
          case kind_construction:
            if (c.stage > 3) return save_fault::bad_stage;
            if (++markers > construction_marker_count) return save_fault::bad_pool;
            break;
          default:
            break;
        }
        stack.push_back(c);
      }
      hex.units = nullptr;
      out.map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = hex;
    }
  }
  if (!in.at_end()) return save_fault::trailing_bytes;
  // Each build names a construction marker of its own hex, and no two builds the same one.
  for (std::size_t i = 0; i < out.builds.size(); ++i) {
    const staged_build& b = out.builds[i];
    if (b.marker_place == 0) continue;
    const auto& stack = out.stacks[static_cast<std::size_t>(b.record.col)][static_cast<std::size_t>(b.record.row)];
    if (b.marker_place > stack.size() || stack[b.marker_place - 1].image.kind != kind_construction) {
      return save_fault::bad_pool;
    }
    for (std::size_t j = 0; j < i; ++j) {
      const staged_build& other = out.builds[j];
      if (other.marker_place == b.marker_place && other.record.col == b.record.col &&
          other.record.row == b.record.row) {
        return save_fault::bad_pool;
      }
    }
  }
  return save_fault::none;
}

void free_type_with_picture(counter_type*& type) {
  if (type == nullptr) return;
  free_bytes(type->picture, counter_picture_size);
  free_record(type);
}

// Empties the game's lists: spare counters go back to their pools, every other counter is
// released, pending builds return to the free list. Airbases are released with their types;
// load_airbases makes them anew.
void release_game_counters() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      while (hex.units) {
        unit_node* u = hex.units;
        hex.units = u->next;
        u->next = nullptr;
        if (u->kind == kind_bridgehead && u->nationality <= 1) {
          u->next = bridgehead_pools[u->nationality];
          bridgehead_pools[u->nationality] = u;
        } else if (u->kind == kind_construction) {
          u->type_rec = construction_types[0];
          u->next = construction_pool;
          construction_pool = u;
        } else {
          free_unit(u);
        }
      }
    }
  }
  for (nation_record& nation : nation_table) {
    free_unit_list(nation.airbases);
    for (unit_node*& slot : nation.slots) free_unit_list(slot);
  }
  for (counter_type*& type : airbase_types) free_type_with_picture(type);
  for (auto& sets : pool_additions) {
    for (pool_addition& set : sets) {
      for (unit_node*& slot : set.slots) free_unit_list(slot);
    }
  }
  while (pending_builds) {
    pending_build* record = pending_builds;
    pending_builds = record->next;
    free_unit(record->unit);
    record->next = pending_build_free;
    pending_build_free = record;
  }
}

// A new counter from a stored image: its type relinked, a cleared record of entered hexes
// for ground counters other than replacements, no plan.
unit_node* counter_from_image(const unit_node& image, bool on_map) {
  unit_node* u = new_unit_node();
  *u = image;
  u->next = nullptr;
  u->entered = nullptr;
  u->plan = nullptr;
  u->type_rec = template_of(image.nationality, image.type, on_map)->type_rec;
  if (u->kind == kind_ground && u->type_rec->ground_class != class_replacement) {
    alloc_entered_block(u);
  }
  return u;
}

// The first spare counter of a pool, or null when the pool is empty (the check of the file
// counted the spares a whole game has; a counter held elsewhere cannot come back).
unit_node* take_head(unit_node*& list) {
  unit_node* u = list;
  if (u == nullptr) return nullptr;
  list = u->next;
  u->next = nullptr;
  return u;
}

// A spare counter taken from its pool (an airbase, a bridgehead, a construction marker) gets
// the state the saved counter had; its kind, type, nations and definition stay the pool's.
void take_saved_state(unit_node& u, const unit_node& image) {
  u.displaced_enemy = image.displaced_enemy;
  u.supply_left = image.supply_left;
  u.col = image.col;
  u.row = image.row;
  u.used = image.used;
  u.allied_goal = image.allied_goal;
  u.axis_goal = image.axis_goal;
  u.moved = image.moved;
  u.mission = image.mission;
  u.selected = image.selected;
  u.action_state = image.action_state;
  u.mark = image.mark;
  u.supply = image.supply;
  u.supply_port_col = image.supply_port_col;
  u.supply_port_row = image.supply_port_row;
}

// Replaces the game state with a checked copy.
void take_staged_game(const staged_game& s) {
  release_game_counters();

  const save_extra extra = decode_save_extra(s.header.extra);
  for (int n = 0; n < nation_count; ++n) {
    nation_table[static_cast<std::size_t>(n)] = s.nations[static_cast<std::size_t>(n)];
  }
  pool_additions = {};
  for (int m = 1; m <= major_count; ++m) {
    for (int k = 0; k < pool_set_count; ++k) {
      const addition_bytes& a = s.additions[static_cast<std::size_t>(m)][static_cast<std::size_t>(k)];
      pool_addition& set = pool_additions[static_cast<std::size_t>(m)][static_cast<std::size_t>(k)];
      set.grant_recipients = a.grant_recipients;
      set.arrival_turn = a.arrival_turn;
      set.air = a.air;
      set.naval = a.naval;
      set.granted = static_cast<std::int32_t>(a.granted_low);
      if (k == 0) {
        set.granted = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(a.granted_low) |
            (extra.granted_high[static_cast<std::size_t>(m - 1)] << 8));
      }
    }
  }
  for (int n = 0; n < nation_count; ++n) {
    const int group = relink_group(n, false);
    for (int slot = 0; slot < pool_slot_count; ++slot) {
      const auto& counts = s.counts[static_cast<std::size_t>(n)][static_cast<std::size_t>(slot)];
      nation_table[static_cast<std::size_t>(n)].slots[static_cast<std::size_t>(slot)] =
          make_stack(n, group, slot, counts[0]);
      if (!is_major(n)) continue;
      for (int k = 0; k < pool_set_count; ++k) {
        pool_additions[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)]
            .slots[static_cast<std::size_t>(slot)] =
            make_stack(n, group, slot, counts[static_cast<std::size_t>(k + 1)]);
      }
    }
  }
  load_airbases();

  // Units under construction keep their stored order.
  std::vector<pending_build*> records;
  pending_build** tail = &pending_builds;
  for (const staged_build& b : s.builds) {
    pending_build* record = pending_build_free;
    pending_build_free = record->next;
    record->col = b.record.col;
    record->row = b.record.row;
    record->turn = b.record.turn;
    record->unit = counter_from_image(b.unit, false);
    record->next = nullptr;
    record->marker = nullptr;
    records.push_back(record);
    *tail = record;
    tail = &record->next;
  }

  // Every stack comes back in its stored order, top first.
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      hex_record& hex = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
      hex = s.map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
      unit_node** last = &hex.units;
      std::uint32_t place = 0;
      for (const staged_counter& c :
           s.stacks[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]) {
        ++place;
        unit_node* u = nullptr;
        switch (c.image.kind) {
          case kind_airbase: {
            const bool to_vichy = c.image.nationality == 1 && nation_table[1].status == status_conquered;
            const int list = to_vichy ? 40 : c.image.nationality;
            u = take_head(nation_table[static_cast<std::size_t>(list)].airbases);
            if (u && to_vichy) u->nationality = u->nation = 40;
            break;
          }
          case kind_bridgehead:
            u = take_head(bridgehead_pools[c.image.nationality == 40 ? 1 : c.image.nationality]);
            break;
          case kind_construction:
            u = take_head(construction_pool);
            if (u) u->type_rec = construction_types[c.stage];
            break;
          default:
            u = counter_from_image(c.image, true);
            break;
        }
        if (u == nullptr) continue;
        if (c.image.kind == kind_airbase || c.image.kind == kind_bridgehead || c.image.kind == kind_construction) {
          take_saved_state(*u, c.image);
        }
        // A bridgehead's controlling nation is set when it is placed: the saved one holds.
        if (c.image.kind == kind_bridgehead) u->nation = c.image.nation;
        if (u->kind == kind_construction) {
          for (std::size_t k = 0; k < records.size(); ++k) {
            const staged_build& b = s.builds[k];
            if (b.marker_place == place && b.record.col == col && b.record.row == row) {
              records[k]->marker = u;
            }
          }
        }
        *last = u;
        last = &u->next;
      }
    }
  }

  apply_saved_header(s.header);
  siberian_transfer = extra.siberian_transfer;
  siberian_builds = extra.siberian_builds;
  sevastopol_fortress = extra.sevastopol_fortress_lost ? 0 : 1;
  garrison_penalty_turn = extra.garrison_penalty_turn;
  garrison_penalty_given = extra.garrison_penalty_given;
  show_die_rolls = extra.show_die_rolls;
}

void write_counter(byte_writer& out, const unit_node& u) {
  write_unit_image(out, u);
  if (u.kind == kind_construction) out.u8(u.type_rec ? u.type_rec->stage : std::uint8_t{0});
}

// The place of a build's marker in its hex's stack, from the top and from 1; 0 when the
// marker no longer stands there.
std::uint32_t marker_place(const pending_build& b) {
  if (b.marker == nullptr || !is_map_position(b.col, b.row)) return 0;
  std::uint32_t place = 0;
  for (const unit_node* u = hex_map[static_cast<std::size_t>(b.col)][static_cast<std::size_t>(b.row)].units;
       u != nullptr; u = u->next) {
    ++place;
    if (u == b.marker) return u->kind == kind_construction ? place : 0;
  }
  return 0;
}

std::int32_t list_length(const unit_node* list) {
  std::int32_t n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

void set_text(std::array<char, 16>& field, const std::string& text) {
  field = {};
  std::snprintf(field.data(), field.size(), "%s", text.c_str());
}

void set_description(const std::string& text) {
  save_description = {};
  std::snprintf(save_description.data(), save_description.size(), "%s", text.c_str());
}

// "ivsave" + two digits + ".ivg", case folded: the only names the chooser lists.
bool is_save_name(const std::string& name) {
  if (name.size() != 12) return false;
  auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  static constexpr char pattern[] = "ivsave##.ivg";
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = lower(name[i]);
    if (pattern[i] == '#') {
      if (c < '0' || c > '9') return false;
    } else if (c != pattern[i]) {
      return false;
    }
  }
  return true;
}

// Header variables 4 and 7 and the description of a saved file, for its list entry.
bool read_entry_header(const std::string& name, std::int32_t& scen, std::int32_t& turn,
                       std::string& description) {
  platform::file_handle* file = platform::file_open_read(name.c_str(), platform::file_area::user);
  if (!file) return false;
  std::array<std::uint8_t, 208> head{};
  const std::size_t got = platform::file_read(file, head.data(), head.size());
  platform::file_close(file);
  if (got < head.size()) return false;
  byte_reader in(head);
  std::array<char, save_description_size> text{};
  for (char& c : text) c = static_cast<char>(in.u8());
  text[save_description_size - 1] = '\0';
  description = text.data();
  in.skip(12);
  scen = in.i32();
  in.skip(8);
  turn = in.i32();
  return true;
}

std::string read_old_description(const std::string& name) {
  std::int32_t scen = 0;
  std::int32_t turn = 0;
  std::string text;
  return read_entry_header(name, scen, turn, text) ? text : std::string{};
}

}  // namespace

bool phase_step_exists(int of_phase, int of_step) {
  constexpr int any = -1;
  struct steps {
    int phase;
    int first;  // any: every step 0..last
    int last;
  };
  // The set-up, construction, end-of-turn supply, the game's end and the nested phases take
  // any step; the others the steps of the table and the transients between them.
  static constexpr steps pairs[] = {
      {1, any, 24},  {2, 0, 0},      {3, 0, 0},      {4, 0, 4},     {5, 1, 1},
      {6, 0, 8},     {7, 0, 21},     {8, any, 24},   {9, 1, 2},     {10, 0, 1},
      {11, any, 24}, {12, 1, 5},     {99, any, 24},  {101, any, 24}, {103, any, 24},
      {104, any, 24}, {105, any, 24}, {246, any, 24}, {247, any, 24},
  };
  for (const steps& p : pairs) {
    if (p.phase != of_phase) continue;
    const int first = p.first == any ? 0 : p.first;
    return of_step >= first && of_step <= p.last;
  }
  return false;
}

std::vector<std::uint8_t> write_saved_game(const std::string& description) {
  std::array<char, save_description_size> text{};
  std::snprintf(text.data(), text.size(), "%s", description.c_str());
  saved_header header = capture_saved_header();
  save_extra extra;
  for (int m = 1; m <= major_count; ++m) {
    extra.granted_high[static_cast<std::size_t>(m - 1)] =
        static_cast<std::uint32_t>(pool_additions[static_cast<std::size_t>(m)][0].granted) >> 8;
  }
  extra.siberian_transfer = siberian_transfer ? 1 : 0;
  extra.siberian_builds = siberian_builds;
  extra.sevastopol_fortress_lost = sevastopol_fortress == 0 ? 1 : 0;
  extra.garrison_penalty_turn = garrison_penalty_turn;
  extra.garrison_penalty_given = garrison_penalty_given;
  extra.show_die_rolls = show_die_rolls;
  header.extra = encode_save_extra(extra);
  header.computer_sides_again = header.computer_sides;

  byte_writer out;
  write_saved_header(out, text, header);
  std::int32_t pending = 0;
  for (const pending_build* b = pending_builds; b; b = b->next) ++pending;
  out.i32(pending);
  for (const pending_build* b = pending_builds; b; b = b->next) {
    write_pending_image(out, *b, marker_place(*b));
    if (b->unit) {
      write_unit_image(out, *b->unit);
    } else {
      write_unit_image(out, unit_node{});
    }
  }
  for (int n = 0; n < nation_count; ++n) {
    const nation_record& nation = nation_table[static_cast<std::size_t>(n)];
    write_nation_image(out, nation);
    if (is_major(n)) {
      for (const pool_addition& set : pool_additions[static_cast<std::size_t>(n)]) {
        out.u8(set.grant_recipients);
        out.u8(set.arrival_turn);
        out.u8(set.air);
        out.u8(set.naval);
        out.u8(static_cast<std::uint8_t>(set.granted & 0xFF));
      }
    }
    for (int slot = 0; slot < pool_slot_count; ++slot) {
      out.i32(list_length(nation.slots[static_cast<std::size_t>(slot)]));
      for (int k = 0; k < pool_set_count; ++k) {
        out.i32(is_major(n) ? list_length(pool_additions[static_cast<std::size_t>(n)]
                                              [static_cast<std::size_t>(k)]
                                                  .slots[static_cast<std::size_t>(slot)])
                            : 0);
      }
    }
  }
  for (const auto& column : hex_map) {
    for (const hex_record& hex : column) {
      write_hex_record(out, hex);
      out.i32(list_length(hex.units));
      for (const unit_node* u = hex.units; u; u = u->next) write_counter(out, *u);
    }
  }
  return std::move(out.bytes);
}

save_fault read_saved_game(std::span<const std::uint8_t> bytes) {
  auto staged = std::make_unique<staged_game>();
  const save_fault fault = parse_saved_game(bytes, *staged);
  if (fault != save_fault::none) return fault;
  take_staged_game(*staged);
  return save_fault::none;
}

void restore_ally_control() {
  for (int n = 7; n < nation_count; ++n) {
    const nation_record& nation = nation_table[static_cast<std::size_t>(n)];
    if (nation.status == status_minor_ally) file_hooks.set_units_controller(n, nation.controller);
  }
}

std::int64_t free_disk_space() {
  const std::int64_t space = platform::file_free_space();
  if (space < 0) {
    file_hooks.show_message("Invalid drive specified");
    return 0;
  }
  return space;
}

bool load_game(const char* name) {
  std::vector<std::uint8_t> bytes;
  char text[100];
  if (!platform::file_load(name, bytes, platform::file_area::user)) {
    std::snprintf(text, sizeof text, "Could not open the saved game '%s'", name);
    file_hooks.show_message(text);
    return false;
  }
  if (read_saved_game(bytes) != save_fault::none) {
    std::snprintf(text, sizeof text, "The saved game '%s' is damaged and was not loaded", name);
    file_hooks.show_message(text);
    return false;
  }
  skip_save_prompt = 1;
  save_file_set = 1;
  open_brp_books();
  set_text(save_file_name, name);
  // The file's description is the one the next save offers.
  save_description = {};
  std::memcpy(save_description.data(), bytes.data(),
              strnlen(reinterpret_cast<const char*>(bytes.data()),
                      std::min(bytes.size(), save_description.size() - 1)));
  file_hooks.load_nation_names();
  file_hooks.load_ai_names();
  // The turn indicator and the calendar are drawn again from the loaded state. The values
  // they drew are the file's own, so a save made at once writes the same bytes: the nation
  // the indicator showed, its frame, and the turn the calendar showed.
  const std::uint8_t shown_nation = tur_nation;
  const std::uint8_t shown_frame = turn_indicator_frame;
  const std::int32_t shown_turn = calendar_turn;
  file_hooks.show_turn_indicator(shown_nation >= 1 && shown_nation < nation_count ? shown_nation : 199);
  restore_ally_control();
  calendar_turn = 999;
  // The pact line is drawn in every scenario until the end of the set-up; the set-up
  // lines of 1942 and 1944 are gone by the time a game can be saved.
  load_nsppline("nsppline.bin");
  file_hooks.draw_window(10);
  tur_nation = shown_nation;
  turn_indicator_frame = shown_frame;
  calendar_turn = shown_turn;
  return true;
}

save_file_list find_save_files() {
  save_file_list list;
  list.texts.emplace_back("New Save Game File");
  list.names.emplace_back("newfile");
  std::vector<std::string> found;
  platform::file_find("ivsave*.ivg", found, platform::file_area::user);
  static constexpr const char* scenario_texts[] = {": 1939Scen, ", ": 1942Scen, ",
                                                   ": 1944Scen, ", ": Campaign, "};
  static constexpr const char* seasons[] = {"Spr", "Sum", "Fall", "Win"};
  for (const std::string& name : found) {
    if (!is_save_name(name)) continue;
    std::int32_t scen = 0;
    std::int32_t turn = 0;
    std::string description;
    char entry[100];
    if (read_entry_header(name, scen, turn, description)) {
      const char* scen_text = scen >= 1 && scen <= 4 ? scenario_texts[scen - 1] : "";
      const int t = std::clamp(turn, 0, 999);
      std::snprintf(entry, sizeof entry, "%s%s%s%d - %s", name.c_str(), scen_text,
                    seasons[t % 4], t / 4 + 39, description.c_str());
    } else {
      std::snprintf(entry, sizeof entry, "%s - [file not found]", name.c_str());
    }
    list.texts.emplace_back(entry);
    list.names.push_back(name);
  }
  return list;
}

std::string choose_save_file() {
  const save_file_list list = find_save_files();
  if (list.names.size() == 1) return "newfile";
  const int chosen = file_hooks.choose_from_list("Choose a file for saving the game", list.texts);
  if (chosen < 0 || chosen >= static_cast<int>(list.names.size())) return {};
  return list.names[static_cast<std::size_t>(chosen)];
}

bool save_game() {
  file_hooks.discard_key();
  if (free_disk_space() < save_space_needed) {
    file_hooks.show_message("Out of disk space.  Could not save game.");
    return false;
  }
  // The game's file, its description and whether it has a file of its own change only once
  // the new file stands in place: a save that fails or is cancelled leaves them as they were.
  std::string kept_description = save_description.data();
  std::string target;
  if (save_file_set == 1 || save_file_name[0] != '\0') {
    char question[120];
    std::snprintf(question, sizeof question,
                  "Do you want to overwrite the current saved-game file( \"%s\")?",
                  save_file_name.data());
    if (file_hooks.ask_yes_no(question)) {
      target = save_file_name.data();
    } else {
      kept_description.clear();
    }
  }
  bool cancelled = false;
  while (target.empty() && !cancelled) {
    target = choose_save_file();
    if (target.empty() && file_hooks.ask_yes_no("Are you sure you don't want to save the game?")) {
      cancelled = true;
    }
  }
  if (!cancelled && target == "newfile") {
    target.clear();
    for (int n = 0; n < save_slots && target.empty(); ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "ivsave%02d.ivg", n);
      if (!platform::file_exists(name, platform::file_area::user)) target = name;
    }
    if (target.empty()) {
      file_hooks.show_message("At least 100 save game files!  Delete or move some.");
      cancelled = true;
    }
  }
  if (cancelled) {
    file_hooks.show_message("Game not saved");
    return false;
  }
  // The description offered: the one kept from the last save, else the target's own.
  std::string description = !kept_description.empty() ? kept_description : read_old_description(target);
  if (description.size() > 60) description.resize(60);
  file_hooks.edit_text("Enter description for this game", description, 60);

  // The platform writes beside the target and renames over it only when every write and
  // the close succeeded: a failed save leaves the previous file as it was.
  const std::vector<std::uint8_t> bytes = write_saved_game(description);
  platform::file_handle* file = platform::file_open_write(target.c_str());
  char text[100];
  if (!file) {
    std::snprintf(text, sizeof text, "Could not open file '%s' to save game", target.c_str());
    file_hooks.show_message(text);
    file_hooks.show_message("Game not saved");
    return false;
  }
  const bool written = platform::file_write(file, bytes.data(), bytes.size()) == bytes.size();
  if (!written) {
    platform::file_abandon(file);
    file_hooks.show_message("Game not saved");
    return false;
  }
  if (!platform::file_close(file)) {
    file_hooks.show_message("Game not saved");
    return false;
  }
  save_file_set = 1;
  set_description(description);
  set_text(save_file_name, target);
  std::snprintf(text, sizeof text, "Game saved to file '%s'", target.c_str());
  file_hooks.show_message(text);
  return true;
}

}  // namespace game

// Making the map, the counters and the nation table.
#include "data/hex_map.h"

#include <memory>
#include <vector>

#include "data/map_file.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/state.h"

namespace game {

// Builds the starting records: the hex map from its file, counter lists from the loaded templates,
// and the nation table from the map. The map must be loaded before build_nation_table or
// snapshot_hex_control runs, since both read controllers from hex_map. Faults in the map file or
// in its initial control end in a fatal report, whereas an impossible counter request just yields
// null.
void load_hex_map() {
  const char* const name = "binmap.bin";
  const std::vector<std::uint8_t> bytes = open_file_or_die(name);
  const map_check check = parse_binmap(bytes, hex_map);
  if (check.fault == map_fault::wrong_size) fatal_crit(15);
  if (check.fault != map_fault::none) fatal_crit_args3(fatal_damaged_file, name, 0, 0);
}

unit_node* new_unit_node() { return new_record<unit_node>(12); }

void alloc_entered_block(unit_node* node) { node->entered = new_record<entered_block>(24); }

unit_node* make_stack(int nation, int inf_num, int type, int count) {
  if (count <= 0 || inf_num < 1 || inf_num > counter_group_count) return nullptr;
  // Groups are numbered from 1, the arrays from 0; type is already an index from 0.
  const counter_template* group = counter_templates[static_cast<std::size_t>(inf_num - 1)];
  const int types = counter_template_counts[static_cast<std::size_t>(inf_num - 1)];
  if (group == nullptr || type < 0 || type >= types) return nullptr;
  const counter_template& model = group[type];
  unit_node* first = nullptr;
  unit_node* last = nullptr;
  for (int i = 0; i < count; ++i) {
    unit_node* node = new_unit_node();
    node->type = static_cast<std::uint8_t>(type);
    node->nationality = static_cast<std::uint8_t>(nation);
    node->nation = static_cast<std::uint8_t>(nation);
    node->moved = 0;
    node->kind = model.kind;
    node->type_rec = model.type_rec;
    // Replacements, and ground counters without a type record, get no entered block, so code
    // reading entered must allow for null.
    if (node->kind == kind_ground && node->type_rec != nullptr &&
        node->type_rec->ground_class != class_replacement) {
      alloc_entered_block(node);
    }
    // Appending at the tail keeps the making order; the first counter made becomes the head.
    if (last == nullptr) {
      first = node;
    } else {
      last->next = node;
    }
    last = node;
  }
  return first;
}

void build_nation_table() {
  nation_table = {};
  for (nation_record& nation : nation_table) nation.front_options = {option_pass, option_pass, option_pass};
  pool_additions = {};
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      const hex_record& hex = hex_map[col][row];
      const int owner = hex_owner(hex);
      const int controller = hex_controller(hex);
      if (owner == 0 || owner >= 42 || owner == controller) continue;
      nation_record& country = nation_table[static_cast<std::size_t>(owner)];
      // The flag shows that a controller was already recorded; without it the cleared controller
      // would clash with the first hex found. Owner 7 held by 2 in one hex and 5 in another
      // reports 7, 2, 5.
      if (country.held_from_start == 1 && country.controller != controller) {
        fatal_crit_args6(118, owner, country.controller, controller, 0, 0, 0);
      }
      country.held_from_start = 1;
      country.status = status_controlled_from_start;
      country.controller = static_cast<std::uint8_t>(controller);
    }
  }
}

void snapshot_hex_control() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      // The mask clears the low six bits, room for 0..63, enough for controllers up to 42.
      hex.start_control = (hex.start_control & ~0x3Fu) | static_cast<std::uint32_t>(hex_controller(hex));
    }
  }
}

}  // namespace game

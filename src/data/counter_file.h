// The counter definitions file "counter.bin": group and counter record images, reader, writer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/records.h"

namespace game {

constexpr int max_group_types = pool_slot_count;  // a type is also a force-pool slot 0..16

// One counter record of a group, the definition spread into fields. The picture pointer of
// the stored definition is a placeholder: written 0, ignored when read.
struct counter_record_image {
  std::uint8_t kind = 0;          // unit_kind 1..5
  std::int16_t factors = 0;       // ground, air: int16 at offset 4; naval: the byte at 4
  std::int16_t movement = 0;      // ground: movement factor; air: the int16 at 6
  std::int16_t ground_class = 0;  // ground: ground class; air: the int16 at 8
  std::uint8_t naval_extra = 0;   // naval: the byte at 5
  std::array<std::uint8_t, counter_picture_size> picture{};
};

// The record lists of groups 1..8, index group number - 1.
using counter_groups_image = std::array<std::vector<counter_record_image>, counter_group_count>;

// Bytes of a stored definition by kind (the picture placeholder included); 0 for no kind.
constexpr std::size_t definition_size(int kind) {
  switch (kind) {
    case kind_ground:
    case kind_air: return 10;
    case kind_naval: return 6;
    case kind_airbase:
    case kind_bridgehead: return 4;
    default: return 0;
  }
}

// Writes the eight group records in the order 1..8.
std::vector<std::uint8_t> write_counter_file(const counter_groups_image& groups);

// Why a counter file was refused.
enum class counter_fault {
  none,
  short_file,       // ends inside a record
  trailing_bytes,   // bytes left after the eighth group
  bad_group,        // a group number outside 1..8
  duplicate_group,  // a group given twice (so another is missing)
  bad_count,        // a record count outside 1..17
  bad_kind,         // a kind outside 1..5
};

struct counter_check {
  counter_fault fault = counter_fault::none;
  int group = 0;   // the group number read when the fault was found (0 unknown)
  int record = -1; // the record index inside the group, -1 for the group header
};

// Reads the whole file into `groups`. On a fault `groups` is left as it was.
counter_check parse_counter_file(std::span<const std::uint8_t> bytes,
                                 counter_groups_image& groups);

}  // namespace game

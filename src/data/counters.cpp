// Counter definitions, spare-counter pools and the fixed pictures.
#include "data/counters.h"

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "data/counter_file.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/state.h"

namespace game {

namespace {

// A data file of exactly `size` bytes; any other size is fatal 119 naming the file.
std::vector<std::uint8_t> load_exact(const char* name, std::size_t size) {
  std::vector<std::uint8_t> bytes = open_file_or_die(name);
  // The exact size is what lets the callers cut pictures out by offset without a bounds check of
  // their own.
  if (bytes.size() != size) fatal_crit_args3(fatal_damaged_file, name, 0, 0);
  return bytes;
}

// A new block holding `size` bytes of the file from `offset`.
std::uint8_t* picture_from(std::span<const std::uint8_t> bytes, std::size_t offset,
                           std::size_t size, int fatal_number = 11) {
  // The picture gets a block of its own because the file's bytes are gone once the loading
  // function returns.
  auto* block = static_cast<std::uint8_t*>(alloc_block(size, fatal_number));
  std::memcpy(block, bytes.data() + offset, size);
  return block;
}

// Each picture of a file of equal-sized pictures into its own block.
template <std::size_t count>
void read_pictures(const char* name, std::size_t size, std::array<std::uint8_t*, count>& out) {
  // The number of pictures comes from the array's length, so enlarging the array also changes the
  // file size that is demanded.
  const std::vector<std::uint8_t> bytes = load_exact(name, size * count);
  for (std::size_t i = 0; i < count; ++i) out[i] = picture_from(bytes, i * size, size);
}

// A counter type whose file record is a 4-byte pointer placeholder and a 450-byte picture.
counter_type* type_with_picture(std::span<const std::uint8_t> bytes, std::size_t record) {
  auto* type = new_record<counter_type>(11);
  // Each record takes 454 bytes, so record 1 starts at 454 and its picture at 458.
  type->picture = picture_from(bytes, record * (4 + counter_picture_size) + 4, counter_picture_size);
  return type;
}

// The fatal number for a failed allocation of a definition, by kind; ground and air share the
// default 17.
int definition_fatal(int kind) {
  switch (kind) {
    case kind_naval: return 19;
    case kind_airbase: return 20;
    case kind_bridgehead: return 21;
    default: return 17;
  }
}

// Turns each parsed group into one contiguous array of templates, each pointing to a type record
// and a picture of its own. The groups must have passed parse_counter_file, which limits the kinds
// and the counts.
void make_templates(const counter_groups_image& groups) {
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const auto& records = groups[g];
    counter_template* templates = new_records<counter_template>(records.size(), 16);
    for (std::size_t i = 0; i < records.size(); ++i) {
      const counter_record_image& record = records[i];
      auto* type = new_record<counter_type>(definition_fatal(record.kind));
      type->factors = record.factors;
      type->movement = record.movement;
      type->ground_class = record.ground_class;
      type->naval_extra = record.naval_extra;
      type->picture = picture_from(record.picture, 0, counter_picture_size, 18);
      templates[i].kind = record.kind;
      // The position in the group becomes the type number, so the order of records in the file
      // matters. The group is stored from 0: group 3 of the file is 2 here.
      templates[i].type = static_cast<std::uint8_t>(i);
      templates[i].group = static_cast<std::uint8_t>(g);
      templates[i].type_rec = type;
      templates[i].next = nullptr;
    }
    counter_templates[g] = templates;
    counter_template_counts[g] = static_cast<std::int16_t>(records.size());
  }
}

// Makes one type record for each side and fills that side's pool with spare counters. The five
// counters of a side share the type record and its picture, so these must outlive every one of
// them.
void make_bridgeheads() {
  const std::vector<std::uint8_t> bytes = load_exact("brhead.img", 2 * (4 + counter_picture_size));
  for (int side = 1; side <= 2; ++side) {
    const std::size_t s = static_cast<std::size_t>(side - 1);
    bridgehead_types[s] = type_with_picture(bytes, s);
    for (int i = 0; i < bridgeheads_per_side; ++i) {
      unit_node* node = new_record<unit_node>(11);
      node->kind = kind_bridgehead;
      // For a bridgehead this holds the side less 1, so 0 or 1, and not a nation number as it does
      // for the airbases.
      node->nationality = static_cast<std::uint8_t>(side - 1);
      node->type_rec = bridgehead_types[s];
      // Each node goes in front of what the pool already holds, so the pools must be empty before
      // a load or the old nodes stay in the chain.
      node->next = bridgehead_pools[s];
      bridgehead_pools[s] = node;
    }
  }
  read_pictures("smbrhead.img", small_bridgehead_size, small_bridgehead_pictures);
}

// Makes the construction types, the spare markers and the spare build records. The pictures of
// this file lie back to back without placeholders, so the third starts at byte 900.
void make_construction_pool() {
  const std::vector<std::uint8_t> bytes = load_exact("bfleet.img", 4 * counter_picture_size);
  for (std::size_t k = 0; k < construction_types.size(); ++k) {
    auto* type = new_record<counter_type>(11);
    type->picture = picture_from(bytes, k * counter_picture_size, counter_picture_size);
    type->stage = static_cast<std::uint8_t>(k);
    construction_types[k] = type;
  }
  for (int i = 0; i < construction_marker_count; ++i) {
    unit_node* marker = new_record<unit_node>(12);
    marker->kind = kind_construction;
    // Spare markers start with the type of stage 0.
    marker->type_rec = construction_types[0];
    marker->next = construction_pool;
    construction_pool = marker;
  }
  // There are as many build records as markers, so each marker in use can have one.
  for (int i = 0; i < construction_marker_count; ++i) {
    auto* record = new_record<pending_build>(11);
    record->next = pending_build_free;
    pending_build_free = record;
  }
  // All records begin on the free list, so the list of builds under way starts empty.
  pending_builds = nullptr;
}

// The symbol files read so far in this game: the map draws a symbol each time it draws its
// hex, and a read from disk each time cost more than the drawing itself.
struct symbol_file {
  std::string name;
  std::vector<std::uint8_t> bytes;
};
std::vector<symbol_file> symbol_files;

// Looks the file up by name and reads it on the first request only. The reference lasts until the
// next file is added or the files are forgotten, because push_back may move the entries;
// read_symbol copies from it at once.
const std::vector<std::uint8_t>& symbol_file_bytes(const char* name, int count) {
  for (const symbol_file& file : symbol_files) {
    if (file.name == name) return file.bytes;
  }
  symbol_files.push_back({name, load_exact(name, symbol_picture_size * static_cast<std::size_t>(count))});
  return symbol_files.back().bytes;
}

// Picture index `index` of a file of `count` symbol-sized pictures into symbol_picture.
void read_symbol(const char* name, int count, int index) {
  const std::vector<std::uint8_t>& bytes = symbol_file_bytes(name, count);
  // An index out of range leaves symbol_picture as it was.
  if (index < 0 || index >= count) return;
  std::memcpy(symbol_picture.data(), bytes.data() + symbol_picture_size * static_cast<std::size_t>(index),
              symbol_picture_size);
}

}  // namespace

void forget_symbol_files() { symbol_files = {}; }

// Parses the definitions before building anything from them, then makes the pools and reads the
// fixed pictures. The symbol files are dropped first, so that the map symbols are read afresh as
// well.
void load_counters() {
  forget_symbol_files();
  const char* const name = "counter.bin";
  // The length of this file depends on its records, so load_exact cannot be used; the parser
  // checks that it ends exactly after the last group.
  const std::vector<std::uint8_t> bytes = open_file_or_die(name);
  counter_groups_image groups;
  if (parse_counter_file(bytes, groups).fault != counter_fault::none) {
    fatal_crit_args3(fatal_damaged_file, name, 0, 0);
  }
  make_templates(groups);
  make_bridgeheads();
  make_construction_pool();
  read_pictures("nums.map", movement_digit_size, movement_digits);
  read_pictures("boxnums.img", box_number_size, box_number_pictures);

  const std::vector<std::uint8_t> stack = open_file_or_die("stack.img");
  // A file that is too short has its own fatal number, 23; only one that is too long is reported
  // as damaged, which is why load_exact is not used here.
  if (stack.size() < counter_picture_size) fatal_crit(23);
  if (stack.size() != counter_picture_size) fatal_crit_args3(fatal_damaged_file, "stack.img", 0, 0);
  stack_picture = picture_from(stack, 0, counter_picture_size, 22);

  read_pictures("selectr2.img", counter_picture_size, selector2_pictures);
  read_pictures("mark.img", mark_picture_size, mark_pictures);
  read_pictures("flags.img", flag_picture_size, flag_pictures);
  const std::vector<std::uint8_t> selector = load_exact("selector.img", selector_picture_size);
  selector_picture = picture_from(selector, 0, selector_picture_size);
  const std::vector<std::uint8_t> outline = load_exact("hex.map", hex_outline_size);
  hex_outline = picture_from(outline, 0, hex_outline_size);
  const std::vector<std::uint8_t> scounts =
      load_exact("scounts.img", scount_picture_size * 8 * 7);
  for (std::size_t set = 0; set < 8; ++set) {
    for (std::size_t i = 0; i < 7; ++i) {
      // The pictures are stored set by set, seven to a set: set 2, picture 3 is number 17 and
      // starts at byte 476.
      scount_pictures[set][i] = picture_from(scounts, (set * 7 + i) * scount_picture_size,
                                             scount_picture_size);
    }
  }
  // These images come from no file: they are blocks cleared to 0.
  for (std::uint8_t*& image : tur_images) {
    image = static_cast<std::uint8_t*>(alloc_or_die(tur_image_size));
    std::memset(image, 0, tur_image_size);
  }
}

void load_iw_buffer() {
  const std::vector<std::uint8_t> bytes = load_exact("iw_buf.img", iw_buffer_size);
  iw_buffer = picture_from(bytes, 0, iw_buffer_size, 25);
}

// Makes the types of all majors first, then a list of spare airbases for each. The nation table
// must already hold the current status, since it decides who gets the list of major 1.
void load_airbases() {
  const std::vector<std::uint8_t> bytes =
      load_exact("airbase.img", major_count * (4 + counter_picture_size));
  for (int major = 1; major <= major_count; ++major) {
    airbase_types[static_cast<std::size_t>(major - 1)] =
        type_with_picture(bytes, static_cast<std::size_t>(major - 1));
  }
  for (int major = 1; major <= major_count; ++major) {
    unit_node* list = nullptr;
    for (int i = 0; i < airbases_per_major; ++i) {
      unit_node* base = new_record<unit_node>(11);
      base->kind = kind_airbase;
      base->type = airbase_slot;
      base->nationality = static_cast<std::uint8_t>(major);
      base->nation = static_cast<std::uint8_t>(major);
      base->type_rec = airbase_types[static_cast<std::size_t>(major - 1)];
      base->next = list;
      list = base;
    }
    // Only the owner of the list changes: the counters keep nation and nationality 1 and the type
    // of major 1.
    const bool france_fallen = major == 1 && nation_table[1].status == status_conquered;
    unit_node*& owner_list = nation_table[france_fallen ? 40 : static_cast<std::size_t>(major)].airbases;
    owner_list = list;
  }
}

// Maps 1..5 to the first file and 6..9 to the second; any other number leaves symbol_picture
// unchanged. The style is asked at each call, so a changed style takes effect at the next one.
void load_vichy_picture(int n) {
  const bool flat = data_hooks.flat_map_style();
  if (n >= 1 && n <= 5) {
    read_symbol(flat ? "1wvichy.img" : "1gvichy.img", 5, n - 1);
  } else if (n >= 6 && n <= 9) {
    // The flat style's second file has no picture for Vichy 6: 7 takes its place.
    const int wanted = flat && n == 7 ? 6 : n;
    read_symbol(flat ? "2wvichy.img" : "2gvichy.img", 4, wanted - 6);
  }
}

void load_symbol_picture(int n) {
  const bool flat = data_hooks.flat_map_style();
  if (n >= 1 && n <= 4) {
    read_symbol(flat ? "1white.img" : "1green.img", 4, n - 1);
  } else if (n >= 5 && n <= 8) {
    read_symbol(flat ? "2white.img" : "2green.img", 4, n - 5);
  } else if (n >= 9 && n <= 12) {
    // The flat style's third file has a leading picture before symbol 9.
    if (flat) {
      // Symbol 9 is index 1 here and symbol 12 is index 4; in the other style they are 0 and 3.
      read_symbol("3white.img", 5, n - 8);
    } else {
      read_symbol("3green.img", 4, n - 9);
    }
  }
}

// Reads the file anew at each call and overwrites both pointers, so the caller must release
// earlier pictures first.
void load_sw_counters(std::array<std::uint8_t*, 2>& pictures, int n) {
  const std::vector<std::uint8_t> bytes = load_exact("swcounts.img", 4 * counter_picture_size);
  // With n 5 the copies start at byte 900, otherwise at 0.
  const std::size_t first = n == 5 ? 2 : 0;
  for (std::size_t i = 0; i < 2; ++i) {
    pictures[i] = picture_from(bytes, (first + i) * counter_picture_size, counter_picture_size);
  }
}

}  // namespace game

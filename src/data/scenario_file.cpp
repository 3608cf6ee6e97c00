// Reading and writing scenario files: int16 fields, little-endian, each checked as it is read.
#include "data/scenario_file.h"

#include "data/byte_io.h"

namespace game {
namespace {

// Reads the int16 fields in order; the first failure is kept and every later read fails.
struct field_reader {
  // The reader holds the position in the bytes, so the order of the read calls is the file's
  // layout, and a field read out of turn shifts those after it.
  byte_reader in;
  scenario_file_error& error;
  int nation = 0;  // named in the error of every field of the current record

  bool at_end() const { return in.at_end(); }

  // Overwrites the error on each call and returns false, so a caller can end with it. The first
  // failure is the one kept because callers return as soon as a read fails.
  bool fail(int fatal, std::string_view label, int value, int min, int max) {
    error = scenario_file_error{fatal, label, nation, value, min, max};
    return false;
  }

  // One field with its range, as the fatal messages 28 and 29 name it.
  bool read(std::int16_t& out, std::string_view label, int min, int max) {
    // Both bytes must be there before i16 is called. A missing field has no value to report, so
    // the error carries 0.
    if (in.left() < 2) return fail(28, label, 0, min, max);
    const std::int16_t value = in.i16();
    // A refused value does not reach `out`: inf_num 9 against 1..8 gives fatal 29 with value 9,
    // min 1 and max 8.
    if (value < min || value > max) return fail(29, label, value, min, max);
    out = value;
    return true;
  }
};

// Reads `count` pool entries; a slot given twice would replace the first stack.
bool read_pool(field_reader& in, std::span<scenario_pool_entry> entries, int count,
               std::string_view type_label, std::string_view num_label, int max_num) {
  // One bit per slot, type 1 at bit 0 up to type 17 at bit 16.
  std::uint32_t seen = 0;
  for (int i = 0; i < count; ++i) {
    auto& entry = entries[static_cast<std::size_t>(i)];
    if (!in.read(entry.type, type_label, 1, scenario_max_pool_types)) return false;
    if (!in.read(entry.num, num_label, 1, max_num)) return false;
    const std::uint32_t bit = 1u << (entry.type - 1);
    // Types 3, 5, 3 set bits 2 and 4, then the third entry finds bit 2 taken and is refused with
    // value 3.
    if (seen & bit) return in.fail(fatal_scenario_repeated, type_label, entry.type, 1, scenario_max_pool_types);
    seen |= bit;
  }
  return true;
}

// Takes the nation from in.nation, which the caller sets first. The file gives the counts and
// totals of all the pools before the first pool entry, so the counts are kept in rec and drive the
// loops further down.
bool read_nation_record(field_reader& in, scenario_nation_record& rec) {
  // Zeroes the slots past each count, so records read from the same fields compare equal.
  rec = scenario_nation_record{};
  rec.nation = static_cast<std::int16_t>(in.nation);
  if (!in.read(rec.inf_num, "inf_num", 1, 8)) return false;
  if (!in.read(rec.setup_types, "setup unit types", 1, scenario_max_pool_types)) return false;
  if (!in.read(rec.setup_air, "setup total air", 0, 30)) return false;
  if (!in.read(rec.setup_naval, "setup total naval", 0, 90)) return false;

  auto& set0 = rec.builds[0];
  // Set 0 has no turn field in the file, so its arrival turn is assigned and not read.
  set0.arrival_turn = 0;
  if (!in.read(set0.ntypes, "1st build ntypes", 0, scenario_max_pool_types)) return false;
  if (!in.read(set0.air, "1st build air", 0, 70)) return false;
  if (!in.read(set0.naval, "1st build naval", 0, 120)) return false;

  if (!in.read(rec.new_sets, "Number of new sets", 0, scenario_max_new_sets)) return false;
  // new_sets is at most 2 and builds holds three sets, so s stays inside the array.
  for (int s = 1; s <= rec.new_sets; ++s) {
    auto& set = rec.builds[static_cast<std::size_t>(s)];
    if (!in.read(set.arrival_turn, "next build turn", 1, 32)) return false;
    if (!in.read(set.ntypes, "next build ntypes", 0, scenario_max_pool_types)) return false;
    if (!in.read(set.air, "next build air", 0, 30)) return false;
    if (!in.read(set.naval, "next build naval", 0, 90)) return false;
  }

  // The entries begin here: the set-up pool, then set 0, then the later sets. The set-up pool
  // allows 70 of a type, the sets 35.
  if (!read_pool(in, rec.setup_pool, rec.setup_types, "1st build type", "1st build num", 70)) {
    return false;
  }
  // Set 0 shares this loop, so a bad entry in it is reported under the "next build" labels too.
  for (int s = 0; s <= rec.new_sets; ++s) {
    auto& set = rec.builds[static_cast<std::size_t>(s)];
    if (!read_pool(in, set.entries, set.ntypes, "next build type", "next build num", 35)) {
      return false;
    }
  }

  if (!in.read(rec.nation_setup_count, "num nation setup", 0, scenario_max_nation_setup)) {
    return false;
  }
  // Entries share the count's label; the minimum in the error tells them apart, 0 for the count
  // and 1 for an entry.
  for (int i = 0; i < rec.nation_setup_count; ++i) {
    if (!in.read(rec.nation_setup[static_cast<std::size_t>(i)], "num nation setup", 1, 43)) {
      return false;
    }
  }
  return true;
}

// Writes type before num, the order in which read_pool takes them. `count` must not exceed the
// span.
void put_pool(byte_writer& out, std::span<const scenario_pool_entry> entries, int count) {
  for (int i = 0; i < count; ++i) {
    out.i16(entries[static_cast<std::size_t>(i)].type);
    out.i16(entries[static_cast<std::size_t>(i)].num);
  }
}

}  // namespace

bool read_scenario_file(std::span<const std::uint8_t> bytes, scenario_file& out,
                        scenario_file_error& error) {
  field_reader in{byte_reader(bytes), error};
  // Clears everything before the first read; nation_count is not a field of the file and has to
  // start at 0.
  out = scenario_file{};
  if (!in.read(out.turn_number, "scen turn_number", 1, 32)) return false;
  if (!in.read(out.last_turn, "scen last_turn", 1, 32)) return false;

  if (!in.read(out.setup_count, "num_countries_setup", 1, scenario_max_setup_entries)) return false;
  for (int i = 0; i < out.setup_count; ++i) {
    auto& entry = out.setup[static_cast<std::size_t>(i)];
    if (!in.read(entry.nation, "setup nation", 1, scenario_max_nations)) return false;
    if (!in.read(entry.order, "setup order", 1, 22)) return false;
  }

  if (!in.read(out.brp_count, "num_countries w/ BRPs", 1, scenario_max_nations)) return false;
  for (int i = 0; i < out.brp_count; ++i) {
    // The place in the list gives the nation: the third value, at index 2, belongs to nation 3.
    if (!in.read(out.brp_base[static_cast<std::size_t>(i)], "BRPs", 0, 1000)) return false;
  }
  if (!in.read(out.growth_count, "num_countries w/ growth", 1, scenario_max_nations)) return false;
  for (int i = 0; i < out.growth_count; ++i) {
    if (!in.read(out.growth_rate[static_cast<std::size_t>(i)], "growth_rate", 0, 60)) return false;
  }

  if (!in.read(out.war_count, "num_countries at war", 1, scenario_max_war_records)) return false;
  for (int i = 0; i < out.war_count; ++i) {
    auto& war = out.wars[static_cast<std::size_t>(i)];
    if (!in.read(war.nation, "nation at war", 1, scenario_max_nations)) return false;
    if (!in.read(war.enemy_count, "num war enemies", 0, scenario_max_war_enemies)) return false;
    for (int e = 0; e < war.enemy_count; ++e) {
      if (!in.read(war.enemies[static_cast<std::size_t>(e)], "nation enemy", 1,
                   scenario_max_nations)) {
        return false;
      }
    }
  }

  // Nation records run to the end of the file. The number opening each has no range of
  // its own in the format; a number the nation table lacks, or a second record for one
  // nation, means a damaged file.
  std::uint64_t seen = 0;
  while (!in.at_end()) {
    // Back to 0, so an error in the number itself is not reported under the previous record's
    // nation.
    in.nation = 0;
    std::int16_t nation = 0;
    // The full int16 range lets any value through, so this read can fail only with 28, and the
    // test below answers a bad number with 119 instead of 29.
    if (!in.read(nation, "nation number", INT16_MIN, INT16_MAX)) return false;
    if (nation < 1 || nation > scenario_max_nations) {
      return in.fail(119, "nation number", nation, 1, scenario_max_nations);
    }
    // Nation numbers reach 42, too far for a 32-bit shift, so the 1 is widened to 64 bits first.
    const std::uint64_t bit = std::uint64_t{1} << nation;
    if (seen & bit) return in.fail(fatal_scenario_repeated, "nation number", nation, 1, scenario_max_nations);
    seen |= bit;
    // Set before the record is read, because it supplies rec.nation and names the nation in the
    // record's errors.
    in.nation = nation;
    // Repeats are refused above, so at most 42 records get this far and the index stays within the
    // array.
    if (!read_nation_record(in, out.nations[static_cast<std::size_t>(out.nation_count)])) {
      return false;
    }
    ++out.nation_count;
  }
  return true;
}

// A pass of its own over a filled scenario_file, because the reader knows only the general limit
// of 17 types and not the size of each counter group. It stops at the first bad entry in record
// order.
bool check_scenario_types(const scenario_file& file, std::span<const std::int16_t, 8> group_sizes,
                          scenario_file_error& error) {
  for (int r = 0; r < file.nation_count; ++r) {
    const auto& rec = file.nations[static_cast<std::size_t>(r)];
    // Tested again because inf_num - 1 indexes the eight group sizes next.
    if (rec.inf_num < 1 || rec.inf_num > 8) {
      error = scenario_file_error{29, "inf_num", rec.nation, rec.inf_num, 1, 8};
      return false;
    }
    const int size = group_sizes[static_cast<std::size_t>(rec.inf_num - 1)];
    auto check = [&](std::span<const scenario_pool_entry> entries, int count,
                     std::string_view label) {
      for (int i = 0; i < count; ++i) {
        const int type = entries[static_cast<std::size_t>(i)].type;
        // Types are 1-based, so a type equal to the size is the last valid one: with size 12, type
        // 12 passes and 13 fails with max 12.
        if (type > size) {
          error = scenario_file_error{119, label, rec.nation, type, 1, size};
          return false;
        }
      }
      return true;
    };
    if (!check(rec.setup_pool, rec.setup_types, "1st build type")) return false;
    for (int s = 0; s <= rec.new_sets; ++s) {
      const auto& set = rec.builds[static_cast<std::size_t>(s)];
      if (!check(set.entries, set.ntypes, "next build type")) return false;
    }
  }
  return true;
}

// Mirrors the order of read_scenario_file and read_nation_record field for field, so a change to
// one side needs the same change on the other.
std::vector<std::uint8_t> write_scenario_file(const scenario_file& file) {
  byte_writer out;
  out.i16(file.turn_number);
  out.i16(file.last_turn);
  out.i16(file.setup_count);
  for (int i = 0; i < file.setup_count; ++i) {
    out.i16(file.setup[static_cast<std::size_t>(i)].nation);
    out.i16(file.setup[static_cast<std::size_t>(i)].order);
  }
  out.i16(file.brp_count);
  for (int i = 0; i < file.brp_count; ++i) out.i16(file.brp_base[static_cast<std::size_t>(i)]);
  out.i16(file.growth_count);
  for (int i = 0; i < file.growth_count; ++i)
    out.i16(file.growth_rate[static_cast<std::size_t>(i)]);
  out.i16(file.war_count);
  for (int i = 0; i < file.war_count; ++i) {
    const auto& war = file.wars[static_cast<std::size_t>(i)];
    out.i16(war.nation);
    out.i16(war.enemy_count);
    for (int e = 0; e < war.enemy_count; ++e) out.i16(war.enemies[static_cast<std::size_t>(e)]);
  }
  for (int r = 0; r < file.nation_count; ++r) {
    const auto& rec = file.nations[static_cast<std::size_t>(r)];
    out.i16(rec.nation);
    out.i16(rec.inf_num);
    out.i16(rec.setup_types);
    out.i16(rec.setup_air);
    out.i16(rec.setup_naval);
    // Set 0's arrival_turn is left out, since the reader takes no such field and would find the
    // rest of the record shifted.
    out.i16(rec.builds[0].ntypes);
    out.i16(rec.builds[0].air);
    out.i16(rec.builds[0].naval);
    out.i16(rec.new_sets);
    for (int s = 1; s <= rec.new_sets; ++s) {
      const auto& set = rec.builds[static_cast<std::size_t>(s)];
      out.i16(set.arrival_turn);
      out.i16(set.ntypes);
      out.i16(set.air);
      out.i16(set.naval);
    }
    put_pool(out, rec.setup_pool, rec.setup_types);
    for (int s = 0; s <= rec.new_sets; ++s) {
      const auto& set = rec.builds[static_cast<std::size_t>(s)];
      put_pool(out, set.entries, set.ntypes);
    }
    // Written even though the game ignores the list, because the reader expects it before the next
    // nation number.
    out.i16(rec.nation_setup_count);
    for (int i = 0; i < rec.nation_setup_count; ++i) {
      out.i16(rec.nation_setup[static_cast<std::size_t>(i)]);
    }
  }
  // A plain return would copy a member of a local object; std::move hands the buffer over.
  return std::move(out.bytes);
}

}  // namespace game

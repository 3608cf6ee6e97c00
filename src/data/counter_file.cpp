// Reading and writing "counter.bin" field by field, to its exact length.
#include "data/counter_file.h"

#include "data/byte_io.h"

namespace game {

// Converts between the group lists in memory and the bytes of the file. Writer and reader walk the
// same layout (group number, count, then for each record the kind, the placeholder, the fields of
// that kind and the picture), so a change to one needs the same change in the other. The reader
// fills a local copy and hands it over only after the last check.
std::vector<std::uint8_t> write_counter_file(const counter_groups_image& groups) {
  byte_writer out;
  for (int g = 0; g < counter_group_count; ++g) {
    const auto& records = groups[static_cast<std::size_t>(g)];
    out.i16(static_cast<std::int16_t>(g + 1));
    out.i16(static_cast<std::int16_t>(records.size()));
    for (const counter_record_image& record : records) {
      out.u8(record.kind);
      // A record without a definition size is written as its kind byte alone; the reader refuses
      // such a kind.
      if (definition_size(record.kind) == 0) continue;
      out.u32(0);  // picture pointer placeholder
      switch (record.kind) {
        case kind_ground:
        case kind_air:
          out.i16(record.factors);
          out.i16(record.movement);
          out.i16(record.ground_class);
          break;
        case kind_naval:
          // Naval factors take one byte in the file, so only values 0..255 come back unchanged.
          out.u8(static_cast<std::uint8_t>(record.factors));
          out.u8(record.naval_extra);
          break;
        default: break;
      }
      out.write(record.picture);
    }
  }
  // A member of a local is not moved by a plain return, so the move saves copying the buffer.
  return std::move(out.bytes);
}

counter_check parse_counter_file(std::span<const std::uint8_t> bytes,
                                 counter_groups_image& groups) {
  counter_groups_image fresh;
  std::array<bool, counter_group_count> seen{};
  byte_reader in(bytes);
  // The groups may come in any order: eight different numbers within 1..8 mean that none is
  // missing.
  for (int n = 0; n < counter_group_count; ++n) {
    const int group = in.i16();
    const int count = in.i16();
    // Tested before the group number, because the zeros of a short read would otherwise be
    // reported as a bad group 0.
    if (in.short_read) return {counter_fault::short_file, 0, -1};
    if (group < 1 || group > counter_group_count) return {counter_fault::bad_group, group, -1};
    if (seen[static_cast<std::size_t>(group - 1)]) {
      return {counter_fault::duplicate_group, group, -1};
    }
    seen[static_cast<std::size_t>(group - 1)] = true;
    if (count < 1 || count > max_group_types) return {counter_fault::bad_count, group, -1};
    auto& records = fresh[static_cast<std::size_t>(group - 1)];
    records.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      counter_record_image& record = records[static_cast<std::size_t>(i)];
      record.kind = in.u8();
      if (in.short_read) return {counter_fault::short_file, group, i};
      // A kind outside 1..5 has no definition: its template could never be made a counter.
      if (definition_size(record.kind) == 0) return {counter_fault::bad_kind, group, i};
      in.skip(4);  // picture pointer placeholder
      switch (record.kind) {
        case kind_ground:
        case kind_air:
          record.factors = in.i16();
          record.movement = in.i16();
          record.ground_class = in.i16();
          break;
        case kind_naval:
          record.factors = in.u8();
          record.naval_extra = in.u8();
          break;
        default: break;
      }
      in.read(record.picture);
      // One check covers the fields and the picture, since short_read stays set.
      if (in.short_read) return {counter_fault::short_file, group, i};
    }
  }
  if (!in.at_end()) return {counter_fault::trailing_bytes, 0, -1};
  groups = std::move(fresh);
  return {};
}

}  // namespace game

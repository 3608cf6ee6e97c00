// Saved-game header and record images: golden bytes written by hand from the layout.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/save_file.h"

namespace game {
namespace {

// Compares the saved header and the record images with bytes placed by hand, so that a change in
// the layout shows up at once. The expected buffers start as zeros and are filled at fixed
// offsets; put32() writes a 32-bit value there with its low byte first. A test then writes the
// record through a byte_writer, compares the bytes, and reads them back through a byte_reader to
// check the other direction.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(SavedHeader, GoldenBytesAtTheOffsetsOfTheLayout) {
  saved_header h;
  h.initiative_side = 2;
  h.phasing_side = 1;
  h.scenario = 3;
  h.phase = 9;
  h.step = 4;
  h.turn_number = 21;
  h.france_fall_turns = 0x33;
  h.computer_sides = 2;
  h.sw_brp_loss[5] = 0x0102;
  h.sw_purchase_nation = 5;
  h.vichy_state = -1;
  h.srs_left[6] = 5;
  h.last_turn = 28;
  h.extra[0] = 0xEE;
  h.extra[34] = 0xDD;
  h.shown_phase = 0x41;
  h.turn_indicator_frame = 7;
  h.counter_groups[34].count = 0x77;
  h.ready_fleets[0] = 0x66;
  h.map_style = 1;
  h.excluded_extra_source = 2;
  h.computer_sides_again = 2;
  h.minor_recapture_state[42] = 3;
  h.minor_protector[0] = 0x55;
  h.moscow_brps = 0x01020304;
  std::array<char, save_description_size> text{};
  std::memcpy(text.data(), "Fall 44", 7);

  // The buffer starts as zeros, so a field that was not set above must also be written as zeros.
  std::vector<std::uint8_t> golden(save_header_size, 0);
  std::memcpy(golden.data(), "Fall 44", 7);
  put32(golden, 180, 2);        // 1 initiative_side
  put32(golden, 184, 1);        // 2 phasing_side
  put32(golden, 192, 3);        // 4 scenario
  put32(golden, 196, 9);        // 5 phase
  put32(golden, 200, 4);        // 6 step
  put32(golden, 204, 21);       // 7 turn_number
  // Fields follow each other without padding, so a one-byte field can push the 32-bit fields after
  // it to odd offsets.
  golden[210] = 0x33;           // 10 france_fall_turns
  put32(golden, 217, 2);        // 14 computer_sides
  // Entry 5 of a table of 32-bit values lies 5 * 4 = 20 bytes in.
  put32(golden, 237 + 20, 0x0102);  // 19 sw_brp_loss, Italy
  golden[273] = 5;              // 23 sw_purchase_nation
  // A negative value is stored in two's complement, so -1 fills all four bytes with 0xFF.
  put32(golden, 290, 0xFFFFFFFFu);  // 28 vichy_state
  put32(golden, 294 + 24, 5);   // 29 srs_left[6]
  put32(golden, 350, 28);       // 40 last_turn
  golden[366] = 0xEE;           // 44 reserved, first byte
  golden[400] = 0xDD;           // 44 reserved, last byte
  put32(golden, 401, 0x41);     // 45 shown_phase
  golden[410] = 7;              // 48 turn_indicator_frame
  // A group takes 12 bytes with its count at byte 8, so group 34 puts it at 415 + 408 + 8 = 831.
  put32(golden, 415 + 34 * 12 + 8, 0x77);  // 50 counter_groups[34].count
  put32(golden, 839, 0x66);     // 52 ready_fleets[0]
  put32(golden, 879, 1);        // 56 map_style
  golden[918] = 2;              // 71 excluded_extra_source
  put32(golden, 932, 2);        // 76 computer_sides again
  put32(golden, 952 + 42 * 4, 3);   // 81 minor_recapture_state[42]
  put32(golden, 1124, 0x55);    // 82 minor_protector[0]
  put32(golden, 1300, 0x01020304);  // 84 moscow_brps

  byte_writer out;
  write_saved_header(out, text, h);
  // The size is settled first, because the loop below indexes the output by the header size.
  ASSERT_EQ(out.bytes.size(), save_header_size);
  for (std::size_t i = 0; i < save_header_size; ++i) {
    ASSERT_EQ(out.bytes[i], golden[i]) << "offset " << i;
  }

  byte_reader in(golden);
  saved_header back;
  std::array<char, save_description_size> text_back{};
  read_saved_header(in, text_back, back);
  EXPECT_FALSE(in.short_read);
  // Reading must use up exactly the header, since in a saved game the next record begins right
  // behind it.
  EXPECT_TRUE(in.at_end());
  EXPECT_STREQ(text_back.data(), "Fall 44");
  // Writing the header that was read covers its fields in one comparison: one the reader dropped
  // would come out with its default value.
  byte_writer again;
  write_saved_header(again, text_back, back);
  EXPECT_EQ(again.bytes, golden);
}

TEST(SavedHeader, DescriptionIsTerminatedAndCutAt179) {
  std::vector<std::uint8_t> bytes(save_header_size, 0);
  std::memset(bytes.data(), 'x', save_description_size);  // no terminator in the file
  byte_reader in(bytes);
  saved_header h;
  std::array<char, save_description_size> text{};
  read_saved_header(in, text, h);
  // The reader puts a terminator in the last of the 180 bytes. Without it strlen() would run past
  // the array.
  EXPECT_EQ(std::strlen(text.data()), save_description_size - 1);
}

TEST(SavedHeader, ExtraFieldZeroMeansAFreshGame) {
  const save_extra fresh = decode_save_extra({});
  EXPECT_EQ(fresh.siberian_transfer, 0);
  // The field stores the loss of the fortress and not its presence, so a zero from a fresh game
  // means that it still stands.
  EXPECT_EQ(fresh.sevastopol_fortress_lost, 0);
  EXPECT_EQ(fresh.show_die_rolls, 0);
  save_extra e;
  for (std::size_t m = 0; m < e.granted_high.size(); ++m) {
    // Each entry gets a different 24-bit value, so entries that were swapped or shifted would not
    // compare equal.
    e.granted_high[m] = 0xABCDEFu - static_cast<std::uint32_t>(m);
  }
  e.siberian_transfer = 1;
  e.siberian_builds = 7;
  e.sevastopol_fortress_lost = 1;
  e.garrison_penalty_turn = 17;
  e.garrison_penalty_given = 1;
  e.show_die_rolls = 1;
  const auto bytes = encode_save_extra(e);
  // An entry takes three bytes with the low one first: 0xABCDEF is stored as EF, CD, AB.
  EXPECT_EQ(bytes[0], 0xEF);  // France's granted bits 8-15 first
  EXPECT_EQ(bytes[2], 0xAB);
  const save_extra back = decode_save_extra(bytes);
  EXPECT_EQ(back.granted_high, e.granted_high);
  EXPECT_EQ(back.siberian_builds, 7);
  EXPECT_EQ(back.garrison_penalty_turn, 17);
  EXPECT_EQ(back.show_die_rolls, 1);
  // The last two of the 35 bytes stay zero even with the fields above set.
  EXPECT_EQ(bytes[33], 0);
  EXPECT_EQ(bytes[34], 0);
}

TEST(RecordImages, UnitNationAndPendingBuildGoldenBytes) {
  unit_node u;
  u.kind = 1;
  u.type = 4;
  u.nationality = 5;
  u.nation = 6;
  // The unit points to itself so that the address is not zero; written out, it would break the
  // golden bytes.
  u.next = &u;  // pointers are never written
  u.displaced_enemy = 1;
  u.supply_left = 2;
  u.col = 20;
  u.row = 11;
  u.used = 111;
  u.allied_goal = -2;
  u.axis_goal = 5;
  u.moved = 63;
  u.mission = 244;
  u.selected = 1;
  u.action_state = 3;
  u.mark = 4;
  u.supply = 9;
  u.supply_port_col = 18;
  u.supply_port_row = 34;
  // The image is 42 bytes long. The goals, moved and mission take two bytes each, so -2 becomes FE
  // FF and 244 becomes F4 00.
  const std::vector<std::uint8_t> unit_golden = {
      1, 4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 20, 11, 111, 0xFE, 0xFF, 5, 0,
      63, 0, 244, 0, 1, 3, 4, 9, 18, 34, 0, 0, 0, 0, 0, 0, 0, 0};
  byte_writer out;
  write_unit_image(out, u);
  EXPECT_EQ(out.bytes, unit_golden);
  byte_reader in(unit_golden);
  const unit_node back = read_unit_image(in);
  EXPECT_EQ(back.next, nullptr);
  EXPECT_EQ(back.allied_goal, -2);
  EXPECT_EQ(back.mission, 244);
  EXPECT_EQ(back.supply_port_row, 34);

  nation_record n;
  // The slot is filled on purpose, yet bytes 0 to 75 of the golden image stay zero, and after
  // reading the slot is null.
  n.slots[0] = &u;
  n.brp_total = 0x0102;
  n.brp_base = 150;
  n.spending_limit = 75;
  n.spent = 0x0A0B0C0D;
  n.pending_grant = 3;
  n.growth_rate = 20;
  n.new_sets = 2;
  n.conqueror = 5;
  n.naval_left = 90;
  n.relations[42] = 0x11;
  n.setup_order = 2;
  n.status = 4;
  n.controller = 5;
  n.held_from_start = 1;
  n.front_options = {1, 2, 3};
  std::vector<std::uint8_t> nation_golden(nation_image_size, 0);
  nation_golden[76] = 0x02;
  nation_golden[77] = 0x01;
  nation_golden[78] = 150;
  nation_golden[80] = 75;
  put32(nation_golden, 82, 0x0A0B0C0D);
  nation_golden[86] = 3;
  nation_golden[90] = 20;
  nation_golden[91] = 2;
  nation_golden[93] = 5;
  nation_golden[97] = 90;
  // Relations take one byte per nation from offset 98, so nation 42 ends the table at 140 and
  // setup_order follows at 141.
  nation_golden[98 + 42] = 0x11;
  nation_golden[141] = 2;
  nation_golden[142] = 4;
  nation_golden[143] = 5;
  nation_golden[144] = 1;
  nation_golden[145] = 1;
  nation_golden[146] = 2;
  nation_golden[147] = 3;
  byte_writer nout;
  write_nation_image(nout, n);
  EXPECT_EQ(nout.bytes, nation_golden);
  byte_reader nin(nation_golden);
  const nation_record nback = read_nation_image(nin);
  EXPECT_EQ(nback.slots[0], nullptr);
  EXPECT_EQ(nback.spent, 0x0A0B0C0D);
  EXPECT_EQ(nback.front_options[2], 3);
  EXPECT_TRUE(nin.at_end());

  pending_build b;
  b.col = 12;
  b.row = 10;
  b.turn = 0x1F;
  b.next = &b;
  // The last field holds the place of the build's marker in its hex (here the third).
  const std::vector<std::uint8_t> pending_golden = {12, 0, 0, 0, 10, 0, 0, 0, 0, 0,
                                                    0,  0, 0x1F, 0, 0, 0, 3, 0, 0, 0};
  byte_writer pout;
  // The marker pointer cannot be saved, so the caller passes its place in the stack, counted from
  // 1.
  write_pending_image(pout, b, 3);
  EXPECT_EQ(pout.bytes, pending_golden);
  byte_reader pin(pout.bytes);
  std::uint32_t place = 0;
  const pending_build pback = read_pending_image(pin, place);
  EXPECT_EQ(pback.turn, 0x1F);
  EXPECT_EQ(place, 3u);
  // Reading hands back the place and leaves the pointer null; whoever loads the map must find the
  // marker from that place.
  EXPECT_EQ(pback.marker, nullptr);
}

}  // namespace
}  // namespace game

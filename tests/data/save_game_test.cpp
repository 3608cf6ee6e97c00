// Saved games: a save-load-save round trip, stacks kept in order, damaged files refused
// without any change to the game, and the save dialog's choice of file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/counter_file.h"
#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/hex_map.h"
#include "data/line_files.h"
#include "data/save_file.h"
#include "data/save_game.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "game_files_fixture.h"
#include "platform/files.h"
#include "platform/headless.h"

namespace game {
namespace {


using testing_support::game_files_test;

// Builds a game in mid-play, saves it, and checks that loading gives back the same game and that a
// refused file or a failed save leaves everything as it was. The main yardstick is
// write_saved_game(): two games count as equal when their bytes are equal. Damage is made by
// changing bytes of a good save at computed offsets, and the dialogs are replaced by hooks that
// answer at once. Messages to the player collect in this shared list, of which the tests look at
// the last entry.
std::vector<std::string>& shown = testing_support::shown_messages();

// Each test starts from the game that make_game() builds. The offsets and counts further down
// depend on it, so a change to the position can move them.
class saved_games : public game_files_test {
 protected:
  void SetUp() override {
    game_files_test::SetUp();
    // One pact line at column 25, which load_game() is later expected to read back from the file.
    const line_entry pact[] = {{25, 12, 0x03}};
    data.write("nsppline.bin", write_line_file(pact));
    make_game();
  }

  static void land(int col, int row, int owner, int controller) {
    hex_record& hex = hex_map[col][row];
    hex.label_letter = static_cast<std::uint8_t>(row + 1);
    // Uses integer division: column 20, row 12 gives 20 - 6 + 16 = 30.
    hex.label_number = static_cast<std::uint8_t>(col - row / 2 + 16);
    hex.terrain = 0x3Fu | (1u << 24);
    set_hex_landform(hex, landform_clear);
    set_hex_owner(hex, owner);
    set_hex_controller(hex, controller);
  }

  // Puts the counter on top of the hex, so the last one pushed is the first in the list.
  static void push(int col, int row, unit_node* u) {
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
  }

  // Unlinks the first counter and moves the list head on, which is why the list comes by
  // reference. The list must not be empty. Clearing next keeps the counter from dragging the rest
  // of its pool along.
  static unit_node* take(unit_node*& list) {
    unit_node* u = list;
    list = u->next;
    u->next = nullptr;
    return u;
  }

  // A game in the middle of play, with every kind of counter and list.
  void make_game() {
    for (int col = 10; col <= 30; ++col) {
      // Columns 10 to 19 go to nation 2 and columns 20 to 30 to nation 5.
      for (int row = 11; row <= 16; ++row) land(col, row, col < 20 ? 2 : 5, col < 20 ? 2 : 5);
    }
    scenario = 4;
    phase = 9;
    step = 2;
    turn_number = 13;
    last_turn = 28;
    phasing_side = 2;
    initiative_side = 1;
    computer_sides = 2;
    scroll_x = 12;
    scroll_y = 9;
    selected_col = 255;
    selected_row = 255;
    calendar_turn = 13;
    tur_nation = 4;
    turn_indicator_frame = 3;
    vichy_state = 2;
    srs_left = {0, 5, 7, 10, 6, 9, 5};
    minor_protector[15] = 2;
    siberian_transfer = 1;
    sevastopol_fortress = 0;
    garrison_penalty_turn = 12;
    show_die_rolls = 1;
    save_reserved.r65 = 77;
    for (int n = 0; n < nation_count; ++n) {
      nation_record& nation = nation_table[static_cast<std::size_t>(n)];
      // The totals differ from nation to nation, so records read in the wrong order or at a
      // shifted offset would not save back the same.
      nation.brp_total = static_cast<std::int16_t>(100 + n);
      nation.brp_base = static_cast<std::int16_t>(n);
      nation.setup_order = static_cast<std::uint8_t>(n % 9);
      nation.front_options = {2, 1, 3};
      // Each nation has a relation with the next number, and nation 42 wraps round to 0.
      nation.relations[static_cast<std::size_t>((n + 1) % nation_count)] = 0x11;
    }
    nation_table[1].status = status_normal;
    nation_table[16].status = status_minor_ally;
    nation_table[16].controller = 5;
    // The bits above the low byte 0x34 go into the extra field of the header, so both parts must
    // be joined again on loading.
    pool_additions[5][0].granted = 0x1234;  // more than a byte of grants
    pool_additions[5][1].arrival_turn = 16;
    pool_additions[2][2].air = 30;
    nation_table[5].slots[0] = make_stack(5, 5, 0, 4);
    nation_table[5].slots[4] = make_stack(5, 5, 4, 6);
    nation_table[16].slots[1] = make_stack(16, 8, 1, 2);
    pool_additions[5][1].slots[1] = make_stack(5, 5, 1, 3);
    // Comes before the stacks are laid out, because one of them takes an airbase from nation 2's
    // list.
    load_airbases();

    // A stack whose order must survive: armour on top of infantry and a replacement.
    push(20, 12, make_stack(5, 5, 2, 1));
    push(20, 12, make_stack(5, 5, 0, 1));
    push(20, 12, make_stack(5, 5, 1, 1));
    hex_map[20][12].units->moved = 3;
    hex_map[20][12].units->allied_goal = 7;
    push(21, 12, make_stack(16, 8, 0, 1));
    // Nationality and nation now differ, so a file that kept one for both would be caught.
    hex_map[21][12].units->nation = 5;
    push(11, 11, make_stack(2, 2, 3, 1));
    push(11, 11, make_stack(2, 2, 4, 1));
    // From the top, the hex now holds the airbase, type 4 and type 3; the marker and one more
    // counter follow at the end of this method.
    push(11, 11, take(nation_table[2].airbases));
    // Spare counters out of their pools keep the state they had in play.
    hex_map[11][11].units->supply = 1;
    hex_map[11][11].units->col = 12;
    hex_map[11][11].units->row = 7;
    push(22, 13, take(bridgehead_pools[1]));
    hex_map[22][13].units->used = 1;
    hex_map[22][13].units->nation = 2;  // placed for Britain
    push(23, 13, take(bridgehead_pools[1]));
    hex_map[23][13].units->nation = 3;  // and one for the United States
    push(12, 13, take(bridgehead_pools[0]));
    // The lone counter on the first hex of the map. The damage tests change its bytes, so it must
    // stay the first one there.
    push(0, 0, make_stack(0, 4, 0, 1));  // a neutral garrison (group 4)
    // A fleet under construction with its marker at stage 2.
    pending_build* build = pending_build_free;
    // The record comes off the free list before its next pointer is reused, or the rest of that
    // list would be lost.
    pending_build_free = build->next;
    build->col = 11;
    build->row = 11;
    build->turn = 17;
    build->unit = make_stack(2, 2, 3, 1);
    build->next = nullptr;
    pending_builds = build;
    unit_node* marker = take(construction_pool);
    // The marker's stage lies in its type record, so entry 2 of the construction types makes it a
    // stage 2 marker.
    marker->type_rec = construction_types[2];
    push(11, 11, marker);
    push(11, 11, make_stack(2, 2, 0, 1));  // the marker is second in its stack
    // The save stores this pointer as the marker's place in the stack, which is 2 after the push
    // above.
    build->marker = marker;
  }
};

TEST_F(saved_games, SaveLoadSaveIsByteIdenticalAndKeepsStacksInOrder) {
  const std::vector<std::uint8_t> first = write_saved_game("Campaign, Allies ahead");
  ASSERT_EQ(read_saved_game(first), save_fault::none);
  // Equal bytes show that nothing was lost between the two saves. What both would leave out alike
  // cannot show here, so the checks below look at the loaded game itself.
  EXPECT_EQ(write_saved_game("Campaign, Allies ahead"), first);

  const unit_node* top = hex_map[20][12].units;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->type, 1);  // armour first, as it stood
  EXPECT_EQ(top->moved, 3);
  EXPECT_EQ(top->allied_goal, 7);
  EXPECT_NE(top->entered, nullptr);
  EXPECT_EQ(top->next->type, 0);
  EXPECT_EQ(top->next->next->type, 2);
  EXPECT_EQ(top->next->next->entered, nullptr);  // a replacement keeps no record
  // The templates are indexed by group minus one, so group 5 is at index 4, and the garrison of
  // group 4 below is at index 3.
  EXPECT_EQ(top->type_rec, counter_templates[4][1].type_rec);
  const unit_node* marker = hex_map[11][11].units->next;
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->kind, kind_construction);
  EXPECT_EQ(marker->type_rec->stage, 2);
  EXPECT_EQ(hex_map[0][0].units->type_rec, counter_templates[3][0].type_rec);
  EXPECT_EQ(pool_additions[5][0].granted, 0x1234);
  EXPECT_EQ(sevastopol_fortress, 0);
  EXPECT_EQ(siberian_transfer, 1);
  EXPECT_EQ(show_die_rolls, 1);
  EXPECT_EQ(srs_left[2], 7);
  ASSERT_NE(pending_builds, nullptr);
  EXPECT_EQ(pending_builds->turn, 17);
  EXPECT_EQ(pending_builds->unit->kind, kind_naval);
  // Compares addresses: the build must point to the very counter on the map and not to a copy.
  EXPECT_EQ(pending_builds->marker, marker);  // the build still knows its own marker
  int spare_markers = 0;
  for (const unit_node* u = construction_pool; u; u = u->next) ++spare_markers;
  // One marker is on the map, and loading must leave the others in the pool without creating or
  // losing any.
  EXPECT_EQ(spare_markers, construction_marker_count - 1);
}

// Offsets inside a saved game of this test's layout.
constexpr std::size_t pending_count_at = save_header_size;
// The 4 bytes are the count of pending builds. One build image follows, and then the image of the
// unit being built.
constexpr std::size_t first_pending_unit_at = pending_count_at + 4 + pending_image_size;
constexpr std::size_t nations_at = first_pending_unit_at + unit_image_size;
// Size of one nation in the file. Nations 1 to 6 carry 15 bytes more, and 17 blocks of 16 bytes
// follow. Slots are saved as counts and not as counters, so the size is the same whether they are
// full or empty.
constexpr std::size_t nation_block(int n) {
  return nation_image_size + (n >= 1 && n <= 6 ? 15 : 0) + 17 * 16;
}
// Adds up the blocks before nation n, since they are not all of one size and n cannot simply be
// multiplied.
std::size_t nation_at(int n) {
  std::size_t at = nations_at;
  for (int i = 0; i < n; ++i) at += nation_block(i);
  return at;
}
// The map starts where the block after the last nation would.
std::size_t map_at() { return nation_at(nation_count); }

// Overwrites four bytes in place, low byte first. It takes a signed value so that the table can
// hold -1, and shifts it as unsigned.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

TEST_F(saved_games, DamagedFilesAreRefusedWithoutChangingTheGame) {
  const std::vector<std::uint8_t> good = write_saved_game("good");
  // Germany's slot 0 count, and the first hex (0,0) with its neutral garrison.
  const std::size_t germany_slot0 = nation_at(5) + nation_image_size + 15;
  const std::size_t hex00_count = map_at() + 22;
  // The count takes four bytes, and the first counter's kind byte comes right after it.
  const std::size_t hex00_unit = hex00_count + 4;
  // The marker at (11,11) is the top of its stack: find its kind byte.
  std::size_t marker_at = 0;
  for (std::size_t i = map_at(); i + 1 < good.size(); ++i) {
    // A unit image is 42 bytes long and a marker's stage comes right behind it. Testing the stage
    // as well makes it less likely that an unrelated byte of the same value is taken for the
    // marker.
    if (good[i] == kind_construction && good[i + 42] == 2) {
      marker_at = i;
      break;
    }
  }
  ASSERT_NE(marker_at, 0u);

  struct damaged {
    const char* what;
    std::size_t at;  // 0: cut the file there instead (when size_cut is set)
    std::int32_t value;
    // True replaces four bytes with the value, false a single byte.
    bool word;
    save_fault fault;
  };
  // Each row breaks one rule of the format. Offsets below the header size are those of the header
  // layout, such as 192 for the scenario. The huge hex count is expected to end as a short file,
  // because the data runs out long before that many counters are read.
  const damaged cases[] = {
      {"scenario 5", 192, 5, true, save_fault::bad_header},
      {"phase 50", 196, 50, true, save_fault::bad_header},
      {"step 3 of the redeployment, not a step of the table", 200, 3, true, save_fault::bad_header},
      {"the nested phase's outer step 25", 888, 25, true, save_fault::bad_header},
      {"turn 33", 204, 33, true, save_fault::bad_header},
      {"phasing side 3", 184, 3, true, save_fault::bad_header},
      {"computer sides 4", 217, 4, true, save_fault::bad_header},
      {"scroll past the map picture", 871, 268, true, save_fault::bad_header},
      {"24 units under construction", pending_count_at, 24, true, save_fault::bad_count},
      {"negative pending count", pending_count_at, -1, true, save_fault::bad_count},
      {"pending build off the map", pending_count_at + 4, 51, true, save_fault::bad_map},
      {"pending unit of kind 9", first_pending_unit_at, 9, false, save_fault::bad_type},
      {"pending unit of type 5", first_pending_unit_at + 1, 5, false, save_fault::bad_type},
      {"a build's marker that is another counter", pending_count_at + 4 + 16, 1, true, save_fault::bad_pool},
      {"a build's marker below its stack", pending_count_at + 4 + 16, 3, true, save_fault::bad_pool},
      {"nation status 6", nation_at(3) + 142, 6, false, save_fault::bad_header},
      {"controller 43", nation_at(3) + 143, 43, false, save_fault::bad_nation},
      {"slot count 256", germany_slot0, 256, true, save_fault::bad_count},
      {"slot count of a minor's addition", nation_at(16) + nation_image_size + 4, 1, true,
       save_fault::bad_count},
      {"hex owner 43", map_at() + 10, 43, false, save_fault::bad_map},
      {"start controller 43", map_at() + 18, 43, false, save_fault::bad_map},
      {"hex count huge", hex00_count, 0x7FFFFFFF, true, save_fault::short_file},
      {"counter type 5 of group 4", hex00_unit + 1, 5, false, save_fault::bad_type},
      {"counter kind 0", hex00_unit, 0, false, save_fault::bad_type},
      {"nationality 43", hex00_unit + 2, 43, false, save_fault::bad_nation},
      {"an airbase of Spain", hex00_unit, kind_airbase, false, save_fault::bad_pool},
      {"stage 4", marker_at + 42, 4, false, save_fault::bad_stage},
  };
  for (const damaged& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts again from the good bytes, so a case never carries the damage of the one before.
    std::vector<std::uint8_t> bytes = good;
    if (c.word) {
      put32(bytes, c.at, c.value);
    } else {
      bytes[c.at] = static_cast<std::uint8_t>(c.value);
    }
    // This case needs two changes: the table turns the kind into an airbase, and byte 2 of the
    // unit image, the nationality, becomes 17 here.
    if (std::string(c.what) == "an airbase of Spain") bytes[hex00_unit + 2] = 17;
    EXPECT_EQ(read_saved_game(bytes), c.fault);
    // Saving again must give the good bytes, so a file has to be found faulty before any of it
    // reaches the game.
    EXPECT_EQ(write_saved_game("good"), good);
  }
  // The cuts fall before the first byte, inside the header, halfway through the pending count, and
  // one byte before the end.
  for (std::size_t size : {std::size_t{0}, std::size_t{100}, save_header_size + 2, good.size() - 1}) {
    SCOPED_TRACE(testing::Message() << "cut at " << size);
    const std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(read_saved_game(bytes), save_fault::short_file);
    EXPECT_EQ(write_saved_game("good"), good);
  }
  std::vector<std::uint8_t> longer = good;
  // A single byte too many is refused as well; the file must end where the data ends.
  longer.push_back(0);
  EXPECT_EQ(read_saved_game(longer), save_fault::trailing_bytes);
  EXPECT_EQ(write_saved_game("good"), good);

  // All five Allied bridgeheads on the map, and the garrison at (0,0) made a sixth.
  while (bridgehead_pools[0]) push(12, 14, take(bridgehead_pools[0]));
  std::vector<std::uint8_t> six = write_saved_game("good");
  // The full set loads without complaint, so the refusal below is due to the sixth bridgehead and
  // not to the five.
  ASSERT_EQ(read_saved_game(six), save_fault::none);
  const std::vector<std::uint8_t> five = write_saved_game("good");
  // The offset still holds, because the bridgeheads were added to hexes later in the file.
  // Changing the kind keeps the file's length, so the pool of five is what runs out.
  six[hex00_unit] = kind_bridgehead;
  EXPECT_EQ(read_saved_game(six), save_fault::bad_pool);
  EXPECT_EQ(write_saved_game("good"), five);
}

TEST_F(saved_games, LoadGameRefusesMissingAndDamagedFilesAndKeepsTheGame) {
  const std::vector<std::uint8_t> good = write_saved_game("kept");
  EXPECT_FALSE(load_game("ivsave07.ivg"));
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "Could not open the saved game 'ivsave07.ivg'");
  std::vector<std::uint8_t> damaged = good;
  // Cutting ten bytes off the end makes the file too short, and the player is told of damage, not
  // of a missing file.
  damaged.resize(damaged.size() - 10);
  platform::file_handle* file = platform::file_open_write("ivsave08.ivg");
  ASSERT_NE(file, nullptr);
  platform::file_write(file, damaged.data(), damaged.size());
  ASSERT_TRUE(platform::file_close(file));
  EXPECT_FALSE(load_game("ivsave08.ivg"));
  EXPECT_EQ(shown.back(), "The saved game 'ivsave08.ivg' is damaged and was not loaded");
  // Neither failed load may leave a trace in the game.
  EXPECT_EQ(write_saved_game("kept"), good);

  file = platform::file_open_write("ivsave09.ivg");
  platform::file_write(file, good.data(), good.size());
  ASSERT_TRUE(platform::file_close(file));
  // Cleared first, so that the 25 checked below can come only from reading the pact file again.
  nsppline_table = {};
  EXPECT_TRUE(load_game("ivsave09.ivg"));
  EXPECT_STREQ(save_file_name.data(), "ivsave09.ivg");
  EXPECT_EQ(skip_save_prompt, 1);
  EXPECT_EQ(nsppline_table[0].col, 25);  // the pact line is read again after a load
  // The file's description is offered by the next save, and that save writes the file again.
  EXPECT_STREQ(save_description.data(), "kept");
  EXPECT_EQ(write_saved_game(save_description.data()), good);
}

TEST_F(saved_games, NewSavesTakeTheFirstFreeSlotAndTheListNamesEachFile) {
  file_hooks.edit_text = [](const char*, std::string& text, int) {
    text = "first save";
    return true;
  };
  // Answers 0, the first entry of the list, which is the one for a new file.
  file_hooks.choose_from_list = [](const char*, std::span<const std::string>) { return 0; };
  ASSERT_TRUE(save_game());  // no saved games: no dialog, slot 00
  EXPECT_TRUE(platform::file_exists("ivsave00.ivg", platform::file_area::user));
  EXPECT_EQ(shown.back(), "Game saved to file 'ivsave00.ivg'");

  // Slots 00 and 02 taken: the next new save goes to 01.
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(platform::file_load("ivsave00.ivg", bytes, platform::file_area::user));
  platform::file_handle* file = platform::file_open_write("ivsave02.ivg");
  platform::file_write(file, bytes.data(), bytes.size());
  ASSERT_TRUE(platform::file_close(file));
  // Without this the game would still count slot 00 as its own file. Clearing both the flag and
  // the name sends the next save through the choice of file again.
  save_file_set = 0;
  save_file_name = {};
  // Slots 00 and 02 exist by now, so the first free one is 01 and not the one after the highest.
  ASSERT_TRUE(save_game());
  EXPECT_TRUE(platform::file_exists("ivsave01.ivg", platform::file_area::user));

  file = platform::file_open_write("ivsavexy.ivg");  // not a name the game gives a save
  platform::file_write(file, bytes.data(), bytes.size());
  ASSERT_TRUE(platform::file_close(file));
  const save_file_list list = find_save_files();
  // One entry for a new file and three for slots 00, 01 and 02; the name 'ivsavexy.ivg' is passed
  // over.
  ASSERT_EQ(list.names.size(), 4u);
  EXPECT_EQ(list.texts[0], "New Save Game File");
  EXPECT_EQ(list.names[1], "ivsave00.ivg");
  // The entry is made up from the file itself: its scenario and turn as make_game() set them, then
  // the description typed in.
  EXPECT_EQ(list.texts[1], "ivsave00.ivg: Campaign, Sum42 - first save");
}

// A save that fails keeps the old file, and the game's file name, its description and
// whether it has a file of its own stay as they were.
TEST_F(saved_games, ASaveThatCannotBeWrittenKeepsTheOldFileAndSaysSo) {
  // Static, so that the hook below can read it without a capture while the loop changes it for
  // each case.
  static bool overwrite = true;
  file_hooks.ask_yes_no = [](const char* q) {
    // Other questions are answered with yes, so a save goes ahead until the failure under test
    // stops it.
    return std::string(q).starts_with("Do you want to overwrite") ? overwrite : true;
  };
  file_hooks.edit_text = [](const char*, std::string& text, int) {
    text = "a new description";
    return true;
  };
  file_hooks.choose_from_list = [](const char*, std::span<const std::string>) { return 0; };
  // This is no valid save, which does not matter here: the bytes serve to show that the old file
  // is untouched.
  std::vector<std::uint8_t> old_bytes(500, 0xAB);
  platform::file_handle* file = platform::file_open_write("ivsave05.ivg");
  platform::file_write(file, old_bytes.data(), old_bytes.size());
  ASSERT_TRUE(platform::file_close(file));

  struct failure {
    const char* what;
    const char* current;  // the game's file
    bool overwrite;       // the answer to the overwrite question
    std::int64_t write_limit;
    std::int64_t free_space;
    const char* message;
  };
  // A limit of 1000 bytes is less than the header alone, so writing stops partway. In the third
  // row the overwrite is declined, so the failure hits a new file instead. The last row has too
  // little space for a save to be tried and gets its own message.
  const failure cases[] = {
      {"a name the platform refuses", "bad/name.ivg", true, -1, -2, "Game not saved"},
      {"the disk fills up over the old file", "ivsave05.ivg", true, 1000, -2, "Game not saved"},
      {"the disk fills up in a new file", "ivsave05.ivg", false, 1000, -2, "Game not saved"},
      {"no room at all", "ivsave05.ivg", true, -1, 50000, "Out of disk space.  Could not save game."},
  };
  for (const failure& c : cases) {
    SCOPED_TRACE(c.what);
    overwrite = c.overwrite;
    save_file_name = {};
    std::strcpy(save_file_name.data(), c.current);
    // The save must leave this at 0; a failed attempt may not make the file the game's own.
    save_file_set = 0;
    save_description = {};
    std::strcpy(save_description.data(), "before");
    platform::headless_set_write_limit(c.write_limit);
    platform::headless_set_free_space(c.free_space);
    EXPECT_FALSE(save_game());
    // The limits belong to the platform and not to the test, so they are lifted before the files
    // are examined and before the next case.
    platform::headless_set_write_limit(-1);
    platform::headless_set_free_space(-2);
    EXPECT_EQ(shown.back(), c.message);
    std::vector<std::uint8_t> kept;
    ASSERT_TRUE(platform::file_load("ivsave05.ivg", kept, platform::file_area::user));
    EXPECT_EQ(kept, old_bytes);
    // Slot 00 is where the declined overwrite would have gone, and a half-written file must not
    // remain there.
    EXPECT_FALSE(platform::file_exists("ivsave00.ivg", platform::file_area::user));
    EXPECT_STREQ(save_file_name.data(), c.current);
    EXPECT_EQ(save_file_set, 0);
    EXPECT_STREQ(save_description.data(), "before");
  }
}

TEST_F(saved_games, TheDescriptionKeptFromTheLastSaveIsOfferedElseTheTargetsOwn) {
  static std::string offered;
  file_hooks.ask_yes_no = [](const char*) { return true; };  // overwrite the current file
  file_hooks.edit_text = [](const char*, std::string& text, int) {
    // Records the text that the dialog starts with and leaves it unchanged, so the save goes on
    // with what was offered.
    offered = text;
    return true;
  };
  const std::vector<std::uint8_t> old_save = write_saved_game("the old text");
  platform::file_handle* file = platform::file_open_write("ivsave03.ivg");
  platform::file_write(file, old_save.data(), old_save.size());
  ASSERT_TRUE(platform::file_close(file));
  std::strcpy(save_file_name.data(), "ivsave03.ivg");
  std::strcpy(save_description.data(), "kept from the last save");
  ASSERT_TRUE(save_game());
  EXPECT_EQ(offered, "kept from the last save");
  // The save above replaced the file and its description, so the old bytes are put back for the
  // second half.
  file = platform::file_open_write("ivsave03.ivg");  // back to the old file
  platform::file_write(file, old_save.data(), old_save.size());
  ASSERT_TRUE(platform::file_close(file));
  // With no description kept in memory, the one stored in the target file is offered instead.
  save_description = {};
  ASSERT_TRUE(save_game());
  EXPECT_EQ(offered, "the old text");
}

}  // namespace
}  // namespace game

// Counter definitions, spare pools, pictures and the teardown, from small files made here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/counter_file.h"
#include "data/counters.h"
#include "data/hex_map.h"
#include "data/memory.h"
#include "data/plans.h"
#include "data_fixture.h"

namespace game {
namespace {

using testing_support::data_test;
using testing_support::scratch_data_dir;

// Bytes whose value tells the file (seed) and the offset.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  // Since 7 is odd, two offsets in a file share a value exactly when they differ by a multiple of
  // 256.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

struct fixed_file {
  const char* name;
  std::size_t size;
  std::uint8_t seed;
};
// Tests recompute expected bytes from the size and seed listed here, so a changed row must be
// changed there too. Different seeds give two files different bytes at the same offset.
const fixed_file fixed_files[] = {
    {"brhead.img", 908, 1},   {"smbrhead.img", 56, 2},  {"bfleet.img", 1800, 3},
    {"nums.map", 49, 4},      {"boxnums.img", 3330, 5}, {"stack.img", 450, 6},
    {"selectr2.img", 1800, 7}, {"mark.img", 90, 8},     {"flags.img", 6720, 9},
    {"selector.img", 648, 10}, {"hex.map", 441, 11},    {"scounts.img", 1568, 12},
    {"iw_buf.img", 23968, 13}, {"airbase.img", 2724, 14}, {"swcounts.img", 1800, 15},
    {"1wvichy.img", 8960, 16}, {"1gvichy.img", 8960, 17}, {"2wvichy.img", 7168, 18},
    {"2gvichy.img", 7168, 19}, {"1white.img", 7168, 20}, {"1green.img", 7168, 21},
    {"2white.img", 7168, 22},  {"2green.img", 7168, 23}, {"3white.img", 8960, 24},
    {"3green.img", 7168, 25},
};

counter_groups_image fixture_groups() {
  counter_groups_image groups;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // Group index g gets g + 1 records, from one in the first group to eight in the last, so a
    // mixed-up group also shows as a wrong count.
    for (int i = 0; i <= static_cast<int>(g); ++i) {
      counter_record_image r;
      r.kind = i % 3 == 2 ? kind_naval : (i % 3 == 1 ? kind_air : kind_ground);
      // The index stays below 10, so the value names both group and record: group 2, record 1
      // gives 21. The largest naval value is 75, which fits the single byte that kind has in the
      // file.
      r.factors = static_cast<std::int16_t>(10 * g + i);
      r.movement = 3;
      r.ground_class = r.kind == kind_ground ? class_infantry : 0;
      // The first and last picture bytes carry the group and the record, which catches a picture
      // read from a shifted offset.
      r.picture[0] = static_cast<std::uint8_t>(g);
      r.picture[449] = static_cast<std::uint8_t>(i);
      groups[g].push_back(r);
    }
  }
  return groups;
}

// Writes a full set of data files before each test, so a test may overwrite or remove a file
// without affecting the next one.
class Counters : public data_test {
 protected:
  void SetUp() override {
    data_test::SetUp();
    data.write("counter.bin", write_counter_file(fixture_groups()));
    for (const fixed_file& f : fixed_files) data.write(f.name, pattern(f.size, f.seed));
    std::string critfail;
    for (int n = 1; n <= 121; ++n) {
      if (n == 10) critfail += "Could not open the file %s.\n";
      else if (n == 23) critfail += "The picture file stack.img is too short.\n";
      else if (n == 119) critfail += "The data file %s is damaged (wrong size or bad value).\n";
      else critfail += "Unexpected internal error.\n";
    }
    data.write_text("critfail.txt", critfail);
  }
  scratch_data_dir data;
};

// An empty list gives 0. The list must end in null, or the walk does not stop.
int list_length(const unit_node* list) {
  int n = 0;
  for (; list != nullptr; list = list->next) ++n;
  return n;
}

TEST_F(Counters, LoadMakesTemplatesPoolsAndPictures) {
  load_counters();
  for (int g = 0; g < counter_group_count; ++g) {
    SCOPED_TRACE(g + 1);
    // The count is asserted first because the loop below indexes the template array up to g.
    ASSERT_EQ(counter_template_counts[static_cast<std::size_t>(g)], g + 1);
    const counter_template* t = counter_templates[static_cast<std::size_t>(g)];
    ASSERT_NE(t, nullptr);
    for (int i = 0; i <= g; ++i) {
      EXPECT_EQ(t[i].type, i);
      EXPECT_EQ(t[i].group, g);
      EXPECT_EQ(t[i].next, nullptr);
      ASSERT_NE(t[i].type_rec, nullptr);
      EXPECT_EQ(t[i].type_rec->factors, 10 * g + i);
      EXPECT_EQ(t[i].type_rec->picture[0], g);
      EXPECT_EQ(t[i].type_rec->picture[449], i);
    }
  }
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    EXPECT_EQ(list_length(bridgehead_pools[static_cast<std::size_t>(side)]), 5);
    for (const unit_node* u = bridgehead_pools[static_cast<std::size_t>(side)]; u; u = u->next) {
      EXPECT_EQ(u->kind, kind_bridgehead);
      EXPECT_EQ(u->nationality, side);
      // The five spare counters of a side share one type record, so they compare by pointer and
      // not by content.
      EXPECT_EQ(u->type_rec, bridgehead_types[static_cast<std::size_t>(side)]);
    }
    // Each side's type picture follows its 4-byte placeholder in "brhead.img".
    const std::vector<std::uint8_t> brhead = pattern(908, 1);
    // 454 is the 4 leading bytes plus a 450-byte picture, so side 0 starts at offset 4 and side 1
    // at 458.
    EXPECT_EQ(bridgehead_types[static_cast<std::size_t>(side)]->picture[0],
              brhead[static_cast<std::size_t>(side) * 454 + 4]);
  }
  EXPECT_EQ(list_length(construction_pool), 23);
  for (const unit_node* u = construction_pool; u != nullptr; u = u->next) {
    EXPECT_EQ(u->kind, kind_construction);
    EXPECT_EQ(u->type_rec, construction_types[0]);
  }
  for (int k = 0; k < 4; ++k) EXPECT_EQ(construction_types[static_cast<std::size_t>(k)]->stage, k);
  int free_builds = 0;
  for (const pending_build* b = pending_build_free; b != nullptr; b = b->next) ++free_builds;
  // There are as many free build records as construction markers, and none is in use after
  // loading.
  EXPECT_EQ(free_builds, 23);
  EXPECT_EQ(pending_builds, nullptr);
  EXPECT_EQ(flag_pictures[3][0], pattern(6720, 9)[3 * 1120]);
  // Index [7][6] is picture 55, the last of the 56 pictures of 28 bytes in the file, so a table
  // filled short would show here.
  EXPECT_EQ(scount_pictures[7][6][0], pattern(1568, 12)[55 * 28]);
  EXPECT_EQ(box_number_pictures[9][0], pattern(3330, 5)[9 * 333]);
  EXPECT_EQ(hex_outline[440], pattern(441, 11)[440]);
  for (const std::uint8_t* image : tur_images) {
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image[0], 0);
    EXPECT_EQ(image[1539], 0);
  }
}

TEST_F(Counters, AirbasesGoToVichyFranceWhenFranceIsConquered) {
  load_counters();
  // The status has to be set before load_airbases, which picks the nation that receives the bases
  // by it.
  nation_table[1].status = status_conquered;
  load_airbases();
  EXPECT_EQ(nation_table[1].airbases, nullptr);
  EXPECT_EQ(list_length(nation_table[40].airbases), 3);
  for (int major = 2; major <= 6; ++major) {
    SCOPED_TRACE(major);
    EXPECT_EQ(list_length(nation_table[static_cast<std::size_t>(major)].airbases), 3);
    const unit_node* base = nation_table[static_cast<std::size_t>(major)].airbases;
    EXPECT_EQ(base->kind, kind_airbase);
    EXPECT_EQ(base->type, 17);
    EXPECT_EQ(base->nationality, major);
    EXPECT_EQ(base->nation, major);
    // Type records count from 0 and major nations from 1, so nation 2 uses airbase_types[1].
    EXPECT_EQ(base->type_rec, airbase_types[static_cast<std::size_t>(major - 1)]);
  }
  // The bases hang in the list of nation 40 but keep nationality 1, so list and nationality must
  // not be taken as the same thing.
  EXPECT_EQ(nation_table[40].airbases->nationality, 1);
}

TEST_F(Counters, SymbolPicturesComeFromTheFileOfTheStyle) {
  struct symbol_case {
    bool vichy;
    int n;
    bool flat;
    std::uint8_t seed;  // the file
    int index;          // the picture in it
  };
  // Several cases sit on both sides of a change of file: symbols 4 and 5 in flat style come from
  // seeds 20 and 22, and vichy pictures 5 and 6 in relief from seeds 17 and 19.
  const symbol_case cases[] = {
      {true, 1, true, 16, 0},  {true, 5, false, 17, 4}, {true, 6, false, 19, 0},
      {true, 7, false, 19, 1}, {true, 7, true, 18, 0},  {true, 9, true, 18, 3},
      {true, 6, true, 18, 0},  {false, 1, false, 21, 0}, {false, 4, true, 20, 3},
      {false, 5, true, 22, 0}, {false, 8, false, 23, 3}, {false, 9, true, 24, 1},
      {false, 12, true, 24, 4}, {false, 9, false, 25, 0}, {false, 12, false, 25, 3},
  };
  // Static, so that the lambda can read it without a capture; the loop sets it before each load.
  static bool flat_style = false;
  data_hooks.flat_map_style = [] { return flat_style; };
  for (const symbol_case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.vichy ? "vichy " : "symbol ") << c.n
                                    << (c.flat ? " flat" : " relief"));
    flat_style = c.flat;
    // Cleared so that a load that does nothing leaves zeros, which cannot match the pattern, and
    // not the picture of the previous case.
    symbol_picture.fill(0);
    if (c.vichy) {
      load_vichy_picture(c.n);
    } else {
      load_symbol_picture(c.n);
    }
    // Seeds 16, 17 and 24 belong to files of five pictures, 5 * 1792 = 8960 bytes; the other files
    // used here hold four, 7168 bytes.
    const std::vector<std::uint8_t> file = pattern(c.seed == 24 || c.seed < 18 ? 8960 : 7168, c.seed);
    const std::size_t at = static_cast<std::size_t>(c.index) * 1792;
    EXPECT_TRUE(std::equal(symbol_picture.begin(), symbol_picture.end(), file.begin() + static_cast<std::ptrdiff_t>(at)));
  }
}

// The symbol files are kept after their first read; a new game (the counters loaded again,
// or the teardown) reads them again, so that another data set's files are not shown.
TEST_F(Counters, ANewGameReadsTheSymbolFilesAgain) {
  data_hooks.flat_map_style = [] { return false; };
  struct new_game {
    const char* what;
    void (*start)();
  };
  const new_game starts[] = {{"load_counters", load_counters}, {"free_all_game_data", free_all_game_data}};
  // Starts at the seed the fixture gave "1green.img", the file for symbol 1 in relief style.
  std::uint8_t seed = 21;
  // This first read fills the kept copy. Without it the loop would not show that an old copy is
  // dropped.
  load_symbol_picture(1);
  EXPECT_EQ(symbol_picture[5], pattern(7168, seed)[5]);
  for (const new_game& e : starts) {
    SCOPED_TRACE(e.what);
    // Byte 5 is seed + 35, so it goes from 56 to 96 and then 136; a stale copy would still show
    // the earlier number.
    seed = static_cast<std::uint8_t>(seed + 40);
    data.write("1green.img", pattern(7168, seed));
    e.start();
    // Set again so that the style is relief whatever the start function does to the hooks.
    data_hooks.flat_map_style = [] { return false; };
    load_symbol_picture(1);
    EXPECT_EQ(symbol_picture[5], pattern(7168, seed)[5]);
  }
}

TEST_F(Counters, StrategicWarfareCountersTakeTheSecondPairForFive) {
  std::array<std::uint8_t*, 2> pictures{};
  // The 1800-byte file holds four pictures of 450 bytes. Argument 5 takes the ones at 900 and
  // 1350, argument 1 those at 0 and 450.
  load_sw_counters(pictures, 5);
  const std::vector<std::uint8_t> file = pattern(1800, 15);
  EXPECT_EQ(pictures[0][0], file[900]);
  EXPECT_EQ(pictures[1][0], file[1350]);
  // The caller owns the two pictures and releases them with their size. This must come before the
  // next load, which overwrites the pointers.
  free_bytes(pictures[0], 450);
  free_bytes(pictures[1], 450);
  load_sw_counters(pictures, 1);
  EXPECT_EQ(pictures[0][0], file[0]);
  EXPECT_EQ(pictures[1][0], file[450]);
  free_bytes(pictures[0], 450);
  free_bytes(pictures[1], 450);
}

// The name ends in DeathTest because GoogleTest runs such suites before the others.
class CountersDeathTest : public Counters {};

TEST_F(CountersDeathTest, DamagedOrMissingFilesAreFatalAndNameTheFile) {
  data.write("flags.img", pattern(6719, 9));
  // EXPECT_EXIT runs the call in a child process, so the fatal exit does not end the test and
  // nothing it loads reaches the parent.
  EXPECT_EXIT(load_counters(), testing::ExitedWithCode(255), "The data file flags.img is damaged");
  // One byte too many is refused just like one too few: the size must match exactly.
  data.write("flags.img", pattern(6721, 9));
  EXPECT_EXIT(load_counters(), testing::ExitedWithCode(255), "The data file flags.img is damaged");
  // The good file is put back so that flags.img cannot be the cause of the next exit.
  data.write("flags.img", pattern(6720, 9));
  data.write("stack.img", pattern(449, 6));
  EXPECT_EXIT(load_counters(), testing::ExitedWithCode(255), "stack.img is too short");
  std::vector<std::uint8_t> counters = write_counter_file(fixture_groups());
  // Byte 0 is the low byte of the first group number, and valid numbers run from 1 to 8.
  counters[0] = 9;  // group number 9
  data.write("counter.bin", counters);
  // The stack.img file is still one byte short here, so this also expects counter.bin to be
  // refused before that file is reached.
  EXPECT_EXIT(load_counters(), testing::ExitedWithCode(255), "The data file counter.bin is damaged");
  data.remove("airbase.img");
  EXPECT_EXIT(load_airbases(), testing::ExitedWithCode(255), "Could not open the file airbase.img");
}

class Teardown : public Counters {};

// A game's worth of data in every list the teardown walks.
void fill_every_list() {
  // Has to come first, because the steps below take records from the free list and the
  // construction pool that it fills.
  load_counters();
  load_iw_buffer();
  load_airbases();
  counter_templates[0][0].type_rec->ground_class = class_infantry;
  hex_map[10][10].units = make_stack(1, 1, 0, 3);
  hex_map[10][10].units->plan = new_unit_plan();
  // A second plan behind the first makes the teardown follow the plan chain and not just its head.
  hex_map[10][10].units->plan->next = new_unit_plan();
  nation_table[5].slots[4] = make_stack(5, 5, 4, 2);
  pool_additions[3][2].slots[16] = make_stack(3, 3, 2, 1);
  // A fleet under construction: the record leaves the free list, its marker stands in the hex.
  pending_build* build = pending_build_free;
  // The free list moves on before build->next is cleared; in the other order the remaining 22
  // records would be lost.
  pending_build_free = build->next;
  build->next = nullptr;
  build->unit = make_stack(2, 2, 1, 1);
  pending_builds = build;
  unit_node* marker = construction_pool;
  // The pool head moves on before marker->next is overwritten. The marker then belongs to the hex
  // list alone, so the teardown has to find it there and must not expect all 23 in the pool.
  construction_pool = marker->next;
  marker->next = hex_map[11][11].units;
  hex_map[11][11].units = marker;
}

TEST_F(Teardown, ReleasesEverythingAndCanRunTwice) {
  nation_table[1].status = status_conquered;  // France's airbases then sit with nation 40
  fill_every_list();
  static int sound_stops = 0;
  // A static is initialised once per process, so it is reset here for a repeated run of the test.
  sound_stops = 0;
  data_hooks.sound_shutdown = [] { ++sound_stops; };
  free_all_game_data();
  EXPECT_EQ(sound_stops, 1);
  EXPECT_EQ(hex_map[10][10].units, nullptr);
  EXPECT_EQ(hex_map[11][11].units, nullptr);
  EXPECT_EQ(nation_table[5].slots[4], nullptr);
  EXPECT_EQ(nation_table[40].airbases, nullptr);
  EXPECT_EQ(pool_additions[3][2].slots[16], nullptr);
  EXPECT_EQ(pending_builds, nullptr);
  EXPECT_EQ(pending_build_free, nullptr);
  EXPECT_EQ(construction_pool, nullptr);
  // Pointers and counts must both be cleared, since the second run below would otherwise walk or
  // release freed memory.
  for (const auto* t : counter_templates) EXPECT_EQ(t, nullptr);
  for (std::int16_t n : counter_template_counts) EXPECT_EQ(n, 0);
  for (const auto* t : construction_types) EXPECT_EQ(t, nullptr);
  for (const auto* t : airbase_types) EXPECT_EQ(t, nullptr);
  for (const auto* t : bridgehead_types) EXPECT_EQ(t, nullptr);
  for (const auto* p : bridgehead_pools) EXPECT_EQ(p, nullptr);
  for (const auto* p : flag_pictures) EXPECT_EQ(p, nullptr);
  for (const auto* p : tur_images) EXPECT_EQ(p, nullptr);
  EXPECT_EQ(stack_picture, nullptr);
  EXPECT_EQ(iw_buffer, nullptr);
  // Nothing is left to release; a second run only stops sound again.
  free_all_game_data();
  // Reaching 2 also shows that the sound hook is still installed after the first run.
  EXPECT_EQ(sound_stops, 2);
}

TEST_F(Teardown, ACallMadeWhileItRunsReturnsAtOnce) {
  fill_every_list();
  static int nested_runs = 0;
  nested_runs = 0;
  // This hook is called in the middle of the teardown, which makes the inner call a nested one.
  data_hooks.free_fonts = [] {
    ++nested_runs;
    free_all_game_data();  // must not walk the lists this run is walking
  };
  free_all_game_data();
  // If the inner call did the full work, it would reach this hook again and the count would pass
  // 1.
  EXPECT_EQ(nested_runs, 1);
  // The outer run must still finish its own work after the nested call has returned.
  EXPECT_EQ(hex_map[10][10].units, nullptr);
}

}  // namespace
}  // namespace game

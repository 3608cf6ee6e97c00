// Checks over the built "binmap.bin": the file, labels, value ranges, positions and landforms.
#include "map_dataset.h"

namespace game::mapcheck {
namespace {

// The member m binds to the one map the_map() loads on first use, and that call also copies the
// grid into the game's global map, which valid() depends on.
class MapFile : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test bodies from running on a grid that did not parse.
  void SetUp() override { ASSERT_TRUE(the_map().loaded) << "binmap.bin missing or refused"; }
  const built_map& m = the_map();
};

TEST_F(MapFile, IsExactlyTheMapImageWithEmptyRuntimeFields) {
  ASSERT_EQ(m.bytes.size(), 44880u);
  for_each_pos([&](pos h) {
    // Records run column by column: 40 rows of 22 bytes make 880 bytes a column, and 51 columns
    // make the 44880 asserted above, which also keeps the index in bounds. Hex (13,14) starts at
    // 13 * 880 + 14 * 22 = 11748.
    const std::size_t at = static_cast<std::size_t>(h.col) * 880 + static_cast<std::size_t>(h.row) * 22;
    for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 9u, 18u, 19u, 20u, 21u}) {
      EXPECT_EQ(m.bytes[at + i], 0) << hex_text(h) << ": byte " << i
                                    << " (units, reserved, marks, start_control) must be 0";
    }
  });
}

TEST_F(MapFile, LabelsFollowThePrintedNameEverywhere) {
  for_each_pos([&](pos h) {
    const hex_record& r = *m.at(h).r;
    // Hex (13,14) gives 13 - 7 + 16 = 22 with letter 15. Low on the left edge the number drops
    // below 1, as at (0,34) with 0 - 17 + 16 = -1, and both label fields must then be 0.
    const int number = h.col - h.row / 2 + 16;
    int letter = number >= 1 ? h.row + 1 : 0;
    int want_number = number >= 1 ? number : 0;
    // The US Box positions share one label, so it cannot convert back to a single position; they
    // are not playable, and the round trip below skips them.
    if (in_us_box(h)) letter = want_number = 1;
    EXPECT_EQ(r.label_letter, letter) << hex_text(h) << ": label letter";
    EXPECT_EQ(r.label_number, want_number) << hex_text(h) << ": label number";
    if (m.valid(h)) {
      // The printed name built from the record converts back to the same position.
      const std::string letters = hex_row_letters(r.label_letter);
      const std::string number = std::to_string(r.label_number);
      // The conversion fills row before col, while pos takes col first. Starting at -1 makes the
      // comparison fail too if nothing is written.
      int row = -1, col = -1;
      EXPECT_TRUE(hex_name_to_rowcol(letters.c_str(), number.c_str(), row, col)) << hex_text(h);
      EXPECT_EQ(pos(col, row), h) << hex_text(h) << ": label " << letters << number << " does not name the hex";
    }
  });
}

TEST_F(MapFile, FieldsStayInTheirRanges) {
  for_each_pos([&](pos h) {
    const hex_view v = m.at(h);
    EXPECT_LE(v.owner(), 42) << hex_text(h);
    EXPECT_LE(v.controller(), 42) << hex_text(h);
    EXPECT_LE(v.landform(), 9) << hex_text(h);
    EXPECT_EQ(v.flags4() & 0xEu, 0u) << hex_text(h) << ": control bits 13..15 must be clear";
    EXPECT_EQ(v.front() & 8u, 0u) << hex_text(h) << ": land-front bit 8";
    // Bit 8 needs bit 1 or 2 beside it: 10 (8 + 2) passes, 12 (8 + 4) fails.
    if (v.water() & 8u) { EXPECT_NE(v.water() & 3u, 0u) << hex_text(h) << ": passage bit alone"; }
  });
}

TEST_F(MapFile, LandformMarksExactlyThePlayablePositions) {
  for_each_pos([&](pos h) {
    const hex_view v = m.at(h);
    bool box = false;
    for (pos b : box_positions) box = box || b == h;
    // The region table starts right of the US Box and the box positions in their rows, so the
    // order of these branches does not change the result.
    if (in_region(h)) {
      EXPECT_NE(v.landform(), 0) << hex_text(h) << ": a hole in the map";
    } else if (in_us_box(h)) {
      EXPECT_EQ(v.landform(), landform_clear) << hex_text(h) << ": US Box position";
      EXPECT_EQ(v.owner(), 3) << hex_text(h);
      EXPECT_EQ(v.controller(), 3) << hex_text(h);
    } else if (box) {
      EXPECT_EQ(v.landform(), landform_ocean) << hex_text(h) << ": box position";
      EXPECT_EQ(v.r->control, 0u) << hex_text(h) << ": box position must be owned by nobody";
      // The mask drops the top four bits, the landform checked above, and requires the rest of the
      // terrain word to be zero.
      EXPECT_EQ(v.r->terrain & 0x0FFFFFFFu, 0u) << hex_text(h);
    } else {
      // Switzerland, the lend-lease display cells and every other off-map position.
      EXPECT_EQ(v.r->control, 0u) << hex_text(h) << ": off-map position";
      EXPECT_EQ(v.r->terrain, 0u) << hex_text(h) << ": off-map position";
    }
  });
  for (pos h : {pos{15, 17}, pos{16, 17}, pos{15, 18}, pos{16, 18}, pos{0, 5}, pos{2, 5}}) {
    EXPECT_FALSE(m.valid(h)) << hex_text(h);
  }
  // The game's mask and the region of the map's design agree on every position.
  for_each_pos([&](pos h) { EXPECT_EQ(m.valid(h), in_region(h)) << hex_text(h) << ": playable by one rule, not the other"; });
}

TEST_F(MapFile, SeaHexesCarryNothingOfLand) {
  for_each_pos([&](pos h) {
    if (!m.valid(h)) return;
    const hex_view v = m.at(h);
    if (m.sea(h)) {
      EXPECT_EQ(v.owner(), 0) << hex_text(h) << ": sea hex with an owner";
      EXPECT_EQ(v.controller(), 0) << hex_text(h);
      EXPECT_EQ(v.front(), 0u) << hex_text(h) << ": sea hex with a land front";
      EXPECT_EQ(v.places(), 0u) << hex_text(h) << ": sea hex with a place flag";
      EXPECT_EQ(v.land() | v.crossing() | v.river(), 0u) << hex_text(h) << ": sea hex with land sides";
      EXPECT_FALSE(v.region_flag()) << hex_text(h);
    } else {
      // Landforms 1 to 8 are what land() accepts, so each playable hex is either sea or land and
      // later tests can split on that.
      EXPECT_GE(v.landform(), 1) << hex_text(h);
      EXPECT_LE(v.landform(), 8) << hex_text(h);
    }
  });
}

TEST_F(MapFile, FixedLandformsStandOnTheirHexes) {
  const std::vector<pos> fortresses = {{29, 3}, {32, 21}, {15, 15}, {16, 15}, {16, 16}};
  const std::vector<pos> island_forts = {{19, 32}, {4, 26}};
  for_each_pos([&](pos h) {
    if (!m.valid(h)) return;
    const int lf = m.at(h).landform();
    const bool fortress = std::find(fortresses.begin(), fortresses.end(), h) != fortresses.end();
    const bool island_fort = std::find(island_forts.begin(), island_forts.end(), h) != island_forts.end();
    // Comparing two truth values checks both directions: a listed hex without the landform fails,
    // and so does the landform on an unlisted hex.
    EXPECT_EQ(lf == landform_fortress, fortress) << hex_text(h) << ": Fortress only on the five fortress hexes";
    EXPECT_EQ(lf == landform_island_fort, island_fort) << hex_text(h) << ": Island Fort only at Malta and Gibraltar";
  });
  for (pos h : {pos{17, 12}, pos{16, 13}, pos{17, 14}, pos{17, 15}}) {
    EXPECT_EQ(m.at(h).landform(), landform_clear) << hex_text(h) << ": West Wall hex";
  }
  EXPECT_EQ(m.at({29, 39}).landform(), landform_quattera) << "Qattara";
  EXPECT_LT(m.at({16, 14}).landform(), landform_fortress) << "Luxembourg";
}

TEST_F(MapFile, IslandExactlyWhereNoLandOrCrossingSideJoins) {
  for_each_pos([&](pos h) {
    // Malta is left out because it joins nothing yet must be an Island Fort. Gibraltar is not left
    // out: being an Island Fort, it passes only with at least one land or crossing side.
    if (!m.land(h) || h == pos{19, 32}) return;
    const hex_view v = m.at(h);
    const bool alone = (v.land() | v.crossing()) == 0;
    EXPECT_EQ(v.landform() == landform_island, alone) << hex_text(h) << ": Island rule";
  });
}

TEST_F(MapFile, BeachesFaceAnOpenWaterAndTheInvasionTargetsAreBeaches) {
  for_each_pos([&](pos h) {
    // The mask 5 is West (1) plus Mediterranean (4), so a beach with water 2 alone fails while 3
    // (1 + 2) passes.
    if (!m.land(h) || m.at(h).landform() != landform_beach) return;
    EXPECT_NE(m.at(h).water() & 5u, 0u) << hex_text(h) << ": Beach without a West or Mediterranean water";
  });
  const pos targets[] = {{18, 10}, {13, 11}, {13, 12}, {11, 13}, {11, 12}, {10, 13}, {9, 13}, {9, 17},
                         {3, 19},  {18, 2},  {13, 1},  {13, 9},  {12, 11}, {11, 11}, {10, 11}};
  for (pos h : targets) {
    EXPECT_EQ(m.at(h).landform(), landform_beach) << hex_text(h) << ": invasion target must be Beach";
  }
}

}  // namespace
}  // namespace game::mapcheck

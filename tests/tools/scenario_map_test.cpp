// Checks of the scenario files against the built map: capitals of the nations that set up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/line_files.h"
#include "data/map_file.h"
#include "scenario_dataset.h"

namespace game::dataset {
namespace {

std::unique_ptr<hex_grid> load_map() {
  auto map = std::make_unique<hex_grid>();
  const auto check = parse_binmap(read_data_file("binmap.bin"), *map);
  EXPECT_EQ(check.fault, map_fault::none) << "binmap.bin at " << check.col << "," << check.row;
  return map;
}

// A set-up's Done waits for a ground unit in a capital hex the nation owns (for a minor
// not allied to a major), so every nation with counters must own a capital-flag hex.
// Vichy France's capital is tested by its coordinates, and the Free French own no hex.
TEST(ScenarioMap, EveryNationWithCountersOwnsACapital) {
  const auto& d = data();
  const auto map = load_map();
  std::array<bool, 43> has_capital{};
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      const auto& hex = (*map)[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
      if (hex.terrain & terrain_capital)
        has_capital[static_cast<std::size_t>(hex_owner(hex))] = true;
    }
  }
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    ASSERT_TRUE(d.files_ok[i]) << scenarios[i].file;
    const auto& f = *d.files[i];
    for (int r = 0; r < f.nation_count; ++r) {
      const int nation = f.nations[static_cast<std::size_t>(r)].nation;
      if (nation == 40 || nation == 41) continue;
      EXPECT_TRUE(has_capital[static_cast<std::size_t>(nation)])
          << scenarios[i].file << " nation " << nation << " owns no capital-flag hex";
    }
  }
}

// Germany's 1944 set-up ends by placing the 6-factor Italian fleet in a German-held
// Mediterranean port; its script uses (20,20).
TEST(ScenarioMap, ThePortOfTheItalianFleetIn1944) {
  auto map = load_map();
  hex_bitmap marks{};
  ASSERT_EQ(parse_control_file(read_data_file("germ44.con"), marks), line_file_fault::none);
  apply_control_marks(marks, 5, *map);
  const auto& hex = (*map)[20][20];
  EXPECT_EQ(hex_controller(hex), 5);
  EXPECT_TRUE(hex.terrain & terrain_port);
  EXPECT_TRUE((water_fronts(hex) & front_med) || (land_fronts(hex) & front_med));
}

}  // namespace
}  // namespace game::dataset

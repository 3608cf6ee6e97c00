// The default data set's hex lists as the computer's movement reads them: in every scenario,
// and for area 39 also with its list of the later turns, each area's candidate list holds
// every land neighbour of its first hex, so ordering them never reports a missing one.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ai/operations/front_lists.h"
#include "ai/strategy/hex_lists.h"
#include "data/state.h"
#include "data/teardown.h"
#include "play/hooks.h"
#include "program_fixture.h"
#include "ui/game_start.h"

namespace game {
namespace {

using movement_lists = testing_support::program_test<>;

TEST_F(movement_lists, EveryAreaListHoldsTheNeighboursOfItsFirstHex) {
  for (int scen : {1, 2, 3}) {
    ASSERT_TRUE(prepare_game(start_new_game, "", scen, 0, 0, 0, 0, 0));
    for (int turn : {turn_number, 16}) {
      SCOPED_TRACE(testing::Message() << "scenario " << scen << " turn " << turn);
      turn_number = turn;
      play_hooks.load_ops_files();
      std::int32_t cols[candidate_capacity];
      std::int32_t rows[candidate_capacity];
      for (int area = 1; area <= 42; ++area) {
        int count = 0;
        get_front_hexes(cols, rows, area, count);
        testing::internal::CaptureStdout();
        for (int side : {1, 2}) order_first_hex_neighbours(cols, rows, count, side);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "area " << area;
      }
    }
    free_all_game_data();
  }
}

}  // namespace
}  // namespace game

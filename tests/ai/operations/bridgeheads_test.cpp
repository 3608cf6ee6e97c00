// The old bridgehead the computer gives up: the one it can best spare, a beach one last, and
// Done when it has none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/operations/bridgeheads.h"
#include "ai/operations/defence_fixture.h"

namespace game::testing_support {
namespace {

class bridgeheads_test : public defence_test {};

TEST_F(bridgeheads_test, TheBridgeheadBestSparedIsClicked) {
  struct bridgehead {
    int col, row, nationality, ground_units;
    bool beach;
  };
  struct choice_case {
    const char* name;
    std::vector<bridgehead> bridgeheads;
    std::vector<std::string> clicks;
  };
  // The Axis (phasing side 2) has the bridgeheads of nationality 1.
  const std::vector<choice_case> cases{
      {"an empty hex before a held one", {{10, 10, 1, 2, false}, {14, 14, 1, 0, false}}, {"hex 14,14"}},
      {"a lightly held hex before a full one", {{10, 10, 1, 3, false}, {14, 14, 1, 2, false}}, {"hex 14,14"}},
      {"a beach last, even empty", {{10, 10, 1, 0, true}, {14, 14, 1, 3, false}}, {"hex 14,14"}},
      {"a beach when nothing else", {{10, 10, 1, 2, true}}, {"hex 10,10"}},
      {"the other side's bridgehead is not ours", {{10, 10, 0, 0, false}}, {"key d"}},
      {"none at all: Done", {}, {"key d"}},
  };
  for (const choice_case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_counters();
    for (int col = 8; col <= 22; ++col) set_hex_landform(hex_map[col][10], landform_clear);
    for (const bridgehead& b : c.bridgeheads) {
      if (b.beach) set_hex_landform(hex_map[b.col][b.row], landform_beach);
      for (int i = 0; i < b.ground_units; ++i) put(b.col, b.row, 5, kind_ground, 1, 1);
      unit_node* u = put(b.col, b.row, 5, kind_bridgehead, 0, 0);
      u->nationality = static_cast<std::uint8_t>(b.nationality);
      // The bridgehead under the stack: it comes to the top when chosen.
      if (b.ground_units > 0) {
        hex_map[b.col][b.row].units = u->next;
        u->next = nullptr;
        unit_node* last = hex_map[b.col][b.row].units;
        while (last->next != nullptr) last = last->next;
        last->next = u;
      }
    }
    ai_choose_old_bridgehead();
    EXPECT_EQ(queued_events(), c.clicks);
    if (c.clicks.front() != "key d") {
      const std::string& click = c.clicks.front();
      const int col = std::stoi(click.substr(4)), row = std::stoi(click.substr(click.find(',') + 1));
      EXPECT_EQ(hex_map[col][row].units->kind, kind_bridgehead);
    }
  }
}

}  // namespace
}  // namespace game::testing_support

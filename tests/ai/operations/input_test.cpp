// The computer's synthetic input: the exact events each poster queues, and the nested loop
// that carries a declaration out at once.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ai/operations/input.h"
#include "ai/operations/ops_fixture.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/war.h"
#include "ui/event_loop.h"
#include "ui/state.h"

namespace game::testing_support {
namespace {

class input_test : public ops_test {
 protected:
  void SetUp() override {
    ops_test::SetUp();
    saved_ui = ui_hooks;
  }
  void TearDown() override {
    ui_hooks = saved_ui;
    ops_test::TearDown();
  }
  ui_hook_table saved_ui{};

  // The United States' pool: slot 0 a ground counter, slot 1 an air counter.
  static void make_us_pool() {
    static counter_type ground{};
    static counter_type air{};
    for (int slot = 0; slot < 2; ++slot) {
      unit_node* u = new_unit_node();
      u->kind = slot == 0 ? kind_ground : kind_air;
      u->type = static_cast<std::uint8_t>(slot);
      u->nationality = u->nation = 3;
      u->type_rec = slot == 0 ? &ground : &air;
      nation_table[3].slots[static_cast<std::size_t>(slot)] = u;
    }
  }
};

struct poster_case {
  const char* name;
  std::function<void()> post;
  std::vector<std::string> expected;
};

TEST_F(input_test, EachPosterQueuesItsExactEvents) {
  make_us_pool();
  const std::vector<poster_case> cases{
      {"done", [] { post_done_key(); }, {"key d"}},
      {"done 2 and 3", [] { post_done_key2(); post_done_key3(); }, {"key d", "key d"}},
      {"done unless debug", [] { post_done_unless_debug(); }, {"key d"}},
      {"done in developer mode", [] { debug_mode = 1; post_done_unless_debug(); debug_mode = 0; }, {}},
      {"ok", [] { post_ok_key(); }, {"key o"}},
      {"yes", [] { post_yes_no_key(5); }, {"key y"}},
      {"no", [] { post_yes_no_key(0); }, {"key n"}},
      {"axis purchase", [] { post_axis_sw_purchase_clicks(2, 1); },
       {"click 235,393", "click 235,393", "click 341,393"}},
      {"allied purchase, second item only", [] { post_sw_purchase_clicks(0, 2); },
       {"click 341,393", "click 341,393"}},
      {"front options 0, 2, 3", [] { post_front_option_clicks(0, 2, 3); }, {"click 220,434", "click 286,451"}},
      {"front options 1, 1, 1", [] { post_front_option_clicks(1, 1, 1); },
       {"click 161,411", "click 161,434", "click 161,451"}},
      {"front options out of range", [] { post_front_option_clicks(4, -1, 0); }, {}},
      {"airbase", [] { ai_pick_pool_unit(17, 12, 7); }, {"scan 64", "hex 12,7"}},
      {"a counter of another nation", [] { ai_pick_pool_unit(4, 12, 7); }, {"pool 4", "hex 12,7"}},
      {"united states ground in construction",
       [] {
         build_work_active = 1;
         build_work.nation = 3;
         phase = phase_construction;
         ai_pick_pool_unit(0, 12, 7);
       },
       {"pool 0"}},
      {"united states air in construction",
       [] {
         build_work_active = 1;
         build_work.nation = 3;
         phase = phase_construction;
         ai_pick_pool_unit(1, 12, 7);
       },
       {"pool 1", "hex 0,0"}},
      {"united states air at the set-up",
       [] {
         build_work_active = 1;
         build_work.nation = 3;
         phase = phase_setup;
         ai_pick_pool_unit(1, 12, 7);
       },
       {"pool 1", "hex 12,7"}},
      {"grant amount 0", [] { post_grant_amount_clicks(0); }, {"key d"}},
      {"grant amount 2", [] { post_grant_amount_clicks(2); }, {"click 405,221", "click 405,221", "key d"}},
      {"grant to russia",
       [] {
         grant_work.count = 3;
         grant_work.nations = {1, 2, 4, 0};
         flag_panel_offset = 43;
         post_grant_to_russia(2);
       },
       {"click 238,395", "click 308,395", "key o"}},
      {"grant between two nations",
       [] {
         grant_work.count = 2;
         grant_work.nations = {2, 3, 0, 0};
         flag_panel_offset = 78;
         post_grant_clicks(3, 2, 1);
       },
       {"click 273,395", "click 203,395", "click 405,221", "key d"}},
      {"grant to a nation not on the panel",
       [] {
         grant_work.count = 2;
         grant_work.nations = {2, 3, 4, 0};
         post_grant_to_russia(2);
       },
       {}},
      {"declarer not on the panel",
       [] {
         dow_work.flag_count = 2;
         dow_work.flag_nations = {5, 6, 8, 0, 0};
         set_hex_owner(hex_map[20][10], 11);
         post_declaration_clicks(8, 11);
       },
       {}},
      {"target owning no hex",
       [] {
         dow_work.flag_count = 1;
         dow_work.flag_nations = {5, 0, 0, 0, 0};
         post_declaration_clicks(5, 11);
       },
       {}},
  };
  for (const poster_case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_event_queue();
    build_work = {};
    build_work_active = 0;
    grant_work = {};
    dow_work = {};
    phase = step = 0;
    c.post();
    EXPECT_EQ(queued_events(), c.expected);
  }
}

// What the declaration's nested loop carried out.
std::vector<std::string> carried_out;

TEST_F(input_test, ADeclarationClicksTheFlagAndTheTargetsFirstHexAndIsCarriedOutAtOnce) {
  dow_work_active = 1;
  dow_work.flag_count = 2;
  dow_work.flag_nations = {6, 5, 0, 0, 0};
  flag_panel_offset = 78;
  int x = 0, y = 0;
  ASSERT_TRUE(declaration_flag_point(5, x, y));
  EXPECT_EQ(x, 78 + 70 + 125);
  EXPECT_EQ(y, 395);
  // The point lands on the declarer's flag of the panel.
  EXPECT_EQ(flag_at(x, y), 1);
  // The target's key hex belongs to another nation; its first own hex in map order is clicked.
  for (auto [col, row, owner] : {std::array{36, 15, 4}, std::array{30, 20, 3}, std::array{31, 2, 3}}) {
    hex_map[col][row].terrain = static_cast<std::uint32_t>(landform_clear) << 28;
    set_hex_owner(hex_map[col][row], owner);
  }
  // A hex off the map is never clicked.
  set_hex_owner(hex_map[29][5], 3);
  carried_out.clear();
  ui_hooks.dispatch_hex_click = [](int, int col, int row, int) {
    carried_out.push_back("hex " + std::to_string(col) + "," + std::to_string(row));
  };
  // Inside an outer computer-driven loop the declaration's own loop leaves it computer-driven.
  ai_driven = 1;
  post_declaration_clicks(5, 3);
  EXPECT_EQ(ai_driven, 1);
  EXPECT_EQ(event_queue, nullptr);
  EXPECT_EQ(carried_out, std::vector<std::string>{"hex 30,20"});
  // An outer loop still returns at once on the empty queue rather than wait for a person.
  int passes = 0;
  bool lamp = false;
  while (event_loop_pass(lamp) && passes < 1000) ++passes;
  EXPECT_LT(passes, 1000);
  ai_driven = 0;
}

TEST_F(input_test, TheDrivenScopePutsBackWhatItFound) {
  for (int outer : {0, 1}) {
    ai_driven = outer;
    {
      ai_driven_scope driven;
      EXPECT_EQ(ai_driven, 1);
      {
        ai_driven_scope nested;
        EXPECT_EQ(ai_driven, 1);
      }
      EXPECT_EQ(ai_driven, 1);
    }
    EXPECT_EQ(ai_driven, outer);
  }
}

// A force-pool choice's screen point is the button of the palette column that shows the slot,
// as the palette reads a click back: the third ground cell at (325, 395), moved left by the
// palette's scrolling; an air slot gives the air cell.
TEST_F(input_test, APoolSlotsScreenPointIsItsPaletteButton) {
  make_us_pool();
  build_work.record = &nation_table[3];
  build_work.cell_count = 5;
  build_work.cell_slots = {};
  for (int i : {0, 1, 2, 3}) build_work.cell_slots[static_cast<std::size_t>(i)] = std::array{0, 4, 6, 9}[static_cast<std::size_t>(i)];
  build_work.air_cell = 4;
  build_work.cell_slots[4] = 1;
  build_work.naval_cell = no_cell;
  struct row {
    int slot, scroll, x, cell;
  };
  for (const row& r : {row{6, 1, 325, 2}, row{0, 1, 225, 0}, row{9, 2, 325, 3}, row{1, 2, 375, 4}}) {
    palette_selection = r.scroll;
    int x = 0, y = 0;
    pool_slot_screen_pos(3, r.slot, x, y);
    EXPECT_EQ(x, r.x) << "slot " << r.slot;
    EXPECT_EQ(y, 395) << "slot " << r.slot;
    EXPECT_EQ(palette_cell_at(x, y, build_work.cell_count), r.cell) << "slot " << r.slot;
  }
  EXPECT_EQ(pool_slot_column(12), no_cell);
  palette_selection = 1;
  build_work.record = nullptr;
}

}  // namespace
}  // namespace game::testing_support

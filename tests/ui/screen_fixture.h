// A headless game screen on the built default data set: the map pictures open, the map
// loaded, the work buffers made, and counters of plain colours to stack on it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/hex_map.h"
#include "data/hooks.h"
#include "data/teardown.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/map_view.h"
#include "ui/state.h"
#include "ui/ui_hooks.h"
#include "ui/windows.h"
#include "ui_fixture.h"

namespace ui_test {

class screen : public kit {
 protected:
  std::string user;
  std::array<game::counter_type, 6> types{};
  std::array<std::array<std::uint8_t, 450>, 6> pictures{};
  std::array<std::uint8_t, 450> stack_art{};  // a plain stack picture a test may put in place

  void SetUp() override {
    const char* data = std::getenv("IV_DATA_DIR");
    if (data == nullptr || !std::filesystem::exists(std::string(data) + "/fullmap.jsf")) {
      GTEST_SKIP() << "the built data set is not at IV_DATA_DIR";
    }
    char pattern[] = "/tmp/ui-screen-XXXXXX";
    char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    user = dir;
    platform::platform_config c;
    c.data_dir = data;
    c.user_dir = user;
    c.headless = true;
    ASSERT_TRUE(platform::platform_init_with(c, platform::headless_backend()));
    platform::video_set_mode(platform::video_mode::game_16);
    platform::mouse_init();
    reset_kit();
    game::install_ui_hooks();
    using namespace game;
    map_style = 2;
    overview_mode = 0;
    scroll_x = 0;
    scroll_y = 0;
    hex_control_drawing = 0;
    selected_col = selected_row = 255;
    alloc_work_buffers();
    open_map_files();
    load_hex_map();
    map_state_ready = 1;
    // Plain counters: picture k is all colour 2 + k.
    for (std::size_t k = 0; k < types.size(); ++k) {
      pictures[k].fill(static_cast<std::uint8_t>((2 + k) * 0x11));
      types[k].picture = pictures[k].data();
      types[k].movement = 4;
      types[k].ground_class = 1;
    }
  }

  void TearDown() override {
    using namespace game;
    if (IsSkipped()) return;
    if (stack_picture == stack_art.data()) stack_picture = nullptr;  // not the data set's
    free_all_game_data();
    close_map_files();
    map_state_ready = 0;
    reset_kit();
    reset_data_hooks();
    platform::platform_shutdown();
    std::error_code ec;
    std::filesystem::remove_all(user, ec);
  }

  // A counter of plain picture k put on top of the hex.
  game::unit_node* put(int col, int row, std::size_t k, int kind = game::kind_ground,
                       int nationality = 1, int type = 0) {
    game::unit_node* u = game::new_unit_node();
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = static_cast<std::uint8_t>(nationality);
    u->nation = static_cast<std::uint8_t>(nationality);
    u->type = static_cast<std::uint8_t>(type);
    u->type_rec = &types[k];
    u->next = game::hex_map[col][row].units;
    game::hex_map[col][row].units = u;
    return u;
  }
};

}  // namespace ui_test

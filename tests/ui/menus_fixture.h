// The kit's headless screen plus the page fonts, chart pictures and records the menus read,
// and a driver that answers a page's wait from the platform's idle point.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/file_hooks.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/headless.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/video.h"
#include "ui/state.h"
#include "ui/status_menu.h"
#include "ui_fixture.h"

namespace menus_test {

// A font of the game's format: every glyph 5 x 8 with a top row of ink.
inline void write_font(const std::string& path) {
  std::vector<std::uint8_t> bytes(194 + 96 * 8, 0);
  bytes[0] = 1;
  bytes[1] = 8;
  for (int c = 0; c < 96; ++c) {
    bytes[2 + c] = c == 95 ? 0 : 5;
    bytes[98 + c] = 8;
    if (c != 0) bytes[194 + 8 * c] = 0xF8;
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The screen as it was when the open page first waited (empty: no page waited).
inline std::vector<std::uint8_t>& page_shown() {
  static std::vector<std::uint8_t> shown;
  return shown;
}
inline int& pages_waited() {
  static int count = 0;
  return count;
}

// Each pause of a page: remember the screen the first time, then click to close it.
inline void close_page_hook() {
  if (pages_waited()++ == 0) page_shown() = ui_test::screen();
  platform::headless_set_button(1, true);
  platform::headless_set_button(1, false);
}

inline const char* test_name(int n) {
  static const char* names[] = {"",         "France",  "Britain", "United States",
                                "U.S.S.R.", "Germany", "Italy"};
  return n >= 1 && n <= 6 ? names[n] : "Minor";
}

class menus : public ui_test::kit {
 protected:
  void SetUp() override {
    ui_test::kit::SetUp();
    using namespace game;
    std::string data = root + "/data";
    for (const char* f : {"simple09.fgf", "block05.fgf", "regal18.fgf"}) write_font(data + "/" + f);
    ui_test::write_file(data + "/swcounts.img", 1800, 0x77);
    simple_font = block_font = title_font = 0;
    chart_x = 35;
    hex_control_drawing = 0;
    nation_table = {};
    hex_map = {};
    file_hooks.nation_name = test_name;
    install_menu_hooks();
    page_shown().clear();
    pages_waited() = 0;
    platform::headless_set_idle_hook(close_page_hook);
    phasing_side = 1;
    turn_number = 0;
    scenario = 1;
    map_style = 1;
  }

  void TearDown() override {
    platform::headless_set_idle_hook(nullptr);
    game::file_hooks.nation_name = [](int) -> const char* { return nullptr; };
    game::simple_font = game::block_font = game::title_font = 0;
    ui_test::kit::TearDown();
  }

  // A chart picture of w x h pixels in one colour, stored as the named data file.
  void write_chart(const std::string& name, int w, int h, int colour) {
    platform::video_set_colour(colour);
    platform::video_fill_rect(0, 0, w - 1, h - 1);
    ASSERT_TRUE(platform::pcx_save("chart.tmp", 0, 0, w - 1, h - 1));
    std::filesystem::copy_file(root + "/user/chart.tmp", root + "/data/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  }
};

// The middle of row r of a list page of n entries (Done is row n).
inline int list_row_y(int n, int r) { return 240 - (20 * n + 80) / 2 + 35 + 20 * r; }

}  // namespace menus_test

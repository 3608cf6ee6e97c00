// A headless screen in the game mode with the kit's button pictures, and a clean kit state.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "ui/event_loop.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace ui_test {

// Writes a file of the given length with one value in every byte, replacing a file already there.
inline void write_file(const std::string& path, std::size_t bytes, std::uint8_t value) {
  std::ofstream out(path, std::ios::binary);
  std::string content(bytes, static_cast<char>(value));
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// The visible page, for comparing screens byte for byte.
inline std::vector<std::uint8_t> screen() {
  // The page is copied, so a saved screen stays as it was when more is drawn.
  const std::uint8_t* page = platform::video_page_data(0);
  return std::vector<std::uint8_t>(page, page + platform::page_width * platform::page_height);
}

// Fills the screen with a pattern no dialog draws.
inline void paint_pattern() {
  // Bands four rows high in colours 0 to 15, then again from 0: row 20 is in band 5, colour 5, and
  // row 64 in band 16, colour 0.
  for (int y = 0; y < platform::page_height; y += 4) {
    platform::video_set_colour((y / 4) % 16);
    platform::video_fill_rect(0, y, 639, y + 3);
  }
}

// Gives each test its own temporary folder, a newly started platform and cleared interface
// globals.
class kit : public ::testing::Test {
 protected:
  std::string root;

  void SetUp() override {
    // A writable array, because mkdtemp puts the real name over the X's in place.
    char pattern[] = "/tmp/ui-test-XXXXXX";
    char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    root = dir;
    std::string data = root + "/data";
    std::filesystem::create_directories(data);
    write_file(data + "/checksel.img", 128, 0x33);
    write_file(data + "/lsbut.img", 18, 0x11);
    write_file(data + "/rsbut.img", 18, 0x11);
    write_file(data + "/plusbut.img", 162, 0x22);
    write_file(data + "/minbut.img", 162, 0x22);
    platform::platform_config c;
    c.data_dir = data;
    c.user_dir = root + "/user";
    c.headless = true;
    // A failed ASSERT leaves SetUp at once and the test body is not run.
    ASSERT_TRUE(platform::platform_init_with(c, platform::headless_backend()));
    platform::video_set_mode(platform::video_mode::game_16);
    platform::mouse_init();
    reset_kit();
  }

  void TearDown() override {
    // Windows are closed while the platform is still running, and the folder is removed only after
    // the shutdown.
    reset_kit();
    platform::platform_shutdown();
    // With an error code, remove_all reports a failed removal there and does not throw for it.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // The globals outlive a test when several run in one process, so one that a test changes needs
  // its reset here. The loop closes the head window until the list is empty, which relies on
  // close_window unlinking it.
  static void reset_kit() {
    using namespace game;
    clear_event_queue();
    while (window_list != nullptr) close_window(window_list->id);
    saved_window_list = nullptr;
    chooser_window_list = nullptr;
    current_scroll_bar = nullptr;
    // An empty table drops the installed hooks, so a fixture that needs them must install them
    // after this call.
    ui_hooks = ui_hook_table{};
    dialog_kind = 0;
    dialog_answer = 0;
    dialog_value = 0;
    quit_flag = 0;
    ai_driven = 0;
    ai_step_pending = 0;
    computer_sides = 0;
    allied_ai_kind = 0;
    axis_ai_kind = 0;
    debug_mode = 0;
    phase = 0;
    step = 0;
    overview_mode = 0;
    exit_question_open = 0;
    idle_since_ms = 0;
    idle_notice_shown = 0;
    edge_scroll_zone = 0;
    edge_scroll_due_ms = 0;
    tick_wrap_base = 0;
    last_indicator_tick = 0;
    shown_phase = 0;
    shown_step = 0;
    phase_title = nullptr;
    phase_title_stale = 0;
    prompt_text.fill(0);
    saved_prompt.fill(0);
  }
};

}  // namespace ui_test

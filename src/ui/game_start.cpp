// The program's entry after the platform start-up, and the start of a game.
#include "ui/game_start.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/counters.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/messages.h"
#include "data/save_game.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/state.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/intro.h"
#include "ui/main_menu.h"
#include "ui/map_view.h"
#include "ui/overview.h"
#include "ui/sound.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

// A font that cannot be loaded ends the game before it starts, with its name on the console.
[[noreturn]] void font_failure(const char* name) {
  platform::video_set_mode(static_cast<platform::video_mode>(saved_video_mode));
  const std::string text = std::string("Cannot load the font ") + name + ".\n";
  platform::console_alert(text.c_str());
  platform::process_exit(255);
}

}  // namespace

int ai_kind_for_level(int level) {
  if (level == 0) return 0;
  if (level >= 1 && level <= 3) return 1;
  if (level >= 4 && level <= 8) return 3;
  return -1;
}

bool game_settings_consistent(int scenario_code, int computer, int allied_kind, int axis_kind) {
  if (scenario_code < 1 || scenario_code > 4 || computer < 0 || computer > 3) return false;
  if (allied_kind < 0 || allied_kind > 3 || axis_kind < 0 || axis_kind > 3) return false;
  if (computer == 1 && (allied_kind == 0 || axis_kind > 0)) return false;
  if (computer == 2 && (allied_kind > 0 || axis_kind == 0)) return false;
  if (computer == 3 && (allied_kind == 0 || axis_kind == 0)) return false;
  return true;
}

bool is_intro_argument(const char* text) {
  if (text == nullptr) return false;
  if (*text == '-' || *text == '+') ++text;
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

bool check_start_files() {
  static constexpr const char* start_files[] = {
      "palette.pcx", "message.fgf", "intro.pcx",  "scenpic.img",
      "checkse2.img", "leftar.img", "rightar.img",
  };
  const std::string folder = platform::platform_settings().data_dir;
  std::error_code ec;
  const bool folder_found = std::filesystem::is_directory(folder, ec);
  for (const char* name : start_files) {
    if (folder_found && platform::file_exists(name)) continue;
    const std::string text =
        folder_found ? "The data set in the folder " + folder + " is incomplete: " + name +
                           " is missing.\n"
                     : "The data folder " + folder + " does not exist, so " + name +
                           " and the rest of the data set are missing (see --data).\n";
    platform::console_alert(text.c_str());
    return false;
  }
  return true;
}

int program_main(int argc, char** argv) {
  saved_video_mode = static_cast<int>(platform::video_get_mode());
  if (!check_start_files()) return 255;
  alloc_work_buffers();
  platform::mouse_init();
  sound_init();
  // Only a number as the one argument plays the intro.
  if (argc == 2 && is_intro_argument(argv[1])) {
    std::sscanf(argv[1], "%d", &svga_method);
    play_intro();
  }
  platform::video_set_mode(platform::video_mode::game_16);
  // The menu's and the game's colours come from this picture: without it the data set is
  // damaged.
  if (platform::pcx_show("palette.pcx", 0, 0, true) != platform::picture_result::ok) {
    fatal_crit_args3(10, "palette.pcx", 0, 0);
  }
  menu_game_start = start_game;
  show_main_menu();
  return 0;
}

bool prepare_game(int mode, const char* save_name, int scenario_code, int computer, int axis,
                  int allied, int allies_from_file, int axis_from_file) {
  // Nothing a game played before in this process left carries over.
  reset_state_of_play();
  if (ui_hooks.reset_computer_player != nullptr) ui_hooks.reset_computer_player();
  alloc_work_buffers();
  seed_random(platform::clock_seed_value());
  platform::video_set_mode(platform::video_mode::game_16);
  platform::mouse_init();
  clear_screen(7);
  open_map_window();
  load_hex_map();
  setup_script_sides = (allies_from_file != 0 ? 1 : 0) + (axis_from_file != 0 ? 2 : 0);
  if (mode == start_saved_game) {
    // The saved counters are rebuilt on their definitions and spare pools. A refused file
    // leaves the game as it was: back to the caller (the main menu).
    load_counters();
    if (!load_game(save_name != nullptr ? save_name : "")) return false;
    game_loaded = 1;
    // The saved game brought its own map style: the pictures follow it.
    close_map_files();
    open_map_files();
  } else {
    game::scenario = scenario_code;
    computer_sides = computer;
    allied_level = allied;
    axis_level = axis;
    allied_ai_kind = ai_kind_for_level(allied);
    axis_ai_kind = ai_kind_for_level(axis);
    if (!game_settings_consistent(game::scenario, computer_sides, allied_ai_kind, axis_ai_kind)) {
      fatal_crit(fatal_bad_game_settings);
    }
    load_counters();
    game_loaded = 0;
  }
  map_state_ready = 1;
  draw_strategic_map();
  if (load_small_font("small11.fgf") != 0) font_failure("small11.fgf");
  if (load_message_fonts("message.fgf") != 0) font_failure("message.fgf");
  platform::pcx_show("inter3.pcx", 0, 364, true);
  open_scroll_pad();
  open_small_map_window();
  load_iw_buffer();
  open_hex_panel();
  open_magnifier_window();
  open_odds_window();
  open_prompt_window();
  open_button_window();
  open_phase_window();
  if (mode != start_saved_game) {
    if (ui_hooks.start_setup_phase != nullptr) {
      ui_hooks.start_setup_phase();
    } else {
      // Without the phase machine the scenario is still loaded, so its map stands, and
      // the game waits in the set-up phase.
      load_scenario();
      phase = 1;
      step = 1;
    }
    // The map was drawn before the scenario gave its lines, controllers and the units of a
    // setup script: the first paint of the set-up shows them.
    draw_map_window(map_window, 5, 14);
    open_calendar_window();
    draw_window(hex_panel_window);
  } else {
    open_calendar_window();
    set_work_buffer(0);
    if (ui_hooks.end_player_turn != nullptr) ui_hooks.end_player_turn();
  }
  animate_turn_indicator();
  platform::video_set_colour(15);
  play_sound("assembly.raw");
  if (ui_hooks.load_ops_files != nullptr) ui_hooks.load_ops_files();
  // The western approach hex (0, 2) always counts as the West front's water.
  hex_record& approach = hex_map[0][2];
  approach.control = (approach.control & 0x0FFFFFFFu) | (1u << 28);
  return true;
}

void start_game(int mode, const char* save_name, int scenario_code, int computer, int axis,
                int allied, int allies_from_file, int axis_from_file) {
  if (!prepare_game(mode, save_name, scenario_code, computer, axis, allied, allies_from_file,
                    axis_from_file)) {
    return;
  }
  run_event_loop();
}

}  // namespace game

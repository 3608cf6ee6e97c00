// Tests of the main menu driven by posted clicks: its outcomes, "info.bin", the saved-game
// chooser, the ways out, and the screen it draws.
#include "ui/main_menu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/video.h"
#include "ui/dialogs.h"
#include "ui/state.h"
#include "ui_fixture.h"

namespace {

using namespace game;

// A font of blank 8 x 8 glyphs: enough to measure and print.
std::string blank_font() {
  std::string f;
  f.push_back(2);
  f.push_back(8);
  f.append(96, '\x08');
  f.append(96, '\x08');
  f.append(96 * 16, '\0');
  return f;
}

// A saved game's header: description, scenario at 192, turn at 204.
std::string saved_game(const std::string& description, std::int32_t scen, std::int32_t turn) {
  std::string b(208, '\0');
  b.replace(0, std::min<std::size_t>(description.size(), 180), description.substr(0, 180));
  for (int i = 0; i < 4; ++i) {
    b[192 + static_cast<std::size_t>(i)] = static_cast<char>((scen >> (8 * i)) & 0xFF);
    b[204 + static_cast<std::size_t>(i)] = static_cast<char>((turn >> (8 * i)) & 0xFF);
  }
  return b;
}

struct start_call {
  int mode;
  std::string name;
  int scenario, sides, axis_level, allied_level, allies_file, axis_file;
};
std::vector<start_call> starts;

void record_start(int mode, const char* name, int scen, int sides, int axis_level, int allied_level,
                  int allies_file, int axis_file) {
  starts.push_back({mode, name, scen, sides, axis_level, allied_level, allies_file, axis_file});
  quit_flag = 1;  // the real game start never returns
}

// Screen points of the menu's buttons (window corner (81, 128) plus the button's centre).
std::string click(int rx, int ry) {
  return "click 1 " + std::to_string(81 + rx) + " " + std::to_string(128 + ry) + "\n";
}
const std::string scenario_1942 = click(21, 61), scenario_1944 = click(21, 86),
                  campaign = click(21, 111), axis_computer = click(151, 177),
                  allies_computer = click(151, 207), allies_human = click(74, 207),
                  allies_file = click(220, 318), axis_file = click(220, 278),
                  axis_up = click(410, 178), allies_down = click(381, 208),
                  new_game = click(393, 26), load_game = click(393, 66),
                  exit_game = click(393, 105);

// What the idle hook saw: the message box's text, and the page when the menu idled.
std::string box_text;
std::vector<std::uint8_t> idle_screen;

class menu : public ui_test::kit {
 protected:
  std::string data, user;

  void SetUp() override {
    ui_test::kit::SetUp();
    data = root + "/data";
    user = root + "/user";
    platform_test::write_bytes(data + "/message.fgf", blank_font());
    ui_test::write_file(data + "/checkse2.img", 128, 0x55);
    ui_test::write_file(data + "/leftar.img", 190, 0x0C);
    ui_test::write_file(data + "/rightar.img", 190, 0x0C);
    // Picture k of the scenario pictures is all colour k.
    std::string pictures;
    for (int k = 1; k <= 4; ++k) pictures.append(13560, static_cast<char>(0x11 * k));
    platform_test::write_bytes(data + "/scenpic.img", pictures);
    starts.clear();
    menu_game_start = record_start;
    reset_menu();
  }
  void TearDown() override {
    menu_game_start = nullptr;
    ui_test::kit::TearDown();
  }
  static void reset_menu() {
    scenario = 1;
    axis_is_computer = allies_is_computer = 0;
    axis_menu_level = allied_menu_level = 3;
    allies_from_file = axis_from_file = 0;
    mouse_ready = 0;
    quit_flag = 0;
  }
  // Opens the menu in the game mode and plays the script until the game start is called.
  void run(const std::string& script) {
    reset_menu();
    platform::video_set_mode(platform::video_mode::game_16);
    ASSERT_TRUE(platform::headless_load_script(script.c_str()));
    show_main_menu();
  }
};

TEST_F(menu, NewGameHandsTheChoicesOverAndWritesInfoBin) {
  struct outcome_case {
    const char* what;
    std::string clicks;
    start_call expected;
  } cases[] = {
      {"defaults: 1939, both human, levels 0", "", {8, "", 1, 0, 0, 0, 0, 0}},
      {"1944, Axis computer two levels up, Allies from file",
       scenario_1944 + axis_computer + axis_up + axis_up + allies_file,
       {8, "", 3, 2, 5, 0, 1, 0}},
      {"campaign, both computer, Allies down to Novice and no further, file refused",
       campaign + axis_computer + allies_computer + allies_down + allies_down + allies_down +
           axis_file + allies_file,
       {8, "", 4, 3, 3, 1, 0, 0}},
      {"level arrows do nothing for a human side; computer forces Manual, human allows File",
       scenario_1942 + axis_up + allies_file + allies_computer + allies_human + allies_file +
           axis_file,
       {8, "", 2, 0, 0, 0, 1, 1}},
      {"Master is the top level",
       axis_computer + axis_up + axis_up + axis_up + axis_up + axis_up + axis_up + axis_up,
       {8, "", 1, 2, 8, 0, 0, 0}},
  };
  for (const outcome_case& c : cases) {
    SCOPED_TRACE(c.what);
    starts.clear();
    run(c.clicks + new_game);
    ASSERT_EQ(starts.size(), 1u);
    const start_call& s = starts[0];
    const start_call& e = c.expected;
    EXPECT_EQ(s.mode, e.mode);
    EXPECT_EQ(s.name, e.name);
    EXPECT_EQ(s.scenario, e.scenario);
    EXPECT_EQ(s.sides, e.sides);
    EXPECT_EQ(s.axis_level, e.axis_level);
    EXPECT_EQ(s.allied_level, e.allied_level);
    EXPECT_EQ(s.allies_file, e.allies_file);
    EXPECT_EQ(s.axis_file, e.axis_file);
    std::string info(8, '\0');
    for (int i = 0; i < 4; ++i) {
      info[static_cast<std::size_t>(i)] = static_cast<char>((e.scenario >> (8 * i)) & 0xFF);
      info[4 + static_cast<std::size_t>(i)] = static_cast<char>((e.sides >> (8 * i)) & 0xFF);
    }
    EXPECT_EQ(platform_test::read_bytes(user + "/info.bin"), info);
    // The game starts from the start-up mode, with the menu's window and check mark gone.
    EXPECT_EQ(platform::video_get_mode(), platform::video_mode::text);
    EXPECT_EQ(window_list, nullptr);
    EXPECT_EQ(menu_check_mark, nullptr);
  }
}

TEST_F(menu, InfoBinThatCannotBeWrittenDoesNotStopTheGame) {
  platform::headless_set_write_limit(0);
  run(new_game);
  platform::headless_set_write_limit(-1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].mode, 8);
}

TEST_F(menu, ScreenShowsTheMenuPartsInPlace) {
  // Stop in the menu after choosing 1944 and Axis computer, and look at the page.
  reset_menu();
  platform::video_set_mode(platform::video_mode::game_16);
  ASSERT_TRUE(platform::headless_load_script((scenario_1944 + axis_computer).c_str()));
  platform::headless_set_idle_hook([] { quit_flag = 1; });
  show_main_menu();
  platform::headless_set_idle_hook(nullptr);
  const std::vector<std::uint8_t> page = ui_test::screen();
  auto at = [&page](int x, int y) { return page[static_cast<std::size_t>(y * 640 + x)]; };
  // The 1944 picture (colour 3) fills 201..426 x 134..253, opaque.
  EXPECT_EQ(at(201, 253), 3);
  EXPECT_EQ(at(426, 134), 3);
  EXPECT_EQ(at(300, 200), 3);
  EXPECT_NE(at(200, 200), 3);
  // The level boxes in colour 13, the New Game face in 13, outside the window colour 0.
  EXPECT_EQ(at(420, 300), 13);
  EXPECT_EQ(at(420, 340), 13);
  EXPECT_EQ(at(81 + 393, 128 + 30), 13);
  EXPECT_EQ(at(40, 40), 0);
  EXPECT_EQ(axis_is_computer, 1);
  EXPECT_EQ(scenario, 3);
  EXPECT_TRUE(starts.empty());
  while (window_list != nullptr) close_window(window_list->id);
}

TEST_F(menu, SavedGameEntriesAreBoundedWhateverTheFileHolds) {
  platform_test::write_bytes(user + "/ivsave00.ivg", saved_game("Autumn push", 4, 10));
  platform_test::write_bytes(user + "/ivsave01.ivg", saved_game(std::string(180, 'x'), 9, -3));
  platform_test::write_bytes(user + "/ivsave02.ivg", std::string(50, 'y'));
  EXPECT_EQ(saved_game_entry("ivsave00.ivg"), "Camp: Fall41 - Autumn push");
  const std::string unterminated = saved_game_entry("ivsave01.ivg");
  EXPECT_EQ(unterminated.rfind("?39 - xxx", 0), 0u) << unterminated;
  EXPECT_EQ(unterminated.size(), 99u);
  // A file cut short, or not there, is listed by its name.
  EXPECT_EQ(saved_game_entry("ivsave02.ivg"), "ivsave02.ivg");
  EXPECT_EQ(saved_game_entry("ivsave03.ivg"), "ivsave03.ivg");
}

// The chooser's captions and width as the idle hook found them.
std::vector<std::string> captions;
int chooser_width = 0;

TEST_F(menu, TheLoadListShowsDamagedAndEmptyDescriptionsSafely) {
  // Colour escapes, control codes and high bytes; an empty description; a long one.
  platform_test::write_bytes(user + "/ivsave00.ivg",
                             saved_game(std::string("Ber\x7f\x05lin\x01\x80\xff!"), 1, 0));
  platform_test::write_bytes(user + "/ivsave01.ivg", saved_game("", 2, 13));
  platform_test::write_bytes(user + "/ivsave02.ivg", saved_game(std::string(180, 'w'), 3, 21));
  EXPECT_EQ(saved_game_entry("ivsave00.ivg"), "Sc1939: Spr39 - Ber??lin??\?!");
  EXPECT_EQ(saved_game_entry("ivsave01.ivg"), "Sc1942: Sum42 - ivsave01.ivg");
  captions.clear();
  platform::headless_set_idle_hook([] {
    if (dialog_kind != dialog_list) {
      if (!captions.empty()) start_menu_choice(13, 1);  // back in the menu: "New Game"
      return;
    }
    if (!captions.empty()) return;
    const window_record* w = find_window(1);
    if (w != nullptr) chooser_width = w->x2 - w->x1 + 1;
    for (int id = 1; id <= 4; ++id) {
      const button_record* b = find_button(1, id);
      if (b != nullptr) captions.emplace_back(reinterpret_cast<const char*>(b->image));
    }
    pick_chooser_entry(4, 1);  // "Done"
  });
  run(load_game);
  platform::headless_set_idle_hook(nullptr);
  ASSERT_EQ(captions.size(), 4u);
  EXPECT_EQ(captions[0], "Sc1939: Spr39 - Ber??lin??\?!");
  EXPECT_EQ(captions[1], "Sc1942: Sum42 - ivsave01.ivg");
  // Cut to the entry's width (8-pixel glyphs here), so the list stays on the screen.
  EXPECT_EQ(captions[2], "Sc1944: Sum44 - " + std::string(70 - 16, 'w'));
  EXPECT_EQ(captions[3], "Done");
  EXPECT_LE(chooser_width, 640);
}

TEST_F(menu, LoadGamePicksAFileThroughThePagedChooser) {
  // Without saved games "Load Game" says so in one line; the menu stays for "New Game".
  box_text.clear();
  platform::headless_set_idle_hook([] {
    if (dialog_kind == dialog_message) {
      box_text = dialog_lines != nullptr ? dialog_lines[0] : "";
      quit_flag = 1;  // "Ok"
    } else if (!box_text.empty()) {
      start_menu_choice(13, 1);  // back in the menu: "New Game"
    }
  });
  run(load_game);
  platform::headless_set_idle_hook(nullptr);
  EXPECT_EQ(box_text, "There is no saved game to load.");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].mode, 8);

  // 25 saved games: page 1..10, next 11..19, back: the first page again shows 1..10.
  for (int n = 0; n < 25; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "/ivsave%02d.ivg", n);
    platform_test::write_bytes(user + name, saved_game("game", 1, n));
  }
  starts.clear();
  // Rows of 12-row pages lie at y 60 + 30 r (window 420 high, centred).
  run(load_game + "click 1 320 370\n" + "click 1 320 70\n" + "click 1 320 340\n");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].mode, 2);
  EXPECT_EQ(starts[0].name, "ivsave09.ivg");
  EXPECT_TRUE(platform::file_exists("ivscr.tmp", platform::file_area::user));

  // "Done" leaves the menu as it was.
  starts.clear();
  run(load_game + "click 1 320 400\n" + new_game);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].mode, 8);
}

TEST_F(menu, RefusedSavedGameBringsTheMenuBack) {
  platform_test::write_bytes(user + "/ivsave00.ivg", saved_game("damaged", 1, 0));
  // The game start returns only for a saved game it refused.
  menu_game_start = [](int mode, const char* name, int scen, int sides, int axis_level,
                       int allied_level, int allies_file, int axis_file) {
    starts.push_back({mode, name, scen, sides, axis_level, allied_level, allies_file, axis_file});
    if (mode != 2) quit_flag = 1;
  };
  // One entry: the chooser's first row lies at y 210..231. A click made while the menu is
  // being opened again is lost with the mode change, so the script waits for it.
  run(load_game + "click 1 320 220\nwait 500\n" + scenario_1942 + new_game);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].mode, 2);
  EXPECT_EQ(starts[0].name, "ivsave00.ivg");
  EXPECT_EQ(starts[1].mode, 8);
  EXPECT_EQ(starts[1].scenario, 2);
}


TEST_F(menu, NoRoomForTheScreenCopyShowsItsMessageAndTheMenuStays) {
  platform_test::write_bytes(user + "/ivsave00.ivg", saved_game("game", 1, 0));
  // The hook closes the message box, then stops the menu after keeping its page.
  platform::headless_set_idle_hook([] {
    if (dialog_kind == dialog_message) {
      box_text = dialog_lines != nullptr ? dialog_lines[0] : "";
      quit_flag = 1;
      return;
    }
    idle_screen = ui_test::screen();
    quit_flag = 1;
  });
  // The turn indicator stands still in the menu: no game has made its frames.
  turn_indicator_frame = 2;
  run("");
  EXPECT_EQ(turn_indicator_frame, 7);
  const std::vector<std::uint8_t> untouched = idle_screen;
  while (window_list != nullptr) close_window(window_list->id);
  platform::headless_set_write_limit(0);
  run(load_game);
  platform::headless_set_write_limit(-1);
  platform::headless_set_idle_hook(nullptr);
  EXPECT_EQ(box_text, "Out of Temp Disk Space, Function unvailable");
  EXPECT_TRUE(starts.empty());
  ASSERT_NE(find_window(1), nullptr);
  // The box put back the menu's screen as it was.
  EXPECT_TRUE(idle_screen == untouched);
  while (window_list != nullptr) close_window(window_list->id);
}

TEST_F(menu, WaysOutEndWithTheirStatus) {
  struct exit_case {
    const char* what;
    std::string script;
    bool mouse;
    int status;
    const char* output;
    bool font = true;
  } cases[] = {
      {"Exit Game", exit_game, true, 0, ""},
      {"the window's close button", "close\n", true, 0, ""},
      {"the close button in the chooser", load_game + "close\n", true, 0, ""},
      {"no mouse", "", false, 255, "ERROR:  No mouse driver loaded.\n"},
      {"no menu font", exit_game, true, 255, "message.fgf in the data folder", false},
  };
  platform_test::write_bytes(user + "/ivsave00.ivg", saved_game("game", 1, 0));
  for (const exit_case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform_test::child_result r = platform_test::run_child([&c, this] {
      if (!c.font) std::remove((data + "/message.fgf").c_str());
      platform::headless_set_mouse_present(c.mouse);
      reset_menu();
      platform::video_set_mode(platform::video_mode::game_16);
      platform::headless_load_script(c.script.c_str());
      show_main_menu();
    });
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.output.find(c.output), std::string::npos);
  }
  EXPECT_TRUE(starts.empty());
}

}  // namespace

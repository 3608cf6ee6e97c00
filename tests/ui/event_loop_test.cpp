// The event loop: hot keys per dialog, the computer's mode and step, pacing by time.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/hooks.h"
#include "platform/headless.h"
#include "platform/sound.h"
#include "platform/timer.h"
#include "ui/choosers.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"
#include "ui/prompt.h"
#include "ui/state.h"
#include "ui/windows.h"
#include "ui_fixture.h"

namespace {

using namespace game;

std::string fired;  // one letter per hot-key routine reached
void on_b() { fired += 'b'; }
void on_d(int, int) { fired += 'd'; }
void on_h() { fired += 'h'; }
void on_s() { fired += 's'; }
void on_u() { fired += 'u'; }
void on_x() { fired += 'x'; }
void on_z() { fired += 'z'; }
void on_f3() { fired += '3'; }
void on_f9(int, int) { fired += '9'; }
void on_ai_step() {
  ai_step_pending = 0;
  fired += 'A';
}

class loop : public ui_test::kit {
 protected:
  void SetUp() override {
    kit::SetUp();
    fired.clear();
    ui_hooks.start_remove_bridgehead = on_b;
    ui_hooks.press_done = on_d;
    ui_hooks.toggle_hex_control = on_h;
    ui_hooks.toggle_sound = on_s;
    ui_hooks.undo_front_option = on_u;
    ui_hooks.modify_growth_percentages = on_x;
    ui_hooks.modify_brp_base = on_z;
    ui_hooks.toggle_overview = on_f3;
    ui_hooks.show_status_menu = on_f9;
    ui_hooks.run_ai_step = on_ai_step;
  }
};

TEST_F(loop, HotKeysActOnlyWhereTheirDialogKindAllows) {
  struct key_case {
    int key, scan;
    char routine;
  } keys[] = {{'b', 0, 'b'}, {'D', 0, 'd'}, {'h', 0, 'h'}, {'s', 0, 's'}, {'u', 0, 'u'},
              {'x', 0, 'x'}, {'Z', 0, 'z'}, {0, 61, '3'},  {0, 67, '9'}};
  struct context {
    const char* name;
    void (*run)();
  } contexts[] = {
      {"no dialog",
       [] {
         ai_driven = 1;
         run_event_loop();
         ai_driven = 0;
       }},
      {"message box",
       [] {
         post_key('o', 0);
         show_message("Message");
       }},
      {"yes/no box",
       [] {
         post_key('n', 0);
         const char* line[] = {"Question?"};
         ask_yes_no(line, 1);
       }},
      {"list chooser",
       [] {
         post_key('d', 0);
         const char* list[] = {"One", "Two"};
         std::int16_t first = 1;
         std::int16_t last = 2;
         choose_from_list("List", list, 2, first, last);
       }},
      {"number chooser",
       [] {
         post_key('d', 0);
         choose_number("Number", "Text", 5);
       }},
  };
  phase = 4;  // the front options, where u applies
  step = 3;
  axis_ai_kind = 3;  // the economy editors are open
  for (const context& c : contexts) {
    for (const key_case& k : keys) {
      SCOPED_TRACE(std::string(c.name) + " key " + std::to_string(k.key) + "/" +
                   std::to_string(k.scan));
      fired.clear();
      ai_step_pending = 1;
      post_key(k.key, k.scan);
      c.run();
      clear_event_queue();
      bool no_dialog = std::strcmp(c.name, "no dialog") == 0;
      std::string expected = no_dialog ? std::string("A") + k.routine : "";
      if (!no_dialog) {
        // The computer's step waits until no dialog is open.
        EXPECT_EQ(ai_step_pending, 1);
      }
      EXPECT_EQ(fired, expected);
      EXPECT_EQ(dialog_kind, 0);
    }
  }
}

TEST_F(loop, ComputerPlayerSwitchesActEvenInADialogAndArmTheComputer) {
  struct toggle_case {
    char key;
    int sides_before, allied_before, axis_before;
    int sides, allied, axis;
    const char* prompt;
  } cases[] = {
      {'Q', 2, 0, 3, 3, 3, 3, "Allied AI is ON"},
      {'Q', 3, 3, 3, 2, 0, 3, "Allied AI is OFF"},
      {'Q', 0, 0, 0, 1, 3, 0, "Allied AI is ON"},
      {'W', 1, 3, 0, 3, 3, 3, "Axis AI is ON"},
      {'W', 3, 1, 3, 1, 1, 0, "Axis AI is OFF"},
      {'W', 2, 0, 1, 0, 0, 0, "Axis AI is OFF"},
      {'q', 0, 0, 0, 0, 0, 0, ""},  // upper case only
  };
  for (const toggle_case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " " + c.prompt);
    computer_sides = c.sides_before;
    allied_ai_kind = c.allied_before;
    axis_ai_kind = c.axis_before;
    ai_step_pending = 0;
    prompt_text.fill(0);
    post_key(c.key, 0);
    post_key('o', 0);
    show_message("A message box is open");
    EXPECT_EQ(computer_sides, c.sides);
    EXPECT_EQ(allied_ai_kind, c.allied);
    EXPECT_EQ(axis_ai_kind, c.axis);
    EXPECT_STREQ(prompt_text.data(), c.prompt);
    bool switched_on = std::strstr(c.prompt, "ON") != nullptr;
    EXPECT_EQ(ai_step_pending, switched_on ? 1 : 0);
  }
}

TEST_F(loop, ComputerDrivenLoopReturnsWhenItsQueueIsEmpty) {
  ai_driven = 1;
  std::int64_t before = platform::clock_ms();
  run_event_loop();  // nothing queued: back at once, nothing waited
  EXPECT_LT(platform::clock_ms() - before, 5);

  post_key('d', 0);  // a queued Done ends the step as the button does
  post_key('b', 0);
  post_key('d', 0);
  run_event_loop();
  EXPECT_EQ(event_queue, nullptr);
  EXPECT_EQ(fired, "dbd");
  EXPECT_EQ(quit_flag, 0);
}

TEST_F(loop, EscAsksBeforeTheGameEnds) {
  // No: the game goes on.
  ASSERT_TRUE(platform::headless_load_script("key 27 0\nkey n\n"));
  bool lamp_busy = false;
  for (int i = 0; i < 50; ++i) event_loop_pass(lamp_busy);
  EXPECT_EQ(exit_question_open, 0);
  EXPECT_EQ(dialog_kind, 0);
  // Yes: the farewell line and status 0, a normal end.
  EXPECT_EXIT(
      {
        platform::headless_load_script("key 0 59\nkey y\n");
        for (;;) event_loop_pass(lamp_busy);
      },
      ::testing::ExitedWithCode(0), "");
  // The window's close button asks the same question: No goes on, Yes ends the game.
  ASSERT_TRUE(platform::headless_load_script("close\nwait 100\nkey n\n"));
  for (int i = 0; i < 50; ++i) event_loop_pass(lamp_busy);
  EXPECT_EQ(exit_question_open, 0);
  EXPECT_EQ(dialog_kind, 0);
  EXPECT_FALSE(platform::platform_take_close_request());  // the loop took it
  EXPECT_EXIT(
      {
        // Past the second-request window of the layer, which would end the run by itself.
        platform::headless_load_script("wait 4000\nclose\nwait 100\nkey y\n");
        for (;;) event_loop_pass(lamp_busy);
      },
      ::testing::ExitedWithCode(0), "");
}

std::vector<std::string> queued;  // what the queued choices and hex clicks reached
int build_nation() { return 5; }
int slot_is_air(int, int slot) { return slot == 9 ? 1 : 0; }
void select_slot(int nation, int slot) {
  queued.push_back("select " + std::to_string(nation) + "/" + std::to_string(slot));
}
void slot_position(int, int slot, int& x, int& y) {
  x = 225 + 50 * slot;
  y = 395;
}
void hex_clicked(int kind, int col, int row, int button) {
  queued.push_back("hex " + std::to_string(kind) + " " + std::to_string(col) + "," +
                   std::to_string(row) + " " + std::to_string(button));
}
void pool_window_clicked(int, int x, int y, int button) {
  queued.push_back("click " + std::to_string(x) + "," + std::to_string(y) + " " +
                   std::to_string(button));
}
void leave() { queued.push_back("leave overview"); }

TEST_F(loop, QueuedChoicesAndHexClicksReachTheirRoutines) {
  ui_hooks.get_build_nation = build_nation;
  ui_hooks.pool_slot_is_air = slot_is_air;
  ui_hooks.pool_slot_select = select_slot;
  ui_hooks.pool_slot_screen_pos = slot_position;
  ui_hooks.dispatch_hex_click = hex_clicked;
  ui_hooks.leave_overview = leave;
  create_window(4, 0, 364, 639, 479, 7, pool_window_clicked, [](int, int, int) {});
  queued.clear();
  ai_driven = 1;
  post_pool_choice(9);  // an air slot: selected without a click
  post_pool_choice(2);  // a ground slot: a left click on its button
  post_hex_click(12, 7);
  post_mouse_click(2, 1, 40, 400);
  post_mouse_click(1, 0, 40, 400);  // no press: nothing
  run_event_loop();
  std::vector<std::string> expected = {"select 5/9", "click 325,395 1", "leave overview",
                                       "hex 1 12,7 1", "click 40,400 2"};
  EXPECT_EQ(queued, expected);
}

int scrolls_up = 0;
int scrolls_down = 0;
int scrolls_left = 0;
void count_up(int) { ++scrolls_up; }
void count_down(int) { ++scrolls_down; }
void count_left(int) { ++scrolls_left; }

TEST_F(loop, EdgeScrollingIsPacedByTime) {
  ui_hooks.scroll_up = count_up;
  ui_hooks.scroll_down = count_down;
  ui_hooks.scroll_left = count_left;
  struct edge_case {
    const char* name;
    int x, y;
    int* counter;
    int expected;  // steps in one second of polling every 10 ms
  } cases[] = {
      {"top", 320, 5, &scrolls_up, 13},     // at once, then every 80 ms
      {"bottom", 320, 478, &scrolls_down, 4},  // at once, then every 320 ms
      {"left", 5, 200, &scrolls_left, 13},
      {"left below the map", 5, 400, &scrolls_left, 0},
  };
  for (const edge_case& c : cases) {
    SCOPED_TRACE(c.name);
    scrolls_up = scrolls_down = scrolls_left = 0;
    platform::headless_move_mouse(320, 240);
    edge_scroll();
    platform::headless_move_mouse(c.x, c.y);
    std::int64_t start = platform::clock_ms();
    while (platform::clock_ms() - start < 1000) {
      edge_scroll();
      platform::headless_advance_ms(10);
    }
    EXPECT_EQ(*c.counter, c.expected);
  }
  // Nothing scrolls under a dialog or while the overview is shown.
  scrolls_up = 0;
  platform::headless_move_mouse(320, 5);
  for (int kind : {0, 1}) {
    dialog_kind = kind;
    overview_mode = 1 - kind;
    edge_scroll_zone = 0;
    for (int i = 0; i < 20; ++i) {
      edge_scroll();
      platform::headless_advance_ms(100);
    }
  }
  EXPECT_EQ(scrolls_up, 0);
}

std::vector<std::string> prompts;  // each text the prompt line showed
std::vector<std::int64_t> prompt_times;  // and when
void record_prompt(int, int, int) {
  prompts.push_back(prompt_text.data());
  prompt_times.push_back(platform::clock_ms());
}

TEST_F(loop, OnlyAPassWithNothingToDoPausesForInput) {
  struct pass_case {
    const char* name;
    int queued_keys;  // 'b' events in the queue
    int step_pending;
    int idles;  // pauses of the one pass
  } cases[] = {
      {"nothing to do", 0, 0, 1},
      {"a queued key", 1, 0, 0},
      {"more queued after this one", 2, 0, 0},
      {"a computer step", 0, 1, 0},
  };
  for (const pass_case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < c.queued_keys; ++i) post_key('b', 0);
    ai_step_pending = static_cast<std::uint8_t>(c.step_pending);
    bool lamp_busy = false;
    std::uint64_t before = platform::platform_statistics().idles;
    event_loop_pass(lamp_busy);
    EXPECT_EQ(platform::platform_statistics().idles - before, static_cast<std::uint64_t>(c.idles));
    clear_event_queue();
  }
}

TEST_F(loop, IdleNoticeAfterAMinuteOncePerStretchWithAComputerSide) {
  create_window(9, 15, 0, 639, 13, 11, ignore_click, record_prompt);
  // The notice goes through the hook table, as the program fills it.
  void (*const kept)(const char*) = data_hooks.bad_click;
  data_hooks.bad_click = bad_click;
  for (int sides : {0, 1}) {
    SCOPED_TRACE(sides);
    computer_sides = sides;
    prompts.clear();
    prompt_times.clear();
    idle_since_ms = platform::clock_ms();
    idle_notice_shown = 0;
    bool lamp_busy = false;
    std::int64_t start = platform::clock_ms();
    while (platform::clock_ms() - start < 130000) event_loop_pass(lamp_busy);
    if (sides == 0) {
      EXPECT_TRUE(prompts.empty());
    } else {
      // Shown, then the old prompt again; not a second time in the same stretch.
      ASSERT_EQ(prompts.size(), 2u);
      EXPECT_EQ(prompts[0], "Waiting for user input!!!");
      EXPECT_GE(prompt_times[0] - start, 60000);
      EXPECT_LT(prompt_times[0] - start, 61000);
    }
  }
  data_hooks.bad_click = kept;
}

TEST_F(loop, RefusalWaitsTwoSecondsForAPersonAndBrieflyForQueuedInput) {
  create_window(9, 15, 0, 639, 13, 11, ignore_click, record_prompt);
  ui_test::write_file(root + "/data/badclick.raw", 50, 128);
  ASSERT_TRUE(platform::sound_open(1));
  sound_on = 1;  // as the sound set-up leaves it when the set-up file names a device
  show_prompt("Move your units");
  struct refusal_case {
    int queued;
    int min_ms, max_ms;
  } cases[] = {{0, 2000, 2100}, {1, 225, 300}};
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.queued);
    prompts.clear();
    queued_input_active = c.queued;
    std::int64_t before = platform::clock_ms();
    bad_click("Stacking limit exceeded");
    std::int64_t waited = platform::clock_ms() - before;
    queued_input_active = 0;
    EXPECT_GE(waited, c.min_ms);
    EXPECT_LE(waited, c.max_ms);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0], "Stacking limit exceeded");
    EXPECT_EQ(prompts[1], "Move your units");
    ASSERT_FALSE(platform::headless_audio_events().empty());
    EXPECT_EQ(platform::headless_audio_events().back().label, "badclick.raw");
  }
}

TEST_F(loop, WaitSecondsCountsTicksAcrossTheWrap) {
  timer_tick();
  tick_wrap_base = tick_total - 1790;  // tick_count is set back to 0 within the wait
  std::int64_t before = platform::clock_ms();
  wait_seconds(2);
  std::int64_t waited = platform::clock_ms() - before;
  EXPECT_GE(waited, 2000);
  EXPECT_LE(waited, 2030);
  EXPECT_LT(tick_count, 100);
}

TEST_F(loop, TurnIndicatorAdvancesOnElevenOfEighteenTicks) {
  std::vector<std::vector<std::uint8_t>> frames;
  for (int k = 0; k < 6; ++k) frames.emplace_back(35 * 44, static_cast<std::uint8_t>((k + 1) * 0x11));
  for (int k = 0; k < 6; ++k) tur_images[static_cast<std::size_t>(k)] = frames[k].data();
  turn_indicator_frame = 0;
  timer_tick();
  last_indicator_tick = tick_count;
  std::int64_t start = tick_total;
  int advances = 0;
  int last_drawn = 0;
  while (tick_total - start <= 18) {  // the ticks start + 1 .. start + 18
    int before = turn_indicator_frame;
    animate_turn_indicator();
    if (turn_indicator_frame != before) {
      ++advances;
      last_drawn = before;
    }
    platform::headless_advance_ms(5);
    timer_tick();
  }
  EXPECT_EQ(advances, 11);
  EXPECT_EQ(turn_indicator_frame, 11 % 6);
  EXPECT_EQ(platform::video_get_pixel(424, 462), last_drawn + 1);  // lower-left corner
  // Stopped (frame 7): nothing is drawn, the frame stays.
  turn_indicator_frame = 7;
  platform::video_set_colour(0);
  platform::video_fill_rect(424, 419, 493, 462);
  for (int i = 0; i < 40; ++i) {
    animate_turn_indicator();
    platform::headless_advance_ms(25);
  }
  EXPECT_EQ(turn_indicator_frame, 7);
  EXPECT_EQ(platform::video_get_pixel(424, 462), 0);
  tur_images = {};
}

std::vector<std::string> titles;
void record_title(int, int, int) { titles.push_back(phase_title != nullptr ? phase_title : "-"); }

TEST_F(loop, PhaseNameLooksUpOnlyWhatTheTableHolds) {
  create_window(11, 499, 466, 636, 476, 11, ignore_click, record_title);
  const char* names[] = {"SET UP", "MOVEMENT", "GROUND MOVEMENT"};
  for (int i = 0; i < 3; ++i) phase_names[static_cast<std::size_t>(i)] = names[i];
  phase_name_count = 3;
  phase_name_index[0][6] = 1;
  phase_name_index[4][6] = 2;
  phase_name_index[5][6] = 200;  // beyond the names read
  struct name_case {
    int phase, step;
    const char* title;
  } cases[] = {
      {6, 4, "GROUND MOVEMENT"},
      {6, 2, "MOVEMENT"},  // index 0: the phase's step-0 name
      {6, 5, "MOVEMENT"},  // out of the names: the title stays
      {99, 0, "MOVEMENT"},  // the game has ended: beyond the table
      {6, 30, "MOVEMENT"},
      {12, 1, nullptr},     // the actions menu's operations are not named
  };
  for (const name_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.phase) + "/" + std::to_string(c.step));
    titles.clear();
    phase = c.phase;
    step = c.step;
    bool lamp_busy = false;
    event_loop_pass(lamp_busy);
    if (c.title == nullptr) {
      EXPECT_TRUE(titles.empty());
    } else {
      ASSERT_EQ(titles.size(), 1u);
      EXPECT_EQ(titles[0], c.title);
    }
  }
  phase_name_index = {};
  phase_names = {};
  phase_name_count = 0;
}

TEST_F(loop, PhaseWindowDrawnUnderADialogIsDrawnAgainWhenItCloses) {
  create_window(11, 499, 466, 636, 476, 11, ignore_click, record_title);
  titles.clear();
  phase_title = "COMBAT";
  // A rule redraws the phase window while a box is up: Q's planning step stands for it.
  ui_hooks.update_allied_priorities = [] { draw_window(11); };
  post_key('Q', 0);
  post_key('o', 0);
  show_message("Box");
  // Once under the box and once after the box restored the screen over it.
  EXPECT_EQ(titles.size(), 2u);
  EXPECT_EQ(phase_title_stale, 0);
}

}  // namespace

// Victory and the end of the game.
#include "play/victory.h"

#include <algorithm>
#include <cstdio>

#include "data/hooks.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "play/phases.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "ui/dialogs.h"
#include "ui/status_figures.h"

namespace game {

namespace {

// Indexed by the level, so the order must follow the scale from 0 to 6 that the level functions
// return.
constexpr const char* level_names[victory_level_count] = {
    "Allied Decisive", "Allied Tactical", "Allied Marginal", "Stalemate",
    "Axis Marginal",   "Axis Tactical",   "Axis Decisive",
};

bool conquered(int n) { return nation_table[static_cast<std::size_t>(n)].status == status_conquered; }

bool allies_conquered() { return conquered(1) && conquered(4) && conquered(2); }

// Achievements over a threshold decide: equal is a stalemate, else up to three levels.
int level_from_margins(int a, int b) {
  // The larger margin sets the level by its own size, not by the difference: margins of 2 and 1
  // give 3 + 2 = 5, Axis Tactical. Margins above 3 count as 3, which keeps the result within 0 to
  // 6.
  if (a == b) return 3;
  return a > b ? 3 + std::min(a, 3) : 3 - std::min(b, 3);
}

// A count at or below the threshold gives 0, so falling short by one or by ten makes no
// difference.
int above(int count, int threshold) { return count > threshold ? count - threshold : 0; }

}  // namespace

const char* victory_level_name(int level) {
  return level >= 0 && level < victory_level_count ? level_names[level] : "";
}

int check_axis_objective_flag() {
  const int axis = count_objectives(2);
  // The flag is set and not cleared here, so reaching 28 once still counts in
  // victory_level_campaign after objectives are lost again.
  if (axis >= 28) axis_objectives_flag = 1;
  return axis;
}

// With 26 Axis and 14 Allied objectives the margins are 2 and 0, which gives level 5.
int victory_level_1939(int axis, int allied) { return level_from_margins(above(axis, 24), above(allied, 14)); }

int victory_level_1942(int axis, int allied) { return level_from_margins(above(axis, 13), above(allied, 25)); }

int victory_level_1944() {
  // A game ended by the conquest of the three Allied majors is the Axis' whatever the turn.
  if (allies_conquered()) return 6;
  // The longer the game lasts, the better for the Axis. The step from turn 25 to 26 goes from 2 to
  // 4, so this scenario has no stalemate.
  if (turn_number <= 23) return 0;
  switch (turn_number) {
    case 24: return 1;
    case 25: return 2;
    case 26: return 4;
    case 27: return 5;
    default: return 6;
  }
}

int victory_level_campaign() {
  // This changes the global turn number, so a second call would count the transfer twice. A
  // conquest on turn 21 is scored as turn 22 and gives the Allies 2 points instead of 3.
  if (siberian_transfer != 0) ++turn_number;
  int a = 0;
  if (conquered(5) && conquered(6)) a = turn_number <= 21 ? 3 : (turn_number <= 23 ? 2 : 1);
  int k = 0;
  for (int n : {1, 2, 3, 4}) k += conquered(n) ? 1 : 0;
  int b = 0;
  // The objective flag matters only when fewer than two of the four majors are conquered.
  if (k == 2) b = 2;
  else if (k >= 3) b = 3;
  else if (axis_objectives_flag != 0) b = 1;
  if (a == b) return 3;
  // The higher score decides alone: b = 2 against a = 1 gives 5, and a = 3 against b = 1 gives 0.
  return b > a ? 3 + b : 3 - a;
}

int check_game_end() {
  // end_game does not return, so a return value of 0 means that play goes on.
  if (conquered(5) && conquered(6)) end_game();
  if (allies_conquered()) end_game();
  // The phasing side differs from the side with the initiative in the second player turn, so both
  // sides finish the last turn.
  if (phasing_side != initiative_side && (turn_number == last_turn || turn_number == 28)) end_game();
  return 0;
}

void end_game() {
  set_phase(phase_game_ended, 0);
  const int axis = count_objectives(2);
  int allied = count_objectives(1);
  if (siberian_transfer == 1 && (scenario == 1 || scenario == 3)) --allied;
  int level = 3;
  switch (scenario) {
    case 1: level = victory_level_1939(axis, allied); break;
    case 2: level = victory_level_1942(axis, allied); break;
    case 3: level = victory_level_1944(); break;
    default: level = victory_level_campaign(); break;
  }
  // The level is shown while the game data and screen buffers still exist; they are released
  // afterwards, just before the exit.
  show_game_over(level);
  // The normal end of the program: status 0, as after the exit question.
  data_hooks.restore_video_mode();
  free_all_game_data();
  data_hooks.free_screen_buffers();
  platform::console_print("Exiting Ironvale...\n");
  platform::process_exit(0);
}

void show_game_over(int level) {
  game_over_level = level;
  platform::mouse_set_visible(false);
  save_restore_screen(0);
  platform::video_dissolve(0, 3);
  const int font = platform::text_load_font("conq18.fgf");
  platform::text_set_alignment(-1, -1);
  platform::text_select_font(font);
  platform::video_set_colour(0);
  char text[64];
  // Levels 0 to 2 and 4 to 6 have a picture and text. Level 3, or a number outside the range, gets
  // a picture alone.
  if (level >= 0 && level <= 2) {
    platform::pcx_show("vic_alli.pcx", 150, 100, false);
    std::snprintf(text, sizeof text, "Game Over: %s Victory", victory_level_name(level));
    play_ui.print_text(170, 200, text);
  } else if (level >= 4 && level <= 6) {
    platform::pcx_show("nazi.pcx", 150, 100, false);
    play_ui.print_text(250, 195, "Game Over");
    std::snprintf(text, sizeof text, "%s Victory", victory_level_name(level));
    play_ui.print_text(215, 215, text);
  } else {
    platform::pcx_show("wall.pcx", 150, 100, false);
  }
  // A handle of 0 means that there is no loaded font to free.
  if (font != 0) platform::text_free_font(font);
  platform::clock_wait_day_ticks(190);
  platform::mouse_set_visible(true);
}

}  // namespace game

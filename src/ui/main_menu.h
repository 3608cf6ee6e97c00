// The main menu: scenario, players, computer levels, set-up preference, and its file chooser.
#pragma once

#include <array>
#include <string>

namespace game {

// Names of the computer levels 0..8 (index = level).
constexpr std::array<const char*, 9> level_names = {
    "None", "Novice", "Easy", "Normal", "Challenging", "Difficult", "Expert", "Hard", "Master"};

// Builds the menu and runs its loop. Returns only when the loop ends without a game
// started (no game start set); "Exit Game" and the window's close button end the program.
void show_main_menu();
// The menu's window and buttons, drawn (the menu without its loop).
void build_main_menu();
// The loop of the menu and of its file chooser, until quit_flag is set. The first time it
// makes sure a mouse is present.
void run_menu_loop();
// Drawing: the window, the level names, the scenario picture, the set-up toggles.
void draw_main_menu(int window_id, int x1, int y1);
void draw_level_names();
void show_scenario_picture();
void force_manual_setup();
// Button routines of the menu.
void pick_scenario(int button_id, int mouse_button);
void pick_player_kind(int button_id, int mouse_button);
void pick_setup_preference(int button_id, int mouse_button);
void step_computer_level(int button_id, int mouse_button);
void start_menu_choice(int button_id, int mouse_button);

// The saved-game chooser: the chosen file's name, empty for "Done" or when it cannot open.
std::string choose_saved_game();
// The chooser's line for one saved game: scenario prefix, season, year, description (the
// file name when it is empty; "?" for each byte that is not printable); the file name alone
// for a file that cannot be read.
std::string saved_game_entry(const std::string& file_name);
// The text cut at its end to at most `width` pixels in the font.
std::string fit_text_width(const std::string& text, int font, int width);
// The menu's paged list chooser: the entry 1..count, 0 for "Done", -1 when the screen could
// not be saved.
int choose_paged_entry(const char* title, const char* const* entries, int count, int& first,
                       int& last);
void draw_chooser_window(int window_id, int x1, int y1);
void pick_chooser_entry(int button_id, int mouse_button);

}  // namespace game

// Victory and the end of the game: the end conditions, the victory level of each scenario,
// the campaign's objective test after game turn 19, and the game-over screen.
#pragma once

namespace game {

// Victory levels 0 "Allied Decisive" .. 3 "Stalemate" .. 6 "Axis Decisive".
constexpr int victory_level_count = 7;
// The level's name ("" outside 0..6).
const char* victory_level_name(int level);

// Counts the Axis objectives and sets axis_objectives_flag when they are 28 or more; returns
// the count.
int check_axis_objective_flag();
// The level from the objectives each side holds (1939 and 1942 scenarios).
int victory_level_1939(int axis, int allied);
int victory_level_1942(int axis, int allied);
// The 1944 level from the turn the game ends on; Axis Decisive when the Allies were conquered.
int victory_level_1944();
// The campaign's level from the turn and the conquests (turn_number is raised by one first
// when the Free Siberian Transfer was used).
int victory_level_campaign();
// Ends the game when Germany and Italy, or France, Britain and the U.S.S.R., are conquered,
// or the second player turn of the last game turn is at its end of combat; else returns 0.
int check_game_end();
// The end of the game: the victory level, the game-over screen, and the program ends.
[[noreturn]] void end_game();
// The game-over screen of the level (its picture and texts, about ten seconds).
void show_game_over(int level);

}  // namespace game

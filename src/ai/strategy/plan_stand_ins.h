// Services of the rules and of the computer's input that the turn plans call; their owners
// define them (these declarations match theirs).
#pragma once

namespace game {

void post_declaration_clicks(int declarer, int target);
void post_front_option_clicks(int east, int west, int med);
void break_up_air_units(int alignment);
int defense_multiplier(int col, int row, int directions);

}  // namespace game

// Declarations of war.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// Done of the declarations of war.
void end_dow_step();
// Hex click of the declarations of war.
void click_declare_war(int, int, int, int);
// The flag panel under the point of panel window 4, 99 none.
int flag_at(int x, int y);
// Draws flag panel k of the nation (nothing until the declarations are built).
void draw_flag_panel(int nation, int k);

// Begins the declarations of war (step 4.1).
void start_dow_step();

}  // namespace game

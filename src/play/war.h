// Declarations of war.
// Not built yet: each routine does the least, so the phase table can call it.
#pragma once

namespace game {

// Done of the declarations of war.
void end_dow_step();
// Hex click of the declarations of war.
void click_declare_war(int, int, int, int);

// Begins the declarations of war (step 4.1).
void start_dow_step();

// Least forms until the declarations of war are built: cancelling a declaration does
// nothing; no country holds an Axis garrison.
void cancel_dow(int a, int b);
int has_axis_garrison(int country);

}  // namespace game

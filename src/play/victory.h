// Victory and game end.
// Not built yet: each routine does the least, so the rules can call it.
#pragma once

namespace game {

// Ends the game when a side is conquered or the last turn is over (not built yet: nothing).
void check_game_end();

}  // namespace game

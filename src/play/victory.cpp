// Victory and game end: the least form of each routine.
#include "play/victory.h"

namespace game {

void check_game_end() { }

}  // namespace game

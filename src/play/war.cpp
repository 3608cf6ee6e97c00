// Declarations of war: the least form of each routine.
#include "play/war.h"

namespace game {

void end_dow_step() { }

void click_declare_war(int, int, int, int) { }

}  // namespace game

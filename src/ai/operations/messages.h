// The computer opponent's numbered messages ("aimess.txt"), shown in developer mode only.
#pragma once

namespace game {

// Shows AI message `number` in developer mode; otherwise nothing.
void show_ai_message(int number);

}  // namespace game

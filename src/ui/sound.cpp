// The least sound service: silent until the sound set-up is built on the platform's voices.
#include "ui/sound.h"

namespace game {

void play_sound(const char* /*name*/) {}

void beep() {}

}  // namespace game

// The prompt line; drawing comes with the screen.
#include "ui/prompt.h"

namespace game {

void show_prompt(const char*) {}

void bad_click(const char*) {}

}  // namespace game

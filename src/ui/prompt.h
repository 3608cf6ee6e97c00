// The prompt line and the refusal feedback.
#pragma once

namespace game {

// Shows a text in the prompt line (no screen yet: nothing shown).
void show_prompt(const char* text);
// A refusal: bad-click sound, the text in the prompt line, a pause, the old prompt again (no
// screen yet: nothing shown).
void bad_click(const char* text);

}  // namespace game

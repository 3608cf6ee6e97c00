// The prompt line and the refusal feedback.
#pragma once

namespace game {

// Copies the text into prompt_text and redraws the prompt window (window 9).
void show_prompt(const char* text);
// A refusal: bad-click sound, the text in the prompt line, a pause, the old prompt again.
void bad_click(const char* text);

}  // namespace game

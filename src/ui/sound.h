// The sounds the user interface makes: samples by file name and the refusal tone.
#pragma once

namespace game {

// Plays a sample file ("ivbut.raw", "badclick.raw"); a new sample cuts the one playing.
// Silent until the sound set-up has opened the output.
void play_sound(const char* name);
// The speaker tone for clicks that are not allowed at all (200 Hz for 100 ms).
void beep();

}  // namespace game

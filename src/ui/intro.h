// The intro: the logo and title animations, the eyes picture with its fade, and their sounds.
#pragma once

namespace game {

// The whole intro, played when the program has its one command-line argument: the logo,
// the eyes, the title with "Hit any key to Start", then it waits until a key is waiting (the
// key is left for the main menu). Esc during an animation skips the animations.
void play_intro();
// One animation in the 640 x 480, 256-colour mode; with wait_for_key the title text and the
// wait for a key follow. Ends in the start-up video mode.
void play_intro_flic(const char* name, int wait_for_key);
// Plays the frames of one animation file at the point set by play_intro_flic: at most 50
// frames when short_play is nonzero, else 200. Esc sets intro_skipped and stops it.
void play_flic_file(const char* name, int short_play);
// The eyes picture faded in and out in the 320 x 400, 256-colour mode; a key ends the fade.
void show_eyes();
// Loads all 256 colours with the eyes palette scaled by fade_level percent.
void scale_palette();
// Fades the current 256 colours to black in 64 steps.
void fade_out_palette();
// Sets the video mode found at start-up.
void restore_saved_mode();

}  // namespace game

// The intro: the logo and title animations, the eyes picture with its fade, and their sounds.
#pragma once

namespace game {

// The whole intro, played when the program has its one command-line argument: the logo,
// the eyes, the title with "Hit any key to Start". Any key or click ends it at once and sets
// intro_skipped (a key is left waiting for the main menu); a missing or damaged animation is
// passed over without a pause; a close request ends the program.
void play_intro();
// One animation in the 640 x 480, 256-colour mode; with wait_for_key the title text and the
// wait for a key follow. Ends in the start-up video mode; returns the frames played.
int play_intro_flic(const char* name, int wait_for_key);
// Plays the frames of one animation file at the point set by play_intro_flic, each at the
// file's own speed: at most 50 frames when short_play is nonzero, else 200. Returns the frames
// played; a key or click stops it (and the intro).
int play_flic_file(const char* name, int short_play);
// The eyes picture faded in and out in the 320 x 400, 256-colour mode; a key or click ends it.
void show_eyes();
// Loads all 256 colours with the eyes palette scaled by fade_level percent.
void scale_palette();
// Fades the current 256 colours to black in 64 steps.
void fade_out_palette();
// Sets the video mode found at start-up.
void restore_saved_mode();

}  // namespace game

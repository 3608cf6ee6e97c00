// The frame every status page and chart shares: the screen kept, a raised box, the wait.
#pragma once

namespace game {

// Fatal error of a page font or chart picture that cannot be read (it names the file).
constexpr int fatal_page_file = 10;

// Loads "simple09.fgf", "block05.fgf" and "regal18.fgf" once; they stay until the fonts are
// freed. A missing font is fatal.
void load_page_fonts();

// Throws away one waiting key, saves the screen and draws a raised box filled with colour 7.
void open_page(int x1, int y1, int x2, int y2);
// Shows the pointer, waits for a left click or a key (the key is consumed), keeping the turn
// indicator moving when `animate` is set; hides the pointer, puts the screen back and shows
// the pointer again.
void close_page_on_input(bool animate);
// Waits for a left click or a key, keeping the turn indicator moving when `animate` is set.
void wait_click_or_key(bool animate);

// Major n's flag (1..6) on a black panel of its size, its lower-left corner at (x, y).
void draw_flag(int major, int x, int y);
// Prints the text at (x, y) in the current font, colour and alignment, as it stands: no
// character of it (a "%" say) is ever taken as a format.
void print_at(int x, int y, const char* text);

}  // namespace game

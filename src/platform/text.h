// Bitmap fonts in the game's font file format, a built-in font, and text with escapes.
#pragma once

namespace platform {

constexpr int builtin_font = 1;        // never freed
int text_load_font(const char* name);  // a handle 2..32, or 0
void text_free_font(int font);
void text_free_all_fonts();       // all but the built-in font
void text_select_font(int font);  // 0 or an unknown handle: keeps the current font
int text_selected_font();
void text_set_alignment(int horizontal, int vertical);  // each -1, 0 or 1
void text_print(int x, int y, const char* text);
int text_width(const char* text);
int text_font_height(int font);   // rows of glyph "A"
int text_font_descent(int font);  // blank rows at the bottom of glyph "A"

}  // namespace platform

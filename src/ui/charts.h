// The tables menu and its chart pictures, the nation status and diplomatic charts, the
// controller rings' switch and the developers' pages.
#pragma once

namespace game {

// "Tables" button and F7: the chart pictures until Done.
void show_tables_menu(int button_id, int mouse_button);
// The chart picture file of a tables-menu choice 1..10 ("table8a.tab" for the relief map).
const char* chart_file_name(int choice);

// "BRP List": every major's figures side by side.
void show_nation_status();
// "DoW List": every major's wars, alliances and conquests side by side.
void show_diplomatic_status();

// Write, one name a line 9 pixels apart in the current font, colour and alignment, the
// nations (1..42, not conquered) whose relation from the nation has the given low nibble, or
// the conquered nations it controls; nation 42 only when it is the only one. After 8 lines
// the list goes on in a new column at y = wrap_y, 15 pixels right of the widest name so far.
// x, y and line follow the writing; width keeps the widest name. Returns the names written.
int list_related_nations(int nation, int& x, int& y, int& line, int& width, int relation,
                         int wrap_y);
int list_conquered_nations(int nation, int& x, int& y, int& line, int& width, int wrap_y);

// The h key: the controller rings over the hexes on or off.
void toggle_hex_control();

// Developer mode only: the developers' list ("Change AI Values" of the actions menu).
void show_developer_info();
// Writes the screen to "scrdump.pcx" in the user directory; fatal when it cannot.
void dump_screen();

}  // namespace game

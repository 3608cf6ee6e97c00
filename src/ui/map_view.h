// The tactical map view: hex geometry, the map picture, the strips of the hidden page,
// scrolling, the small map, and the services every rule calls after it changes a hex.
#pragma once

#include <cstdint>

#include "data/records.h"

namespace game {

// Tactical picture and view geometry.
constexpr int hex_width = 54;
constexpr int hex_height = 63;
constexpr int hex_row_pitch = 47;
constexpr int map_picture_row_bytes = 1380;  // 345 groups of 8 pixels
constexpr int map_picture_groups = 345;
constexpr int map_band_bytes = hex_row_pitch * map_picture_row_bytes;  // one hex row
constexpr int view_units = 78;               // 624 pixels
constexpr int view_rows = 8;                 // the last shows only its top 15 pixel rows
constexpr int scroll_x_max = 267;
constexpr int scroll_y_max = 33;
constexpr int map_work_buffer_size = 81920;
constexpr int small_map_size = 6555;         // 69 bytes x 95 rows

// Fatal error numbers of the map view and the small map.
constexpr int fatal_no_memory = 1;
constexpr int fatal_file_missing_named = 10;
constexpr int fatal_small_map_flat_short = 32;
constexpr int fatal_small_map_relief_short = 33;
constexpr int fatal_small_map_memory = 34;

// Geometry and queries.
void hex_to_pixel(int col, int row, int& x, int& y);
void pixel_to_hex(int x, int y, int& col, int& row);
int hex_fully_visible(int col, int row);
int hex_partly_visible(int col, int row);
void view_centre_hex(int& col, int& row);
int count_units_in_hex(int col, int row);
int count_list(const unit_node* node);
// True when one of the six neighbours of the hex is fully visible in the tactical view.
bool neighbour_wholly_in_view(int col, int row);

// Services for all rule code.
void redraw_hex(int col, int row);
void make_hex_visible(int col, int row);
// Sets the tactical view so that the hex is in sight, as make_hex_visible scrolls it, without
// drawing: the view the tactical map opens on while the overview is shown.
void aim_view_at_hex(int col, int row);

// The four map work buffers, allocated once for the whole run.
void alloc_work_buffers();
std::uint8_t* get_work_buffer(int index);
void free_work_buffers();

// Drawing.
void draw_tactical_view(int u, int r);
void restore_map_area(int u1, int u2, int r1, int r2);
std::uint8_t* load_view_strips(int u1, int u2, int r1, int r2, int buffer_index);
void draw_view_strips(const std::uint8_t* buffer, int u1, int u2, int r1, int r2);
// 0 on success, 1 when the seek or read fails or the block is larger than a buffer.
int read_map_block(std::uint8_t* buffer, int u, int r, int w, int n);
void blit_planar(const std::uint8_t* buffer, int bottom_line, int source_line, int x, int w,
                 int lines, int page);
void draw_map_hex(int col, int row, int x, int y);
void save_four_pixels(int x, int y, std::uint8_t out[4]);
void restore_four_pixels(int x, int y, const std::uint8_t in[4]);
// A 30 x 30 counter picture at its lower-left corner, as on the map: corners kept, black
// square, the picture with colour 0 transparent.
void draw_counter_picture(const std::uint8_t* picture, int x, int y);
void draw_hexside_line(int x, int y, int side, int colour);
void draw_fixed_hex_symbols(int col, int row, int x, int y, int force);

// Counter markers.
int counter_has_alert_mark(const unit_node* unit);
int counter_moved_mark(const unit_node* unit, int col, int row);
int counter_used_mark(const unit_node* unit);
// The movement-left digit of a selected ground counter (clamped to the seven pictures).
void draw_unit_symbols(const unit_node* unit, int x, int y);

// Map pictures and the map window frame.
void open_map_files();
void close_map_files();
void toggle_relief_map();
void draw_map_frame();
void load_small_map();

// Scrolling; each does nothing in overview mode.
void scroll_up(int n);
void scroll_down(int n);
void scroll_right(int n);
void scroll_left(int n);
void swap_view();
// Scroll pad routines: (button id, mouse button); 2b - 1 steps.
void scroll_vertical(int button_id, int mouse_button);
void scroll_horizontal(int button_id, int mouse_button);
void scroll_up_left(int button_id, int mouse_button);
void scroll_up_right(int button_id, int mouse_button);
void scroll_down_left(int button_id, int mouse_button);
void scroll_down_right(int button_id, int mouse_button);
void swap_view_button(int button_id, int mouse_button);

// The small map window 3.
void draw_small_map(int window_id, int x1, int y1);
void click_small_map(int window_id, int x, int y, int mouse_button);

}  // namespace game

// The tactical map view: hex geometry, the map picture, the strips of the hidden page,
// scrolling, the small map, and the redraw services of the rules.
#include "ui/map_view.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "data/counters.h"
#include "data/geometry.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/files.h"
#include "platform/video.h"
#include "ui/game_screen.h"
#include "ui/overview.h"
#include "ui/panels.h"
#include "ui/sound.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

// Strips are put together on page 1 and copied to page 0 when finished, so half-drawn hexes do not
// appear on the screen.
constexpr int composition_page = 1;
constexpr int view_left = 8;   // screen x of the view's first pixel
// The view covers 8 to 631 across and 17 to 360 down; the scroll routines use these right and
// bottom limits as plain numbers.
constexpr int view_top = 17;   // screen y of the view's first pixel

// Button 1 gives 1 and button 2 gives 3: rows for the vertical scrolls, while the sideways ones
// just ask whether it is 1.
int scroll_sign(int mouse_button) { return 2 * mouse_button - 1; }

// The picture span of one block read, reused so that a redraw allocates nothing.
std::vector<std::uint8_t>& read_scratch() {
  static std::vector<std::uint8_t> scratch;
  return scratch;
}

int strip_x(int u) { return 8 * (u - scroll_x) + view_left; }

// Whether anything draw_map_hex draws for a hex placed at (x, y) can fall inside the clip
// (x1..x2, 0..y2): its lines, symbols and counters lie within (x - 3 .. x + 57,
// y - 3 .. y + 66), here with a margin. A hex high above may still draw the movement box of
// a counter clamped to row 0, so hexes above the strip are always drawn.
bool hex_reaches_clip(int x, int y, int x1, int x2, int y2) {
  return x + 64 >= x1 && x - 8 <= x2 && y - 8 <= y2;
}

void draw_hexes_in_strip(int u, int r, int w, int n) {
  const int sx = strip_x(u);
  const int clip_x2 = sx + 8 * w - 1, clip_y2 = hex_row_pitch * n - 1;
  platform::video_set_page(composition_page);
  platform::video_set_clip(sx, 0, clip_x2, clip_y2);
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  pixel_to_hex(8 * u, hex_row_pitch * r, c1, r1);
  pixel_to_hex(8 * u + 8 * w - 1, hex_row_pitch * r + hex_row_pitch * n - 1, c2, r2);
  if (r1 != 0) --r1;
  if (r2 != map_rows - 1) ++r2;
  if (r1 % 2 == 0) {
    if (c1 != 0) --c1;
    if (c2 != map_cols - 1) ++c2;
  }
  c1 = std::clamp(c1 - 2, 0, map_cols - 1);
  c2 = std::clamp(c2 + 2, 0, map_cols - 1);
  r1 = std::clamp(r1, 0, map_rows - 1);
  r2 = std::clamp(r2, 0, map_rows - 1);
  for (int row = r1; row <= r2; ++row) {
    for (int col = c1; col <= c2; ++col) {
      int px = 0, py = 0;
      hex_to_pixel(col, row, px, py);
      const int x = px - 8 * u + sx, y = py - hex_row_pitch * r;
      // A hex wholly outside the clip would draw nothing: most of a one-hex redraw.
      if (hex_reaches_clip(x, y, sx, clip_x2, clip_y2)) draw_map_hex(col, row, x, y);
    }
  }
  platform::video_set_page(0);
  platform::video_reset_clip();
}

// n <= 6 hex rows of w units from unit u, row r, out of a buffer holding rows
// first_row .. first_row + buffer_rows - 1.
void draw_strip(const std::uint8_t* buffer, int u, int r, int first_row, int w, int n,
                int buffer_rows) {
  int bottom = hex_row_pitch * n - 1;
  // The view ends 32 lines before the end of its last row, so a strip holding that row is cut
  // there, or it would paint over the frame below.
  if (r + n == scroll_y + view_rows) bottom -= 32;
  const int sx = strip_x(u);
  // The buffer is stored bottom line first, and the third argument is the number of the strip's
  // top line in it. For the first six rows of an eight-row buffer this makes blit_planar skip the
  // two rows below them.
  blit_planar(buffer, bottom, (buffer_rows - r + first_row) * hex_row_pitch - 1, sx, w,
              bottom + 1, composition_page);
  draw_hexes_in_strip(u, r, w, n);
  platform::video_copy_rect(composition_page, sx, 0, sx + 8 * w - 1, bottom, 0, sx,
                            bottom + view_top + hex_row_pitch * (r - scroll_y));
}

// A strip must lie wholly in the view; one that only partly does is refused whole, not cut.
bool outside_view(int u1, int u2, int r1, int r2) {
  return u1 < scroll_x || r1 < scroll_y || u2 > scroll_x + view_units - 1 ||
         r2 > scroll_y + view_rows - 1;
}

// The sound of a scroll that cannot go further.
void no_scroll() { play_sound("noscroll.raw"); }

void redraw_view_and_small_map() {
  draw_window(map_window);
  draw_window(small_map_window);
}

}  // namespace

// --- Geometry ---

void hex_to_pixel(int col, int row, int& x, int& y) {
  x = hex_width * col + (row % 2 != 0 ? 27 : 0);
  y = hex_row_pitch * row;
}

// Undoes hex_to_pixel. Below the first 16 lines of a row band the row is certain; within them
// slanted edges, moving about 27 / 16 = 1.69 pixels a line and leaning left and right by turns,
// decide between row r and the one above. Example: 5 lines into band 1 the edge between x 27 and
// 54 is at 54 - 8.45 = 45.55, so x = 30 belongs to row 0 and x = 50 to row 1.
void pixel_to_hex(int x, int y, int& col, int& row) {
  const int r = y / hex_row_pitch;
  const int m = y - hex_row_pitch * r;
  row = r;
  if (m < 16) {
    const int q = x / 27;
    const int xb = 27 * q;
    const bool even = (r + q) % 2 == 0;
    bool lower = false;
    if (even) {
      lower = x >= xb + 27 - 1.69 * m;
    } else {
      lower = !(x >= xb + 1.69 * m);
    }
    // As m is below 16, y + 17 stays in band r and y - 17 falls in the one above. At the map's top
    // y - 17 is negative but divides to 0, so the row does not go below 0.
    row = lower ? (y + 17) / hex_row_pitch : (y - 17) / hex_row_pitch;
  }
  // Left of an odd row's first hex, x - 27 is negative and divides to 0 as well, giving column 0.
  col = row % 2 == 0 ? x / hex_width : (x - 27) / hex_width;
}

// The hex's box, 54 pixels wide and 50 high, must lie within an area of 624 by 376 map pixels from
// the scroll position.
int hex_fully_visible(int col, int row) {
  int x = 0, y = 0;
  hex_to_pixel(col, row, x, y);
  const int l = 8 * scroll_x, t = hex_row_pitch * scroll_y;
  return x >= l && y >= t && x + 53 <= l + 623 && y + 49 <= t + 375 ? 1 : 0;
}

int hex_partly_visible(int col, int row) {
  int x = 0, y = 0;
  hex_to_pixel(col, row, x, y);
  const int l = 8 * scroll_x, t = hex_row_pitch * scroll_y;
  return x >= l - 54 && y >= t - 47 && x <= l + 677 && y <= t + 422 ? 1 : 0;
}

void view_centre_hex(int& col, int& row) {
  pixel_to_hex(8 * scroll_x + 311, hex_row_pitch * scroll_y + 187, col, row);
}

int count_list(const unit_node* node) {
  int n = 0;
  for (; node != nullptr; node = node->next) ++n;
  return n;
}

int count_units_in_hex(int col, int row) {
  if (!is_map_position(col, row)) return 0;
  return count_list(hex_map[col][row].units);
}

bool neighbour_wholly_in_view(int col, int row) {
  // step_hex changes its arguments, so the copies start afresh from the centre for each direction.
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (is_map_position(c, r) && hex_fully_visible(c, r) != 0) return true;
  }
  return false;
}

// --- Services ---

void redraw_hex(int col, int row) {
  if (!is_map_position(col, row)) return;
  if (overview_mode != 0) {
    redraw_strategic_hex(col, row);
    return;
  }
  int x = 0, y = 0;
  hex_to_pixel(col, row, x, y);
  // Two rows are redrawn because the hex reaches down into the next one. For x = 54 the units run
  // from 63 / 8 = 7 to 101 / 8 = 12. If this area is not wholly in the view, nothing is drawn.
  restore_map_area((x + 9) / 8, (x + 47) / 8, row, row + 1);
}

// The mask turns -1 into 255, which the range test refuses. The present centre is noted for
// swap_view before the view may move, even when the hex proves visible and is just redrawn.
void make_hex_visible(int col, int row) {
  col &= 0xFF;
  row &= 0xFF;
  if (col > map_cols - 1 || row > map_rows - 1) return;
  if (overview_mode == 0) view_centre_hex(previous_view_col, previous_view_row);
  if (hex_fully_visible(col, row) != 0) {
    redraw_hex(col, row);
    return;
  }
  aim_view_at_hex(col, row);
  redraw_view_and_small_map();
}

// Sets scroll_x and scroll_y but draws nothing, so a redraw must follow. The hex is put about 39
// units of 8 pixels from the left and 4 rows from the top: row 2 gives 2 - 4 = -2, which is held
// at 0.
void aim_view_at_hex(int col, int row) {
  col &= 0xFF;
  row &= 0xFF;
  if (col > map_cols - 1 || row > map_rows - 1) return;
  const int r = std::min(row, 37);
  int c = col;
  if (c > 45) c = r % 2 != 0 ? 44 : 45;
  int x = 0, y = 0;
  hex_to_pixel(c, r, x, y);
  // An odd-row hex of col 45 would put the view's right edge past the picture.
  scroll_x = std::clamp(x / 8 - 39, 0, scroll_x_max);
  scroll_y = std::clamp(y / hex_row_pitch - 4, 0, scroll_y_max);
}

// --- Work buffers ---

void alloc_work_buffers() {
  // Allocated once: every later game start reuses them.
  for (auto& buffer : map_work_buffers) {
    if (buffer == nullptr) {
      buffer = static_cast<std::uint8_t*>(alloc_block(map_work_buffer_size, fatal_no_memory));
      std::memset(buffer, 0, map_work_buffer_size);
    }
  }
}

std::uint8_t* get_work_buffer(int index) {
  if (index < 0 || index > 3) return nullptr;
  return map_work_buffers[static_cast<std::size_t>(index)];
}

void free_work_buffers() {
  for (auto& buffer : map_work_buffers) free_bytes(buffer, map_work_buffer_size);
}

// --- Drawing ---

int read_map_block(std::uint8_t* buffer, int u, int r, int w, int n) {
  // Returns 0 when the block is in the buffer and 1 otherwise. A unit of 8 pixels takes 4 bytes in
  // a line. Rows past the picture's end are not tested here but show up as a short read.
  if (buffer == nullptr || tactical_map_file == nullptr || w <= 0 || n <= 0 || u < 0 ||
      r < 0 || u + w > map_picture_groups) {
    return 1;
  }
  const int lines = n * hex_row_pitch;
  const std::size_t line_bytes = static_cast<std::size_t>(4 * w);
  if (static_cast<std::size_t>(lines) * line_bytes > map_work_buffer_size) return 1;
  // The rows are read as one span from the first group of the first row to the last group
  // of the last row, then cut into the buffer bottom line first.
  const std::size_t span = static_cast<std::size_t>(lines - 1) * map_picture_row_bytes +
                           line_bytes;
  auto& scratch = read_scratch();
  if (scratch.size() < span) scratch.resize(span);
  // The span counts just the wanted part of the last line, so a block at the bottom right corner
  // does not ask for bytes past the picture.
  if (!platform::file_seek(tactical_map_file,
                           static_cast<std::int64_t>(r) * map_band_bytes + 4 * u,
                           platform::file_origin::start) ||
      platform::file_read(tactical_map_file, scratch.data(), span) != span) {
    return 1;
  }
  for (int i = 1; i <= lines; ++i) {
    std::memcpy(buffer + static_cast<std::size_t>(lines - i) * line_bytes,
                scratch.data() + static_cast<std::size_t>(i - 1) * map_picture_row_bytes,
                line_bytes);
  }
  return 0;
}

void blit_planar(const std::uint8_t* buffer, int bottom_line, int source_line, int x, int w,
                 int lines, int page) {
  if (buffer == nullptr) return;
  const std::uint8_t* start =
      buffer + static_cast<std::ptrdiff_t>(source_line - bottom_line) * 4 * w;
  platform::video_blit_planar(page, x, bottom_line, start, w, lines);
}

// The result is one of the shared work buffers, not a new block: it must be drawn before the same
// index is loaded again. Null means outside the view or unreadable, and draw_view_strips then
// draws nothing.
std::uint8_t* load_view_strips(int u1, int u2, int r1, int r2, int buffer_index) {
  if (outside_view(u1, u2, r1, r2)) return nullptr;
  std::uint8_t* buffer = get_work_buffer(buffer_index);
  if (read_map_block(buffer, u1, r1, u2 - u1 + 1, r2 - r1 + 1) != 0) return nullptr;
  return buffer;
}

void draw_view_strips(const std::uint8_t* buffer, int u1, int u2, int r1, int r2) {
  if (buffer == nullptr || outside_view(u1, u2, r1, r2)) return;
  const int w = u2 - u1 + 1, n = r2 - r1 + 1;
  if (n > 6) {
    // draw_strip takes at most six rows, so eight rows go as 6 and 2 from the same buffer.
    draw_strip(buffer, u1, r1, r1, w, 6, n);
    draw_strip(buffer, u1, r1 + 6, r1, w, n - 6, n);
  } else {
    draw_strip(buffer, u1, r1, r1, w, n, n);
  }
}

// The scroll position is stored first, because strips are tested and placed by it. The eight rows
// are read and drawn in two halves, through buffers 2 and 3.
void draw_tactical_view(int u, int r) {
  scroll_x = u;
  scroll_y = r;
  const int u2 = u + view_units - 1;
  draw_view_strips(load_view_strips(u, u2, r, r + 3, 2), u, u2, r, r + 3);
  draw_view_strips(load_view_strips(u, u2, r + 4, r + 7, 3), u, u2, r + 4, r + 7);
}

void restore_map_area(int u1, int u2, int r1, int r2) {
  draw_view_strips(load_view_strips(u1, u2, r1, r2, 2), u1, u2, r1, r2);
}

void save_four_pixels(int x, int y, std::uint8_t out[4]) {
  out[0] = static_cast<std::uint8_t>(platform::video_get_pixel(x, y - 29));
  out[1] = static_cast<std::uint8_t>(platform::video_get_pixel(x, y));
  out[2] = static_cast<std::uint8_t>(platform::video_get_pixel(x + 29, y - 29));
  out[3] = static_cast<std::uint8_t>(platform::video_get_pixel(x + 29, y));
}

void restore_four_pixels(int x, int y, const std::uint8_t in[4]) {
  // Plotting uses the current colour, so the caller's colour is kept and set again at the end.
  const int colour = platform::video_colour();
  const int xs[4] = {x, x, x + 29, x + 29};
  const int ys[4] = {y - 29, y, y - 29, y};
  for (int i = 0; i < 4; ++i) {
    platform::video_set_colour(in[i]);
    platform::video_put_pixel(xs[i], ys[i]);
  }
  platform::video_set_colour(colour);
}

// Paints a square in colour 0 under the picture, so a missing picture leaves a plain square.
// Putting the four corner pixels back lets the background show there, which rounds the counter.
void draw_counter_picture(const std::uint8_t* picture, int x, int y) {
  std::uint8_t corners[4];
  save_four_pixels(x, y, corners);
  platform::video_set_colour(0);
  platform::video_fill_rect(x, y - 29, x + 29, y);
  if (picture != nullptr) platform::video_draw_image4(x, y, picture, 15, 30);
  restore_four_pixels(x, y, corners);
}

// Sides run clockwise from the upper right, 0 to 5, so 1 and 4 are the vertical ones; the slanted
// ones are thickened by a line on either side. For side 1 the ends are y + 15 and y + 45, and the
// dots fall at y + 22, y + 30 and y + 37.
void draw_hexside_line(int x, int y, int side, int colour) {
  static constexpr std::array<std::array<int, 4>, 6> ends = {{
      {27, 0, 54, 16}, {54, 16, 54, 46}, {27, 63, 54, 46},
      {27, 63, 0, 46}, {0, 46, 0, 16},   {27, 0, 0, 16},
  }};
  if (side < 0 || side > 5) return;
  const auto& e = ends[static_cast<std::size_t>(side)];
  const int x1 = x + e[0] - 1, y1 = y + e[1] - 1, x2 = x + e[2] - 1, y2 = y + e[3] - 1;
  platform::video_set_colour(colour);
  platform::video_line(x1, y1, x2, y2);
  if (side != 1 && side != 4) {
    platform::video_line(x1 - 1, y1, x2 - 1, y2);
    platform::video_line(x1 + 1, y1, x2 + 1, y2);
  }
  for (double t : {0.25, 0.5, 0.75}) {
    platform::video_fill_circle(x1 + static_cast<int>(t * (x2 - x1)),
                                y1 + static_cast<int>(t * (y2 - y1)), 1);
  }
}

namespace {

// One picture tied to one map hex. The offsets count from the point given to
// draw_fixed_hex_symbols, which draw_map_hex sets 19 right and 50 down from the hex's corner.
struct fixed_patch {
  int col, row;
  bool vichy;      // false: drawn while the landform is not Fortress; true: owner not 40
  int picture;     // symbol or Vichy picture number
  int dx1, dy1;    // offset in the flat style
  int dx2, dy2;    // offset in the relief style
};

// The pictures that paint over the fortress symbols and the Vichy demarcation once they no
// longer apply. (12,18) has a picture of its own, so that no one patch serves two places.
constexpr std::array<fixed_patch, 16> fixed_patches = {{
    {16, 13, false, 1, -21, 16, -20, 12}, {29, 3, false, 2, -20, 12, -20, 12},
    {17, 14, false, 3, -20, 16, -20, 12}, {15, 15, false, 4, -20, 16, -20, 12},
    {17, 15, false, 5, -20, 11, -20, 11}, {17, 12, false, 7, -20, 11, -20, 11},
    {32, 21, false, 8, -20, 11, -20, 11}, {16, 15, false, 9, -20, 12, -20, 12},
    {16, 16, false, 10, -20, 12, -19, 10}, {12, 18, true, 5, -19, 11, -19, 11},
    {11, 18, true, 3, -21, 15, -21, 15},  {10, 19, true, 4, -21, 15, -21, 15},
    {13, 18, true, 7, -18, 10, -21, 14},  {12, 17, true, 1, -21, 15, -21, 15},
    {11, 17, true, 2, -21, 15, -21, 15},  {14, 18, true, 9, -21, 10, -21, 15},
}};

// Both kinds of picture are drawn out of the shared symbol_picture, so the load has to come right
// before the drawing.
void draw_fixed_symbol_image(const fixed_patch& p, int x, int y) {
  if (p.vichy) {
    load_vichy_picture(p.picture);
  } else {
    load_symbol_picture(p.picture);
  }
  const bool flat = map_style == 1;
  platform::video_draw_image4(x + (flat ? p.dx1 : p.dx2), y + (flat ? p.dy1 : p.dy2),
                              symbol_picture.data(), 28, 64);
}

const line_entry* find_line(const std::array<line_entry, line_table_size>& table, int col,
                            int row) {
  for (const auto& e : table) {
    if (e.col == col && e.row == row) return &e;
  }
  return nullptr;
}

// 42 is drawn as 4 at x + 8 and 2 at x + 26; a single digit stands between them at x + 17. Values
// outside 0 to 99 are shown as the nearer limit.
void draw_box_digits(int value, int x, int y) {
  value = std::clamp(value, 0, 99);
  auto digit = [](int d) { return box_number_pictures[static_cast<std::size_t>(d)]; };
  if (value >= 10) {
    if (digit(value / 10)) platform::video_put_image4(x + 8, y + 49, digit(value / 10), 9, 37);
    if (digit(value % 10)) platform::video_put_image4(x + 26, y + 49, digit(value % 10), 9, 37);
  } else if (digit(value)) {
    platform::video_put_image4(x + 17, y + 49, digit(value), 9, 37);
  }
}

// Draws a ring of two circles, coloured by the controller's setup_order. The test keeps d within 1
// to 41 before it indexes nation_table; a hex that is not valid gets a ring only when d is 3.
void draw_hex_overlay(int col, int row, int x, int y) {
  const hex_record& hex = hex_map[col][row];
  const int d = hex_controller(hex);
  if ((is_valid_hex(col, row) == 0 && d != 3) || d < 1 || d > 41) return;
  int outer = 0, inner = 1;
  switch (nation_table[static_cast<std::size_t>(d)].setup_order) {
    case 0: outer = 8; inner = 7; break;
    case 1: case 3: outer = 12; inner = 14; break;
    case 2: case 4: outer = 1; inner = 9; break;
    case 5: case 6: outer = 12; inner = 7; break;
    case 7: case 8: outer = 9; inner = 7; break;
    default: break;
  }
  platform::video_set_colour(outer);
  platform::video_circle(x + 26, y + 31, 25);
  platform::video_set_colour(inner);
  platform::video_circle(x + 26, y + 31, 24);
}

void draw_selection_picture(int index, int x, int y) {
  const std::uint8_t* picture = selector2_pictures[static_cast<std::size_t>(index)];
  if (picture != nullptr) platform::video_draw_image4(x, y, picture, 15, 30);
}

// The alert mark takes precedence over the moved mark; the used mark is added on top of either.
void draw_counter_markers(const unit_node* unit, int col, int row, int x, int y) {
  if (counter_has_alert_mark(unit) != 0) {
    draw_selection_picture(2, x, y);
  } else if (counter_moved_mark(unit, col, row) != 0) {
    draw_selection_picture(1, x, y);
  }
  if (counter_used_mark(unit) != 0) draw_selection_picture(3, x, y);
}

// Shows up to four counters, with the first of the list in front. With more than four, a stack
// picture goes underneath and three counters are shown.
void draw_hex_counters(int col, int row, int x, int y) {
  const int n = count_units_in_hex(col, row);
  if (n == 0) return;
  static constexpr std::array<std::array<int, 2>, 4> corner = {{{12, 46}, {14, 48}, {15, 49},
                                                                 {18, 49}}};
  const auto& c = corner[static_cast<std::size_t>(std::min(n, 4) - 1)];
  int cx = x + c[0], cy = y + c[1];
  int shown = n;
  if (n > 4) {
    draw_counter_picture(stack_picture, cx, cy);
    cx -= 3;
    cy -= 3;
    shown = 3;
  }
  std::array<const unit_node*, 4> top{};
  const unit_node* node = hex_map[col][row].units;
  for (int i = 0; i < shown && node != nullptr; ++i, node = node->next) {
    top[static_cast<std::size_t>(i)] = node;
  }
  // Drawn from back to front, each 3 pixels further left and up. Three units start at (x + 15, y +
  // 49), so the first of the list ends at (x + 9, y + 43), over the others.
  for (int i = shown - 1; i >= 0; --i) {
    const unit_node* unit = top[static_cast<std::size_t>(i)];
    const int k = shown - 1 - i;
    const int ux = cx - 3 * k, uy = cy - 3 * k;
    draw_counter_picture(unit->type_rec ? unit->type_rec->picture : nullptr, ux, uy);
    // In phase 6, step 6 a selected counter goes through the ordinary markers, where
    // counter_has_alert_mark has a rule of its own for it.
    if (unit->selected != 0 && !(phase == 6 && step == 6)) {
      draw_selection_picture(0, ux, uy);
    } else {
      draw_counter_markers(unit, col, row, ux, uy);
    }
    if (phase == 6 && step == 4) draw_unit_symbols(unit, ux, uy);
  }
}

}  // namespace

void draw_fixed_hex_symbols(int col, int row, int x, int y, int force) {
  if (force == 0 && hex_partly_visible(col, row) == 0) return;
  if (!is_map_position(col, row)) return;
  const hex_record& hex = hex_map[col][row];
  for (const auto& p : fixed_patches) {
    if (p.col != col || p.row != row) continue;
    const bool applies =
        p.vichy ? hex_owner(hex) != 40 : hex_landform(hex) != landform_fortress;
    if (applies) draw_fixed_symbol_image(p, x, y);
  }
}

// The rules go in order: a transported unit with movement left in the listed phases and steps,
// then a selected unit in phase 6, step 6, which needs supply 2, then the remaining cases, which
// need supply 1.
int counter_has_alert_mark(const unit_node* unit) {
  if (unit->mission == mission_transported && (phase == 6 || phase == 7) &&
      (step == 8 || step == 3) && unit->type_rec != nullptr &&
      unit->moved < unit->type_rec->movement) {
    return 1;
  }
  if (phase == 6 && step == 6 && unit->selected == 1) return unit->supply == 2 ? 1 : 0;
  return unit->supply == 1 ? 1 : 0;
}

// In phase 9, step 1 the unit's own position is compared with the hex it is drawn in; otherwise a
// nonzero moved or used counts.
int counter_moved_mark(const unit_node* unit, int col, int row) {
  if (phase == 9 && step == 1) return unit->col != col || unit->row != row ? 1 : 0;
  return unit->moved != 0 || unit->used != 0 ? 1 : 0;
}

int counter_used_mark(const unit_node* unit) {
  return unit->kind == kind_naval || unit->kind == kind_air ? unit->used : 0;
}

// Draws a small box with the movement points left, for selected ground units of three classes. The
// nationality picks the colour and, with the factor, the offset of the box.
void draw_unit_symbols(const unit_node* unit, int x, int y) {
  if (unit->selected == 0 || unit->kind != kind_ground || unit->type_rec == nullptr) return;
  const int cls = unit->type_rec->ground_class;
  if (cls != class_infantry && cls != class_armor && cls != class_airborne) return;
  const int nat = unit->nationality;
  const int factor = unit->type_rec->factors;
  int box = 4, digit = 0, o = 19;
  switch (nat) {
    case 1: box = 14; break;
    case 2: box = 11; break;
    case 3: box = 3; break;
    case 4: box = 2; break;
    case 5: box = 0; digit = 15; break;
    case 6: box = 10; break;
    case 8: case 10: case 12: case 16:
      box = 5;
      o = 15 + (factor == 2 ? 1 : 0) - (factor == 1 && nat == 8 ? 1 : 0);
      break;
    case 17: case 19: box = 4; o = 15; break;
    case 40: case 41: box = 14; break;
    default:
      // Nationality 0 has no colour of its own: it keeps the minors' box.
      o = nat > 6 && factor == 1 ? 18 : 19;
      break;
  }
  const int bx = std::max(0, x + o);
  const int by = y <= 10 ? 0 : y - 10;
  platform::video_set_colour(box);
  platform::video_fill_rect(bx, by, bx + 4, by + 6);
  // A spent counter (8), one being placed (63) or one that paid more than its allowance
  // would pass the seven digit pictures.
  const int left = std::clamp(unit->type_rec->movement - unit->moved, 0, 6);
  const std::uint8_t* picture = movement_digits[static_cast<std::size_t>(left)];
  if (picture != nullptr) {
    platform::video_set_colour(digit);
    platform::video_draw_mono(bx, by + 6, picture, 1, 7);
  }
}

// The order is the layering: side lines lie under the counters, and the marks go on top. While
// map_state_ready is 0 the bare map picture is left.
void draw_map_hex(int col, int row, int x, int y) {
  if (map_state_ready == 0) return;
  if (const line_entry* e = find_line(line_table, col, row)) {
    for (int j = 0; j < 6; ++j) {
      if ((e->sides >> j) & 1) draw_hexside_line(x, y, j, 1);
    }
  }
  if (const line_entry* e = find_line(nsppline_table, col, row)) {
    for (int j = 0; j < 6; ++j) {
      if ((e->sides >> j) & 1) draw_hexside_line(x, y, j, 1);
    }
  }
  // Hexes (0, 5) and (2, 5) serve as boxes for the two grant numbers. Both wait until hex (0, 5)
  // is wholly in view, and a grant of 0 leaves its box empty.
  if (((col == 0 && row == 5) || (col == 2 && row == 5)) && hex_fully_visible(0, 5) != 0) {
    const int value = murmansk_grants[col == 0 ? 0 : 1];
    if (value != 0) draw_box_digits(value, x, y);
  }
  draw_fixed_hex_symbols(col, row, x + 19, y + 50, 0);
  if (hex_control_drawing == 1) draw_hex_overlay(col, row, x, y);
  draw_hex_counters(col, row, x, y);
  const int marks = hex_map[col][row].marks;
  const std::uint8_t* mark = nullptr;
  // Bits 0, 2 and 3 share the first picture and outrank bit 1: a marks value of 3 draws
  // mark_pictures[0].
  if (marks & 0x0D) {
    mark = mark_pictures[0];
  } else if (marks & 0x02) {
    mark = mark_pictures[1];
  }
  if (mark != nullptr) platform::video_draw_image4(x + 23, y + 36, mark, 5, 9);
}

// --- Pictures and frame ---

void open_map_files() {
  const char* tactical = map_style == 1 ? "fullmap.jsf" : "relifmap.jsf";
  const char* strategic = map_style == 1 ? "storig.jsf" : "strelif.jsf";
  tactical_map_file = platform::file_open_read(tactical);
  if (tactical_map_file == nullptr) fatal_crit_args3(fatal_file_missing_named, tactical, 0, 0);
  strategic_map_file = platform::file_open_read(strategic);
  if (strategic_map_file == nullptr) {
    fatal_crit_args3(fatal_file_missing_named, strategic, 0, 0);
  }
}

// The handles are nulled, so a second call does nothing and read_map_block returns 1 until the
// files are open again.
void close_map_files() {
  if (tactical_map_file != nullptr) platform::file_close(tactical_map_file);
  if (strategic_map_file != nullptr) platform::file_close(strategic_map_file);
  tactical_map_file = nullptr;
  strategic_map_file = nullptr;
}

// The old files are closed before map_style changes and the new ones opened after it, as the style
// chooses their names.
void toggle_relief_map() {
  close_map_files();
  map_style = map_style == 1 ? 2 : 1;
  open_map_files();
  load_small_map();
  draw_window(map_window);
  draw_window(small_map_window);
  draw_window(hex_panel_window);
}

void draw_map_frame() {
  // Three nested outlines, each one pixel further in. The innermost runs from 7 to 632 and 16 to
  // 361, right around the view.
  for (int i = 0; i < 3; ++i) {
    platform::video_set_colour(8);
    platform::video_line(5 + i, 14 + i, 634 - i, 14 + i);
    platform::video_line(5 + i, 14 + i, 5 + i, 363 - i);
    platform::video_set_colour(7);
    platform::video_line(5 + i, 363 - i, 634 - i, 363 - i);
    platform::video_line(634 - i, 14 + i, 634 - i, 363 - i);
  }
}

void load_small_map() {
  const bool flat = map_style == 1;
  const char* name = flat ? "smallmap.img" : "relief.img";
  // The block is allocated once and refilled when the style changes; both pictures have the same
  // size.
  if (small_map_picture == nullptr) {
    small_map_picture =
        static_cast<std::uint8_t*>(alloc_block(small_map_size, fatal_small_map_memory));
  }
  platform::file_handle* file = platform::file_open_read(name);
  if (file == nullptr) fatal_crit_args3(fatal_file_missing_named, name, 0, 0);
  const std::size_t got = platform::file_read(file, small_map_picture, small_map_size);
  platform::file_close(file);
  if (got != static_cast<std::size_t>(small_map_size)) {
    fatal_crit(flat ? fatal_small_map_flat_short : fatal_small_map_relief_short);
  }
}

// --- Scrolling ---

void scroll_up(int n) {
  if (overview_mode != 0) return;
  if (scroll_y == 0) {
    no_scroll();
    return;
  }
  // n becomes the distance really moved: from scroll_y 2 a request for 3 gives target 0 and n = 2.
  // The new position is stored before loading, because load_view_strips tests against it.
  const int target = std::max(0, scroll_y - std::max(n, 1));
  n = scroll_y - target;
  scroll_y = target;
  if (n > 4) {
    draw_tactical_view(scroll_x, scroll_y);
    return;
  }
  const int u2 = scroll_x + view_units - 1;
  std::uint8_t* buffer = load_view_strips(scroll_x, u2, scroll_y, scroll_y + n - 1, 2);
  // The part that stays in view is moved down first; drawing the new rows before this would
  // overwrite pixels still to be moved.
  platform::video_copy_rect(0, view_left, view_top, 631, 360 - hex_row_pitch * n, 0,
                            view_left, 360);
  draw_view_strips(buffer, scroll_x, u2, scroll_y, scroll_y + n - 1);
}

void scroll_down(int n) {
  if (overview_mode != 0) return;
  if (scroll_y > scroll_y_max - 1) {
    no_scroll();
    return;
  }
  const int target = std::min(scroll_y_max, scroll_y + std::max(n, 1));
  n = target - scroll_y;
  scroll_y = target;
  if (n > 3) {
    draw_tactical_view(scroll_x, scroll_y);
    return;
  }
  const int u2 = scroll_x + view_units - 1;
  // n + 1 rows are redrawn, because the row that was last in view was cut short by 32 lines and
  // must be completed: after a step of 1 to scroll_y 10, with eight rows, these are rows 16 and
  // 17.
  const int r1 = scroll_y - n + view_rows - 1, r2 = scroll_y + view_rows - 1;
  std::uint8_t* buffer = load_view_strips(scroll_x, u2, r1, r2, 2);
  platform::video_copy_rect(0, view_left, view_top + hex_row_pitch * n, 631, 360, 0,
                            view_left, 360 - hex_row_pitch * n);
  draw_view_strips(buffer, scroll_x, u2, r1, r2);
}

void scroll_right(int n) {
  if (overview_mode != 0) return;
  if (scroll_x >= scroll_x_max) {
    no_scroll();
    return;
  }
  // The small step is 7 units, 56 pixels, and the large one 28 units, 224 pixels, less near the
  // map's edge.
  const int target = std::min(scroll_x_max, scroll_x + (n == 1 ? 7 : 28));
  const int c = target - scroll_x;
  scroll_x = target;
  if (c > 34) {
    draw_tactical_view(scroll_x, scroll_y);
    return;
  }
  const int u1 = scroll_x - c + view_units, u2 = scroll_x + view_units - 1;
  const int r2 = scroll_y + view_rows - 1;
  std::uint8_t* buffer = load_view_strips(u1, u2, scroll_y, r2, 2);
  platform::video_copy_rect(0, view_left + 8 * c, view_top, 631, 360, 0, view_left, 360);
  draw_view_strips(buffer, u1, u2, scroll_y, r2);
}

void scroll_left(int n) {
  if (overview_mode != 0) return;
  if (scroll_x <= 0) {
    no_scroll();
    return;
  }
  const int target = std::max(0, scroll_x - (n == 1 ? 7 : 28));
  const int c = scroll_x - target;
  scroll_x = target;
  if (c > 34) {
    draw_tactical_view(scroll_x, scroll_y);
    return;
  }
  // The picture moves right, so the c units uncovered lie at the left edge.
  const int u1 = scroll_x, u2 = scroll_x + c - 1;
  const int r2 = scroll_y + view_rows - 1;
  std::uint8_t* buffer = load_view_strips(u1, u2, scroll_y, r2, 2);
  platform::video_copy_rect(0, view_left, view_top, 631 - 8 * c, 360, 0, view_left + 8 * c,
                            360);
  draw_view_strips(buffer, u1, u2, scroll_y, r2);
}

void swap_view() {
  // Column 0 stands for no earlier view.
  if (previous_view_col == 0 || overview_mode != 0) return;
  int col = 0, row = 0;
  // The centre is taken before make_hex_visible, which overwrites the stored position; written
  // back afterwards, it lets a second call return to this view.
  view_centre_hex(col, row);
  make_hex_visible(previous_view_col, previous_view_row);
  previous_view_col = col;
  previous_view_row = row;
}

void scroll_vertical(int button_id, int mouse_button) {
  if (button_id == 1) {
    scroll_up(scroll_sign(mouse_button));
  } else {
    scroll_down(scroll_sign(mouse_button));
  }
  draw_window(small_map_window);
}

void scroll_horizontal(int button_id, int mouse_button) {
  if (button_id == 3) {
    scroll_left(scroll_sign(mouse_button));
  } else {
    scroll_right(scroll_sign(mouse_button));
  }
  draw_window(small_map_window);
}

void scroll_up_left(int, int mouse_button) {
  // Two separate scrolls: if one direction is at the map's edge it gives the sound of no_scroll,
  // and the other still moves.
  scroll_up(scroll_sign(mouse_button));
  scroll_left(scroll_sign(mouse_button));
  draw_window(small_map_window);
}

void scroll_up_right(int, int mouse_button) {
  scroll_up(scroll_sign(mouse_button));
  scroll_right(scroll_sign(mouse_button));
  draw_window(small_map_window);
}

void scroll_down_left(int, int mouse_button) {
  scroll_down(scroll_sign(mouse_button));
  scroll_left(scroll_sign(mouse_button));
  draw_window(small_map_window);
}

void scroll_down_right(int, int mouse_button) {
  scroll_down(scroll_sign(mouse_button));
  scroll_right(scroll_sign(mouse_button));
  draw_window(small_map_window);
}

void swap_view_button(int, int) {
  swap_view();
  draw_window(small_map_window);
}

// --- Small map ---

void draw_small_map(int window_id, int x1, int y1) {
  if (window_id != 3 || small_map_picture == nullptr) return;
  platform::video_put_image4(x1 + 2, y1 + 96, small_map_picture, 69, 95);
  // One small-map pixel stands for 20 map pixels across and 19.7 down, the long factor being 1 /
  // 19.7. A scroll_x of 25 puts the box 10 pixels in.
  const int s = 8 * scroll_x / 20;
  const int t = static_cast<int>(hex_row_pitch * scroll_y * 0.050761421319796954);
  platform::video_set_colour(1);
  platform::video_box(x1 + 2 + s, y1 + 2 + t, x1 + 32 + s, y1 + 18 + t);
}

void click_small_map(int, int x, int y, int mouse_button) {
  if (mouse_button != 1) return;
  if (overview_mode == 0) view_centre_hex(previous_view_col, previous_view_row);
  // The reverse of draw_small_map, less 39 units and 4 rows to put the clicked point near the
  // view's middle: x = 537 gives 800 / 8 - 39 = 61, before the limits.
  scroll_x = std::clamp(20 * (x - 497) / 8 - 39, 0, scroll_x_max);
  scroll_y = std::clamp(static_cast<int>((y - 366) * 19.7) / hex_row_pitch - 4, 0,
                        scroll_y_max);
  draw_window(small_map_window);
  draw_window(map_window);
  if (overview_mode != 0) toggle_overview();
}

}  // namespace game

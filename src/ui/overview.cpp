// The strategic overview, the map window's draw and click routines, and the selection of a
// hex for information.
#include "ui/overview.h"

#include <array>
#include <cstring>

#include "data/geometry.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/video.h"
#include "ui/game_screen.h"
#include "ui/map_view.h"
#include "ui/panels.h"
#include "ui/sound.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

// Reads rows first..first+count-1 of the overview picture into a buffer, bottom line first.
bool read_overview_rows(std::uint8_t* buffer, int first, int count) {
  if (buffer == nullptr || strategic_map_file == nullptr) return false;
  const std::size_t bytes = static_cast<std::size_t>(count) * overview_picture_row_bytes;
  // The scratch array has room for the whole picture, so count may not exceed
  // overview_picture_rows. Being static, it is shared by successive calls. The file data lands
  // here first, so a failed or short read leaves the caller's buffer untouched.
  static std::array<std::uint8_t, overview_picture_row_bytes * overview_picture_rows> scratch;
  if (!platform::file_seek(strategic_map_file,
                           static_cast<std::int64_t>(first) * overview_picture_row_bytes,
                           platform::file_origin::start) ||
      platform::file_read(strategic_map_file, scratch.data(), bytes) != bytes) {
    return false;
  }
  // The file holds the top line first and the blit wants the bottom line first, so rows are
  // reversed: with count 172, file row 0 goes to buffer row 171.
  for (int i = 0; i < count; ++i) {
    std::memcpy(buffer + static_cast<std::size_t>(count - 1 - i) * overview_picture_row_bytes,
                scratch.data() + static_cast<std::size_t>(i) * overview_picture_row_bytes,
                overview_picture_row_bytes);
  }
  return true;
}

// The German minor allies and Vichy France: their overview symbols take the eighth column.
bool axis_minor_ally(int nation) {
  return nation == 8 || nation == 10 || nation == 12 || nation == 16 || nation == 40;
}

void draw_overview_controller(int col, int row, int x, int y) {
  const int d = hex_controller(hex_map[col][row]);
  // Positions that are not valid hexes are skipped unless their controller is 3. The 1 to 41 range
  // check must come before d is used as an index into nation_table.
  if ((is_valid_hex(col, row) == 0 && d != 3) || d < 1 || d > 41) return;
  int colour = 0;
  switch (nation_table[static_cast<std::size_t>(d)].setup_order) {
    case 0: colour = 8; break;
    case 1: case 3: colour = 12; break;
    case 2: case 4: colour = 1; break;
    case 5: case 6: case 7: case 8: colour = 7; break;
    default: break;
  }
  platform::video_set_colour(colour);
  platform::video_circle(x + 19, y + 33, 3);
}

const line_entry* find_entry(const std::array<line_entry, line_table_size>& table, int col,
                             int row) {
  for (const auto& e : table) {
    if (e.col == col && e.row == row) return &e;
  }
  return nullptr;
}

void draw_overview_ticks(int col, int row, int x, int y) {
  for (const auto* table : {&line_table, &nsppline_table}) {
    if (const line_entry* e = find_entry(*table, col, row)) {
      for (int j = 0; j < 6; ++j) {
        // Bit j of sides stands for hexside j, so a value of 5 draws sides 0 and 2.
        if ((e->sides >> j) & 1) draw_direction_tick(x + 13, y + 27, j, 1);
      }
    }
  }
}

void overview_counter_colours(int x, int y, int c1, int c2) {
  platform::video_set_colour(c1);
  platform::video_box(x + 16, y + 30, x + 22, y + 36);
  // The dash pattern 0x5555 sets every other pixel, so the second colour alternates with the first
  // around the frame. Equal colours leave a plain solid frame.
  if (c2 != c1) {
    platform::video_set_colour(c2);
    platform::video_dashed_line(x + 16, y + 30, x + 22, y + 30, 0x5555);
    platform::video_dashed_line(x + 22, y + 30, x + 22, y + 36, 0x5555);
    platform::video_dashed_line(x + 22, y + 36, x + 16, y + 36, 0x5555);
    platform::video_dashed_line(x + 16, y + 36, x + 16, y + 30, 0x5555);
  }
}

void draw_overview_flags(int col, int row, int x, int y) {
  const int marks = hex_map[col][row].marks;
  // Bits 0, 2 and 3 share one symbol and win over bit 1: marks of 3 draws the first form, marks of
  // 2 the second. Other bits draw nothing.
  if (marks & 0x0D) {
    platform::video_set_colour(1);
    platform::video_fill_rect(x + 18, y + 32, x + 20, y + 34);
  } else if (marks & 0x02) {
    platform::video_set_colour(14);
    platform::video_fill_rect(x + 18, y + 32, x + 20, y + 34);
    platform::video_set_colour(12);
    platform::video_put_pixel(x + 19, y + 32);
    platform::video_put_pixel(x + 18, y + 33);
    platform::video_put_pixel(x + 20, y + 33);
    platform::video_put_pixel(x + 19, y + 34);
  } else {
    return;
  }
  platform::video_set_colour(15);
  platform::video_put_pixel(x + 19, y + 33);
}

}  // namespace

// Gives picture coordinates, without the screen offset that the drawing routines add. Odd rows sit
// half a hex to the right: column 3, row 5 gives x 42, y 40.
void strategic_hex_xy(int col, int row, int& x, int& y) {
  x = 12 * col + (row % 2 != 0 ? 6 : 0);
  y = 8 * row;
}

void overview_pixel_to_hex(int x, int y, int& col, int& row) {
  const int r = y / 8;
  const int m = y - 8 * r;
  row = r;
  // The top two pixel lines of each 8-line band are shared with the row above, because the hex
  // edges slope there. Each 6-pixel half hex is cut by a slanting edge whose direction alternates
  // with the parity of r + q. At x 12, y 9 the point is in row 1; at x 17, y 9 it is still in row
  // 0.
  if (m < 2) {
    const int q = x / 6;
    const int xb = 6 * q;
    bool lower = false;
    if ((r + q) % 2 == 0) {
      lower = x >= xb + 6 - 1.5 * m;
    } else {
      lower = !(x >= xb + 1.5 * m);
    }
    // Adding 5 keeps the band's own row and subtracting 5 gives the row above. In band 0 the
    // division truncates towards zero, so the result stays row 0.
    row = lower ? (y + 5) / 8 : (y - 5) / 8;
  }
  col = row % 2 == 0 ? x / 12 : (x - 6) / 12;
}

// Sides run clockwise from the upper right, 0 to 5, within a box 12 pixels wide and 11 high whose
// top left corner is x, y.
void draw_direction_tick(int x, int y, int hexside, int colour) {
  static constexpr std::array<std::array<int, 4>, 6> sides = {{
      {6, 0, 12, 3}, {12, 3, 12, 8}, {12, 8, 6, 11}, {6, 11, 0, 8}, {0, 8, 0, 3}, {0, 2, 6, 0},
  }};
  if (hexside < 0 || hexside > 5) return;
  const auto& s = sides[static_cast<std::size_t>(hexside)];
  platform::video_set_colour(colour);
  platform::video_line(x + s[0], y + s[1], x + s[2], y + s[3]);
}

void draw_strategic_map() {
  std::uint8_t* top = get_work_buffer(0);
  std::uint8_t* bottom = get_work_buffer(1);
  // The picture is loaded in two halves because one work buffer cannot hold it: a row of 624
  // pixels at half a byte each is 312 bytes, so 172 rows take 53664 of the 81920 bytes, and 344
  // rows would not fit.
  const bool ok = read_overview_rows(top, 0, 172) && read_overview_rows(bottom, 172, 172);
  const bool pointer = platform::mouse_visible();
  platform::mouse_set_visible(false);
  if (ok) {
    platform::video_blit_planar(0, 8, 188, top, 78, 172);
    platform::video_blit_planar(0, 8, 360, bottom, 78, 172);
  }
  // While overview_drawn is 0 the picture goes up without marks; this call then sets it, so the
  // next one adds them.
  if (overview_drawn != 0) draw_overview_marks();
  overview_drawn = 1;
  platform::mouse_set_visible(pointer);
}

void redraw_strategic_hex(int col, int row) {
  if (strategic_map_file == nullptr) return;
  int x = 0, y = 0;
  strategic_hex_xy(col, row, x, y);
  // The blit works in groups of 8 pixels, so the block starts on a multiple of 8 and is 16 pixels
  // wide, enough to cover the 7-pixel counter wherever it falls. For x 42, a is 48 and the block
  // covers screen columns 56 to 71, around the counter at 58 to 64.
  const int a = (x + 8) / 8 * 8;
  const int b = y + 13;
  std::array<std::uint8_t, 56> block{};
  for (int i = 0; i < 7; ++i) {
    const int line = b + i;
    // Any line outside the picture, or any failed read, ends the routine before anything is drawn.
    if (line < 0 || line >= overview_picture_rows) return;
    std::uint8_t* dest = block.data() + static_cast<std::size_t>(6 - i) * 8;
    if (!platform::file_seek(strategic_map_file,
                             static_cast<std::int64_t>(line) * overview_picture_row_bytes + a / 2,
                             platform::file_origin::start) ||
        platform::file_read(strategic_map_file, dest, 8) != 8) {
      return;
    }
  }
  platform::video_blit_planar(0, a + 8, b + 23, block.data(), 2, 7);
  // Restoring the picture wipes the marks under the block, so the marks of the whole map are drawn
  // again.
  draw_overview_marks();
}

// Shows just the first unit of the hex's list. The nationality picks the column n and the unit
// kind picks the symbol s within it.
void draw_overview_counter(int col, int row) {
  const unit_node* unit = hex_map[col][row].units;
  if (unit == nullptr) return;
  int x = 0, y = 0;
  strategic_hex_xy(col, row, x, y);
  const int nat = unit->nationality;
  int n = 6;
  if (nat >= 1 && nat <= 6) {
    n = nat - 1;
  } else if (nat == 40 || nat == 41) {
    n = 0;
  } else if (nat == 0) {
    n = 3;
  } else if (axis_minor_ally(nat)) {
    n = 7;
  }
  int s = 0;
  switch (unit->kind) {
    case kind_air: s = 0; break;
    case kind_ground: {
      const int cls = unit->type_rec ? unit->type_rec->ground_class : 0;
      s = cls == class_infantry ? 1 : cls == class_armor ? 2 : cls == class_airborne ? 3 : 4;
      break;
    }
    case kind_naval: s = 5; break;
    case kind_airbase: s = 6; break;
    // Bridgeheads have their own pictures: nationality 0 gives 7 and nationality 1 gives 8. Higher
    // values match no picture and leave a bare black square.
    case kind_bridgehead: s = 7 + nat; break;
    default: s = 0; break;
  }
  platform::video_set_colour(unit->kind == kind_construction ? 7 : 0);
  platform::video_fill_rect(x + 16, y + 30, x + 22, y + 36);
  if (unit->kind == kind_construction) {
    platform::video_set_colour(0);
    platform::video_box(x + 16, y + 30, x + 22, y + 36);
  } else {
    const std::uint8_t* picture = nullptr;
    if (s == 7) {
      picture = small_bridgehead_pictures[1];
    } else if (s == 8) {
      picture = small_bridgehead_pictures[0];
    } else if (s >= 0 && s < 7) {
      picture = scount_pictures[static_cast<std::size_t>(n)][static_cast<std::size_t>(s)];
    }
    if (picture != nullptr) platform::video_draw_image4(x + 16, y + 36, picture, 4, 7);
  }
  // One frame at most is drawn, in this order of priority: selected, used, alert, moved.
  if (unit->selected != 0) {
    overview_counter_colours(x, y, 9, phase == 6 && step == 6 ? 12 : 9);
  } else if (counter_used_mark(unit) != 0) {
    overview_counter_colours(x, y, 1, 2);
  } else if (counter_has_alert_mark(unit) != 0) {
    overview_counter_colours(x, y, 9, 12);
  } else if (counter_moved_mark(unit, col, row) != 0) {
    overview_counter_colours(x, y, 14, 6);
  }
}

void draw_overview_marks() {
  // Nothing stands on the overview before the map and the game's nations exist.
  if (map_state_ready == 0) return;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      int x = 0, y = 0;
      strategic_hex_xy(col, row, x, y);
      // Order matters, since these share the hex centre: the counter covers the control dot, and
      // the flags go on top of the counter.
      if (hex_control_drawing == 1) draw_overview_controller(col, row, x, y);
      draw_region_border(col, row);
      draw_overview_ticks(col, row, x, y);
      draw_overview_counter(col, row);
      if (hex_map[col][row].marks != 0) draw_overview_flags(col, row, x, y);
    }
  }
}

void draw_map_window(int window_id, int, int) {
  if (window_id != 1) return;
  draw_map_frame();
  if (overview_mode != 0) {
    draw_strategic_map();
  } else {
    draw_tactical_view(scroll_x, scroll_y);
  }
}

void map_clicked(int window_id, int x, int y, int mouse_button) {
  play_sound("goodclck.raw");
  int col = 0, row = 0;
  if (overview_mode != 0) {
    overview_pixel_to_hex(x - 14, y - 28, col, row);
    if (!is_map_position(col, row)) return;
  } else {
    // Screen coordinates become map coordinates by removing the window offset and adding the
    // scroll, 8 pixels a unit across and 47 a row down. With scroll_x 10, a click at x 100 becomes
    // 172.
    pixel_to_hex(x - 8 + 8 * scroll_x, y - 17 + 47 * scroll_y, col, row);
    if (!is_map_position(col, row)) return;
    // A click on a partly hidden hex first scrolls one step towards it, on both axes near a
    // corner. The hex was worked out before the scroll, so it stays the same; if it is still not
    // fully visible, the click is dropped.
    if (hex_fully_visible(col, row) == 0) {
      if (x > 588) {
        scroll_horizontal(4, 1);
      } else if (x < 62) {
        scroll_horizontal(3, 1);
      }
      if (y > 331) {
        scroll_vertical(2, 1);
      } else if (y < 60) {
        scroll_vertical(1, 1);
      }
      if (hex_fully_visible(col, row) == 0) return;
    }
  }
  dispatch_map_click(window_id, col, row, mouse_button);
}

void dispatch_map_click(int window_id, int col, int row, int mouse_button) {
  // A hex outside the map never reaches the phase handlers.
  if (!is_map_position(col, row)) return;
  // An installed hook takes over the click completely; plain selection is the fallback.
  if (ui_hooks.dispatch_hex_click != nullptr) {
    ui_hooks.dispatch_hex_click(window_id, col, row, mouse_button);
    return;
  }
  select_hex(col, row);
}

void select_hex(int col, int row) {
  if (!is_map_position(col, row)) return;
  rotate_stack(col, row);
  redraw_hex(col, row);
  const hex_record& hex = hex_map[col][row];
  // Hexes of owner 3 share one selection, stored as us_box_selection in both fields. Clicking one
  // while it is already selected returns before the counter list and panel are rebuilt. A hex with
  // landform 0 clears the selection.
  if (hex_owner(hex) == 3) {
    if (selected_col == us_box_selection) return;
    selected_col = us_box_selection;
    selected_row = us_box_selection;
  } else if (hex_landform(hex) != 0) {
    selected_col = col;
    selected_row = row;
  } else {
    selected_col = no_selection;
    selected_row = no_selection;
  }
  build_counter_list(selected_col, selected_row);
  draw_window(hex_panel_window);
}

void mark_moved_hexes() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
        // One moved unit anywhere in the stack is enough, so the break keeps a hex from being
        // redrawn more than once.
        if (counter_moved_mark(u, col, row) == 1) {
          redraw_hex(col, row);
          break;
        }
      }
    }
  }
}

}  // namespace game

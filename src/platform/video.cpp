// Pages, palette, modes, clipping and the drawing operations; the composed frame for display.
#include "platform/video.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/timer.h"

namespace platform {

namespace {

constexpr int page_size = page_width * page_height;

// One byte per pixel and page_width bytes per row in every graphics mode, even where the screen is
// narrower. Page 0 is the one composed for display.
constinit std::array<std::array<std::uint8_t, page_size>, page_count> pages{};
video_mode mode = video_mode::text;
int screen_w = 0, screen_h = 0;
int active_page = 0;
// Inclusive bounds. The initial x2 = y2 = -1 is an empty region, so nothing passes the clip.
int clip_x1 = 0, clip_y1 = 0, clip_x2 = -1, clip_y2 = -1;
int colour = 15;
// 256 red, green and blue triples with components from 0 to 63.
std::array<std::uint8_t, 768> palette{};

// What changed on page 0 since the last composition, inclusive; empty when x1 > x2. The
// composition redoes only that part of the frame.
struct area {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool empty() const { return x1 > x2 || y1 > y2; }
  // Grows to the bounding box of both areas: (0,0)-(9,9) plus (100,100)-(109,109) becomes
  // (0,0)-(109,109), untouched pixels included.
  void add(int ax1, int ay1, int ax2, int ay2) {
    // An empty area is dropped, as its -1 bounds would otherwise pull the box out of shape.
    if (ax1 > ax2 || ay1 > ay2) return;
    if (empty()) {
      *this = {ax1, ay1, ax2, ay2};
      return;
    }
    x1 = std::min(x1, ax1);
    y1 = std::min(y1, ay1);
    x2 = std::max(x2, ax2);
    y2 = std::max(y2, ay2);
  }
};
constexpr area whole_frame = {0, 0, page_width - 1, page_height - 1};
area dirty = whole_frame;
area drawn;              // what the drawing operation under way has written so far
area pointer_drawn;      // where the last composition drew the pointer
bool changed = true;     // cleared by a composition; dirty tells what to compose

constexpr std::array<std::uint8_t, 48> default_colours = {
    0,  0,  0,  0,  0,  42, 0,  42, 0,  0,  42, 42, 42, 0,  0,  42, 0,  42, 42, 21, 0,  42, 42, 42,
    21, 21, 21, 21, 21, 63, 21, 63, 21, 21, 63, 63, 63, 21, 21, 63, 21, 63, 63, 63, 21, 63, 63, 63};

// The layer's pointer: 11 x 18, tip at the pointer position. 'X' black, '.' white.
constexpr std::array<const char*, 18> pointer_shape = {
    "X          ", "XX         ", "X.X        ", "X..X       ", "X...X      ", "X....X     ",
    "X.....X    ", "X......X   ", "X.......X  ", "X........X ", "X.........X", "X......XXXX",
    "X...X..X   ", "X..XX..X   ", "X.X X...X  ", "XX   X..X  ", "X    X...X ", "      XXXX "};

bool graphics() { return mode != video_mode::text; }

bool inside_clip(int x, int y) {
  return x >= clip_x1 && x <= clip_x2 && y >= clip_y1 && y <= clip_y2;
}

std::uint8_t* active_pixels() { return pages[static_cast<std::size_t>(active_page)].data(); }

// The clip test is the only bounds check before the write; it suffices because video_set_clip
// keeps the region on the screen. The caller must end the operation with done_drawing for the
// pixel to count as a change.
void plot(int x, int y) {
  if (!inside_clip(x, y)) return;
  active_pixels()[y * page_width + x] = core::stored_colour(colour);
  drawn.add(x, y, x, y);
}

// Expects x1 <= x2; a reversed span draws nothing.
void hline(int x1, int x2, int y) {
  if (y < clip_y1 || y > clip_y2) return;
  x1 = std::max(x1, clip_x1);
  x2 = std::min(x2, clip_x2);
  if (x1 > x2) return;
  std::memset(active_pixels() + y * page_width + x1, core::stored_colour(colour),
              static_cast<std::size_t>(x2 - x1 + 1));
  drawn.add(x1, y, x2, y);
}

// Visits both end points and passes the step number k along. Keeping dy negative lets one error
// term serve all directions. From (0,0) to (4,2), err starts at 2 and the points are (0,0), (1,1),
// (2,1), (3,2) and (4,2).
template <typename Plot>
void bresenham(int x1, int y1, int x2, int y2, Plot&& at) {
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (int k = 0;; ++k) {
    at(x1, y1, k);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

// Ends a drawing operation on the active page: what it wrote joins the changed area when the
// page is the one shown.
void done_drawing() {
  if (active_page == 0) {
    // When nothing was written, the bounds stay empty and add ignores them.
    dirty.add(std::max(drawn.x1, 0), std::max(drawn.y1, 0), std::min(drawn.x2, page_width - 1),
              std::min(drawn.y2, page_height - 1));
    if (!drawn.empty()) changed = true;
  }
  // Reset for hidden pages too, or their bounds would leak into the next operation on page 0.
  drawn = {};
}

// A block written by a drawing operation, clipped to the clip region.
void wrote_block(int x1, int y1, int x2, int y2) {
  drawn.add(std::max(x1, clip_x1), std::max(y1, clip_y1), std::min(x2, clip_x2),
            std::min(y2, clip_y2));
}

void whole_frame_changed() {
  dirty = whole_frame;
  changed = true;
}

// A fixed scattered order of the 80 x 60 blocks of the dissolve, from a generator of its own.
const std::array<std::uint16_t, 4800>& dissolve_order() {
  static std::array<std::uint16_t, 4800> order = [] {
    std::array<std::uint16_t, 4800> o{};
    for (std::size_t i = 0; i < o.size(); ++i) o[i] = static_cast<std::uint16_t>(i);
    // A fixed, non-zero start gives the same order in each run; the shifts below would never leave
    // zero.
    std::uint32_t state = 0x2545F491u;
    // Shuffles by swaps alone, so each block number stays in the list exactly once.
    for (std::size_t i = o.size() - 1; i > 0; --i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      std::swap(o[i], o[state % (i + 1)]);
    }
    return o;
  }();
  return order;
}

// Repeats the top bits at the bottom so that the full range is reached: 63 gives 255, 42 gives
// 170, 0 gives 0. It expects at most 63, which palette_set ensures by masking.
std::uint8_t widen(std::uint8_t c6) { return static_cast<std::uint8_t>((c6 << 2) | (c6 >> 4)); }

}  // namespace

namespace core {

void video_reset_all() {
  for (auto& p : pages) p.fill(0);
  mode = video_mode::text;
  screen_w = screen_h = 0;
  active_page = 0;
  clip_x1 = clip_y1 = 0;
  clip_x2 = clip_y2 = -1;
  colour = 15;
  palette_reset();
  whole_frame_changed();
}

bool frame_changed() { return changed; }
void mark_frame_changed() { whole_frame_changed(); }

void mark_pointer_changed() {
  // The old place is composed again to bring back the page beneath the pointer, the new place to
  // draw it.
  dirty.add(pointer_drawn.x1, pointer_drawn.y1, pointer_drawn.x2, pointer_drawn.y2);
  int px = 0, py = 0;
  if (pointer_shown(px, py)) {
    // The same scaling as in compose_area, so that the marked area covers the pointer where it is
    // drawn: y = 200 becomes 240.
    if (mode == video_mode::eyes_256) {
      px *= 2;
      py = py * 480 / 400;
    }
    // 10 and 17 are the last column and row of the 11 x 18 shape, as the bounds are inclusive.
    dirty.add(std::max(px, 0), std::max(py, 0), std::min(px + 10, page_width - 1),
              std::min(py + 17, page_height - 1));
  }
  changed = true;
}

frame_area changed_area() {
  // Nothing changed in a graphics mode yields an area of no size; text mode yields the whole
  // frame.
  if (!graphics() || mode == video_mode::eyes_256 || dirty.empty()) {
    // The stretched mode maps page rows onto frame rows unevenly: it is composed whole.
    return dirty.empty() && graphics() ? frame_area{0, 0, 0, 0}
                                       : frame_area{0, 0, page_width, page_height};
  }
  // Turns inclusive bounds into sizes: columns 10 to 19 are 10 wide.
  return {dirty.x1, dirty.y1, dirty.x2 - dirty.x1 + 1, dirty.y2 - dirty.y1 + 1};
}
int display_width() { return screen_w; }
int display_height() { return screen_h; }

std::uint8_t* page_pixels(int page) {
  if (page < 0 || page >= page_count) return nullptr;
  return pages[static_cast<std::size_t>(page)].data();
}

bool drawing_enabled() { return graphics(); }

// Leaves the change unannounced until finish_drawing, so a caller can draw many points as one
// operation.
void draw_point(int x, int y) {
  if (graphics()) plot(x, y);
}

void finish_drawing() { done_drawing(); }

void touch_page(int page) {
  if (page == 0) whole_frame_changed();
}

// Records a change made without plot or hline. Other pages are ignored because only page 0 is
// composed.
void touch_area(int page, int x1, int y1, int x2, int y2) {
  if (page != 0) return;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, page_width - 1);
  y2 = std::min(y2, page_height - 1);
  if (x1 > x2 || y1 > y2) return;
  dirty.add(x1, y1, x2, y2);
  changed = true;
}

std::uint8_t stored_colour(int c) {
  // In the 16-colour mode 17 is stored as 1; other modes keep the low 8 bits.
  return static_cast<std::uint8_t>(mode == video_mode::game_16 ? (c & 15) : (c & 255));
}

void clip_bounds(int& x1, int& y1, int& x2, int& y2) {
  x1 = clip_x1;
  y1 = clip_y1;
  x2 = clip_x2;
  y2 = clip_y2;
}

// Here y is the top row and rows run downwards, unlike the image functions below, which start at
// the bottom.
void put_block(int x, int y, const std::uint8_t* pixels, int width, int height, int stride,
               int transparent) {
  if (!graphics() || !pixels) return;
  int x1 = std::max(x, clip_x1), x2 = std::min(x + width - 1, clip_x2);
  int y1 = std::max(y, clip_y1), y2 = std::min(y + height - 1, clip_y2);
  if (x1 > x2 || y1 > y2) return;
  std::uint8_t* page = active_pixels();
  for (int row = y1; row <= y2; ++row) {
    // Skips what the clip cuts off: with x = -3 and the clip at 0, reading starts at the fourth
    // pixel of the row.
    const std::uint8_t* src = pixels + static_cast<std::ptrdiff_t>(row - y) * stride + (x1 - x);
    std::uint8_t* dst = page + row * page_width + x1;
    for (int col = x1; col <= x2; ++col, ++src, ++dst) {
      // The raw source byte is compared, before any masking, so a value outside 0 to 255 makes the
      // block fully opaque.
      if (*src != transparent) *dst = stored_colour(*src);
    }
  }
  drawn.add(x1, y1, x2, y2);
  done_drawing();
}

void compose_area(std::uint32_t* out, int stride, frame_area a) {
  // Taken from the width as requested, before it is clamped below, so the caller's row layout is
  // kept.
  if (stride <= 0) stride = a.w;
  // Limits the size to what lies right of and below the origin: on a 640-wide page, x = 600 and w
  // = 100 leave 40.
  a.w = std::clamp(a.w, 0, page_width - std::clamp(a.x, 0, page_width));
  a.h = std::clamp(a.h, 0, page_height - std::clamp(a.y, 0, page_height));
  a.x = std::clamp(a.x, 0, page_width);
  a.y = std::clamp(a.y, 0, page_height);
  // Text mode is opaque black with no pointer; the change state is still cleared, as after a
  // normal composition.
  if (!graphics()) {
    for (int y = 0; y < a.h; ++y) std::fill(out + y * stride, out + y * stride + a.w, 0xFF000000u);
    changed = false;
    dirty = {};
    pointer_drawn = {};
    return;
  }
  // Converts the palette once, so each pixel costs one lookup. Default entry 4, (42, 0, 0),
  // becomes 0xFFAA0000.
  std::array<std::uint32_t, 256> lut{};
  for (std::size_t i = 0; i < 256; ++i) {
    lut[i] = 0xFF000000u | (std::uint32_t{widen(palette[i * 3])} << 16) |
             (std::uint32_t{widen(palette[i * 3 + 1])} << 8) | widen(palette[i * 3 + 2]);
  }
  const std::uint8_t* src = pages[0].data();
  for (int y = a.y; y < a.y + a.h; ++y) {
    // Shifted back by a.x so the loops can index with frame columns while the output starts at the
    // area's left edge.
    std::uint32_t* row_out = out + static_cast<std::ptrdiff_t>(y - a.y) * stride - a.x;
    if (mode == video_mode::eyes_256) {  // 320 x 400 stretched to 4:3
      // Frame rows 0 to 5 read page rows 0, 0, 1, 2, 3 and 4, so every sixth frame row is a
      // repeat; each page column is shown twice.
      const std::uint8_t* row = src + (y * 400 / 480) * page_width;
      for (int x = a.x; x < a.x + a.w; ++x) row_out[x] = lut[row[x / 2]];
    } else {
      const std::uint8_t* row = src + y * page_width;
      for (int x = a.x; x < a.x + a.w; ++x) row_out[x] = lut[row[x]];
    }
  }
  pointer_drawn = {};
  int px = 0, py = 0;
  if (pointer_shown(px, py)) {
    // The pointer is placed in the picture's coordinates, stretched like the page in mode 21.
    if (mode == video_mode::eyes_256) {
      px *= 2;
      py = py * 480 / 400;
    }
    // Remembered for mark_pointer_changed, which has this place redrawn when the pointer moves or
    // goes.
    pointer_drawn = {std::max(px, 0), std::max(py, 0), std::min(px + 10, page_width - 1),
                     std::min(py + 17, page_height - 1)};
    for (int r = 0; r < 18; ++r) {
      int y = py + r;
      // The output holds only the requested area, so pointer pixels outside it must not be
      // written.
      if (y < a.y || y >= a.y + a.h) continue;
      const char* line = pointer_shape[static_cast<std::size_t>(r)];
      for (int c = 0; c < 11; ++c) {
        int x = px + c;
        if (x < a.x || x >= a.x + a.w || line[c] == ' ') continue;
        out[static_cast<std::ptrdiff_t>(y - a.y) * stride + (x - a.x)] =
            line[c] == 'X' ? 0xFF000000u : 0xFFFFFFFFu;
      }
    }
  }
  // The pending change is dropped whatever area was asked for, so the area passed has to cover
  // changed_area or that change is not shown.
  changed = false;
  dirty = {};
}

void compose_frame(std::uint32_t* argb, int stride) {
  compose_area(argb, stride <= 0 ? page_width : stride, {0, 0, page_width, page_height});
}

}  // namespace core

video_mode video_get_mode() { return mode; }

bool video_mode_available(video_mode m) {
  return m == video_mode::text || m == video_mode::game_16 || m == video_mode::eyes_256 ||
         m == video_mode::intro_256;
}

// An unavailable mode changes nothing. Entering a graphics mode starts afresh with blank pages,
// page 0 active, full clip, colour 15 and default palette; text mode leaves the page contents
// alone but empties the clip so nothing is drawn.
void video_set_mode(video_mode m) {
  if (!video_mode_available(m)) return;
  mode = m;
  if (m == video_mode::text) {
    screen_w = screen_h = 0;
    clip_x1 = clip_y1 = 0;
    clip_x2 = clip_y2 = -1;
  } else {
    screen_w = m == video_mode::eyes_256 ? 320 : 640;
    screen_h = m == video_mode::eyes_256 ? 400 : 480;
    for (auto& p : pages) p.fill(0);
    active_page = 0;
    // Needs the new screen size, which is why that is set first.
    video_reset_clip();
    colour = 15;
    palette_reset();
  }
  core::input_reset_for_mode();
  whole_frame_changed();
  const backend* b = core::active();
  // Text mode reports a display of 0 x 0.
  if (b && b->set_display) b->set_display(screen_w, screen_h);
}

int video_width() { return screen_w; }
int video_height() { return screen_h; }

void video_set_page(int page) {
  // Selects where drawing goes, not what is shown; an invalid number keeps the current page.
  if (page >= 0 && page < page_count) active_page = page;
}

int video_page() { return active_page; }

void video_clear(int c) {
  if (!graphics()) return;
  // Fills the full page regardless of the clip region.
  pages[static_cast<std::size_t>(active_page)].fill(core::stored_colour(c));
  drawn = whole_frame;
  done_drawing();
}

void video_copy_rect(int from_page, int x1, int y1, int x2, int y2, int to_page, int x, int y) {
  if (!graphics() || from_page < 0 || from_page >= page_count || to_page < 0 ||
      to_page >= page_count || x2 < x1 || y2 < y1) {
    return;
  }
  // Source (x1, y2) lands on the destination's lower-left corner (x, y).
  int dx = x - x1, dy = y - y2;
  // Limits the source so that both it and its destination lie on the screen; the clip region plays
  // no part. Copying columns 0 to 99 to x = -10 gives dx = -10, so the copy starts at source
  // column 10 and lands on column 0.
  int sx1 = std::max({x1, 0, -dx}), sx2 = std::min({x2, screen_w - 1, screen_w - 1 - dx});
  int sy1 = std::max({y1, 0, -dy}), sy2 = std::min({y2, screen_h - 1, screen_h - 1 - dy});
  if (sx1 > sx2 || sy1 > sy2) return;
  auto width = static_cast<std::size_t>(sx2 - sx1 + 1);
  const std::uint8_t* src = pages[static_cast<std::size_t>(from_page)].data();
  std::uint8_t* dst = pages[static_cast<std::size_t>(to_page)].data();
  // Rows in the order that never reads a row already overwritten; memmove handles columns.
  if (dy > 0) {
    for (int r = sy2; r >= sy1; --r) {
      std::memmove(dst + (r + dy) * page_width + sx1 + dx, src + r * page_width + sx1, width);
    }
  } else {
    for (int r = sy1; r <= sy2; ++r) {
      std::memmove(dst + (r + dy) * page_width + sx1 + dx, src + r * page_width + sx1, width);
    }
  }
  // Marks the destination rectangle directly, since the copy bypasses the drawn area.
  core::touch_area(to_page, sx1 + dx, sy1 + dy, sx2 + dx, sy2 + dy);
}

// Cuts the region to the screen, which the unchecked page writes of plot, hline and the image
// functions rely on. A region wholly off the screen ends up empty and suppresses drawing.
void video_set_clip(int x1, int y1, int x2, int y2) {
  clip_x1 = std::max(x1, 0);
  clip_y1 = std::max(y1, 0);
  clip_x2 = std::min(x2, screen_w - 1);
  clip_y2 = std::min(y2, screen_h - 1);
}

void video_reset_clip() { video_set_clip(0, 0, screen_w - 1, screen_h - 1); }

void video_set_colour(int c) { colour = c & 255; }
int video_colour() { return colour; }

void video_put_pixel(int x, int y) {
  if (!graphics()) return;
  plot(x, y);
  done_drawing();
}

int video_get_pixel(int x, int y) {
  // Reads ignore the clip region; outside the screen or in text mode the answer is 0.
  if (!graphics() || x < 0 || y < 0 || x >= screen_w || y >= screen_h) return 0;
  return active_pixels()[y * page_width + x];
}

void video_line(int x1, int y1, int x2, int y2) {
  if (!graphics()) return;
  bresenham(x1, y1, x2, y2, [](int x, int y, int) { plot(x, y); });
  done_drawing();
}

void video_dashed_line(int x1, int y1, int x2, int y2, std::uint16_t pattern) {
  if (!graphics()) return;
  bresenham(x1, y1, x2, y2, [pattern](int x, int y, int k) {
    // The highest bit governs the first pixel and the pattern repeats every 16: 0xF0F0 draws four,
    // skips four. Clipped pixels still count, so clipping does not shift the dashes.
    if (pattern & (0x8000u >> (k % 16))) plot(x, y);
  });
  done_drawing();
}

void video_box(int x1, int y1, int x2, int y2) {
  if (!graphics() || x2 < x1 || y2 < y1) return;
  hline(x1, x2, y1);
  // The tests here and in the loop avoid drawing the same edge twice when the box is one pixel
  // high or wide.
  if (y2 != y1) hline(x1, x2, y2);
  for (int y = y1 + 1; y < y2; ++y) {
    plot(x1, y);
    if (x2 != x1) plot(x2, y);
  }
  done_drawing();
}

void video_fill_rect(int x1, int y1, int x2, int y2) {
  if (!graphics() || x2 < x1 || y2 < y1) return;
  // Clipping the rows first keeps a very tall rectangle from looping over rows that cannot be
  // seen.
  int top = std::max(y1, clip_y1), bottom = std::min(y2, clip_y2);
  for (int y = top; y <= bottom; ++y) hline(x1, x2, y);
  done_drawing();
}

// Steps through one eighth of the circle and mirrors each point. Radius 3 starts with err = -2 and
// visits (3,0), (3,1) and (2,2); the next step gives x = 1, y = 3 and ends the loop. Radius 0
// draws the centre only.
void video_circle(int cx, int cy, int radius) {
  if (!graphics() || radius < 0) return;
  int x = radius, y = 0, err = 1 - radius;
  while (x >= y) {
    plot(cx + x, cy + y), plot(cx - x, cy + y), plot(cx + x, cy - y), plot(cx - x, cy - y);
    plot(cx + y, cy + x), plot(cx - y, cy + x), plot(cx + y, cy - x), plot(cx - y, cy - x);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
  done_drawing();
}

void video_fill_circle(int cx, int cy, int radius) {
  if (!graphics() || radius < 0) return;
  // Half the width of the row at each distance from the centre, -1 while unknown.
  std::vector<int> half(static_cast<std::size_t>(radius) + 1, -1);
  int x = radius, y = 0, err = 1 - radius;
  while (x >= y) {
    // Uses the steps of video_circle, so the filled shape has the same edge. A row can be reached
    // more than once and the widest wins: for radius 3, row 3 first gets 0, then 1, and the result
    // is 3, 3, 2, 1.
    half[static_cast<std::size_t>(y)] = std::max(half[static_cast<std::size_t>(y)], x);
    half[static_cast<std::size_t>(x)] = std::max(half[static_cast<std::size_t>(x)], y);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
  // Each row is drawn as a single span, mirrored above and below the centre.
  for (int d = -radius; d <= radius; ++d) {
    int m = half[static_cast<std::size_t>(std::abs(d))];
    if (m >= 0) hline(cx - m, cx + m, cy + d);
  }
  done_drawing();
}

namespace {

// 16-colour packed rows, bottom row first; `transparent` 0 for the drawing variant.
template <bool skip_zero>
void image4(int x, int y, const std::uint8_t* data, int width_bytes, int rows) {
  if (!graphics() || !data || width_bytes <= 0 || rows <= 0) return;
  std::uint8_t* page = active_pixels();
  for (int i = 0; i < rows; ++i) {
    // The first row of data lands on y and later rows go upwards.
    int row = y - i;
    if (row < clip_y1 || row > clip_y2) continue;
    const std::uint8_t* src = data + static_cast<std::ptrdiff_t>(i) * width_bytes;
    std::uint8_t* dst = page + row * page_width;
    // Rows that need no cutting take this path, without a test per pixel.
    if (x >= clip_x1 && x + 2 * width_bytes - 1 <= clip_x2) {  // the whole row is inside
      std::uint8_t* out = dst + x;
      for (int j = 0; j < width_bytes; ++j, out += 2) {
        // The high half is the left pixel: 0x3A gives colour 3, then 10.
        std::uint8_t hi = src[j] >> 4, lo = src[j] & 15;
        if (!skip_zero || hi) out[0] = hi;
        if (!skip_zero || lo) out[1] = lo;
      }
      continue;
    }
    for (int j = 0; j < width_bytes; ++j) {
      int px = x + 2 * j;
      std::uint8_t hi = src[j] >> 4, lo = src[j] & 15;
      if ((!skip_zero || hi) && px >= clip_x1 && px <= clip_x2) dst[px] = hi;
      if ((!skip_zero || lo) && px + 1 >= clip_x1 && px + 1 <= clip_x2) dst[px + 1] = lo;
    }
  }
  // Marks the whole clipped block, including pixels left alone as transparent.
  wrote_block(x, y - rows + 1, x + 2 * width_bytes - 1, y);
  done_drawing();
}

}  // namespace

void video_put_image4(int x, int y, const std::uint8_t* data, int width_bytes, int rows) {
  image4<false>(x, y, data, width_bytes, rows);
}

void video_draw_image4(int x, int y, const std::uint8_t* data, int width_bytes, int rows) {
  image4<true>(x, y, data, width_bytes, rows);
}

// Writes the layout that video_put_image4 reads. Only the low four bits of a pixel survive, and
// places off the screen read as 0.
void video_get_image4(int x, int y, std::uint8_t* out, int width_bytes, int rows) {
  if (!out || width_bytes <= 0 || rows <= 0) return;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < width_bytes; ++j) {
      int hi = video_get_pixel(x + 2 * j, y - i) & 15;
      int lo = video_get_pixel(x + 2 * j + 1, y - i) & 15;
      out[static_cast<std::ptrdiff_t>(i) * width_bytes + j] =
          static_cast<std::uint8_t>(hi << 4 | lo);
    }
  }
}

void video_draw_mono(int x, int y, const std::uint8_t* data, int width_bytes, int rows) {
  if (!graphics() || !data || width_bytes <= 0 || rows <= 0) return;
  for (int i = 0; i < rows; ++i) {
    const std::uint8_t* src = data + static_cast<std::ptrdiff_t>(i) * width_bytes;
    for (int j = 0; j < width_bytes; ++j) {
      for (int bit = 0; bit < 8; ++bit) {
        // Set bits are drawn in the current colour, highest bit leftmost; clear bits leave the
        // page as it is.
        if (src[j] & (0x80 >> bit)) plot(x + 8 * j + bit, y - i);
      }
    }
  }
  done_drawing();
}

void video_put_image8(int x, int y, const std::uint8_t* data, int width, int rows) {
  if (!graphics() || !data || width <= 0 || rows <= 0) return;
  std::uint8_t* page = active_pixels();
  for (int i = 0; i < rows; ++i) {
    int row = y - i;
    if (row < clip_y1 || row > clip_y2) continue;
    const std::uint8_t* src = data + static_cast<std::ptrdiff_t>(i) * width;
    for (int j = 0; j < width; ++j) {
      if (x + j >= clip_x1 && x + j <= clip_x2) {
        page[row * page_width + x + j] = core::stored_colour(src[j]);
      }
    }
  }
  wrote_block(x, y - rows + 1, x + width - 1, y);
  done_drawing();
}

// Draws on the page given, not the active one, and is limited by the screen, not by the clip
// region. Each row holds 4 bytes per group of 8 pixels, and the first row lands on bottom_y.
void video_blit_planar(int page, int x, int bottom_y, const std::uint8_t* lines, int groups,
                       int line_count) {
  if (!graphics() || !lines || page < 0 || page >= page_count || groups <= 0 || line_count <= 0) {
    return;
  }
  // Groups start on multiples of 8: x = 13 becomes 8.
  x = (x / 8) * 8;
  // spread[b] holds bit 7 - i of b in byte i, so four lookups give the 8 colours of a group.
  static const std::array<std::uint64_t, 256> spread = [] {
    std::array<std::uint64_t, 256> t{};
    for (unsigned b = 0; b < 256; ++b) {
      for (unsigned i = 0; i < 8; ++i) {
        if (b & (0x80u >> i)) t[b] |= std::uint64_t{1} << (8 * i);
      }
    }
    return t;
  }();
  std::uint8_t* pixels = pages[static_cast<std::size_t>(page)].data();
  for (int i = 0; i < line_count; ++i) {
    int row = bottom_y - i;
    if (row < 0 || row >= screen_h) continue;
    const std::uint8_t* src = lines + static_cast<std::ptrdiff_t>(i) * 4 * groups;
    std::uint8_t* dst = pixels + row * page_width;
    for (int k = 0; k < groups; ++k, src += 4) {
      int left = x + 8 * k;
      // The source pointer advances in the loop header, so skipping a group keeps the later ones
      // aligned.
      if (left + 7 < 0 || left >= screen_w) continue;
      // The four bytes supply bits 0 to 3 of each colour. Bytes 0x80, 0, 0x80, 0 give the leftmost
      // pixel 1 + 4 = 5 and the other seven 0.
      std::uint64_t eight =
          spread[src[0]] | spread[src[1]] << 1 | spread[src[2]] << 2 | spread[src[3]] << 3;
      std::uint8_t colours[8];
      // Pixel i sits in byte i counted from the lowest, which is memory order only on
      // little-endian machines.
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(colours, &eight, 8);
      } else {
        for (int b = 0; b < 8; ++b) colours[b] = static_cast<std::uint8_t>(eight >> (8 * b));
      }
      // A group cut by the screen edge is written pixel by pixel instead, so it does not spill
      // into the neighbouring row.
      if (left >= 0 && left + 7 < screen_w) {
        std::memcpy(dst + left, colours, 8);
      } else {
        for (int b = 0; b < 8; ++b) {
          if (left + b >= 0 && left + b < screen_w) dst[left + b] = colours[b];
        }
      }
    }
  }
  core::touch_area(page, x, bottom_y - line_count + 1, x + 8 * groups - 1, bottom_y);
}

void palette_set(int first, int count, const std::uint8_t* rgb) {
  if (!rgb) return;
  for (int i = 0; i < count; ++i) {
    int entry = first + i;
    // Entries out of range are skipped, but their triples in rgb are still passed over.
    if (entry < 0 || entry > 255) continue;
    for (int c = 0; c < 3; ++c) {
      palette[static_cast<std::size_t>(entry * 3 + c)] = rgb[i * 3 + c] & 63;
    }
  }
  whole_frame_changed();  // every pixel of a colour may stand anywhere
}

// Fills a triple for every requested entry; those outside 0 to 255 come back as zeros.
void palette_get(int first, int count, std::uint8_t* rgb) {
  if (!rgb) return;
  for (int i = 0; i < count; ++i) {
    int entry = first + i;
    for (int c = 0; c < 3; ++c) {
      rgb[i * 3 + c] =
          entry >= 0 && entry <= 255 ? palette[static_cast<std::size_t>(entry * 3 + c)] : 0;
    }
  }
}

void palette_reset() {
  // Only the first 16 entries have default colours; the remaining ones become black.
  palette.fill(0);
  std::copy(default_colours.begin(), default_colours.end(), palette.begin());
  whole_frame_changed();
}

// Covers page 0, the shown page, whichever page is active. The 4800 blocks go in 32 batches of
// 150, each followed by a wait, so speed 1 asks for 32 * 5 = 160 ms in all.
void video_dissolve(int c, int speed) {
  if (!graphics()) return;
  const auto& order = dissolve_order();
  std::uint8_t value = core::stored_colour(c);
  std::uint8_t* page = pages[0].data();
  constexpr int batches = 32;
  constexpr int per_batch = 4800 / batches;
  for (int b = 0; b < batches; ++b) {
    for (int i = b * per_batch; i < (b + 1) * per_batch; ++i) {
      int block = order[static_cast<std::size_t>(i)];
      // Block 85 is column 5 of row 1, so its corner is at (40, 8).
      int bx = (block % 80) * 8, by = (block / 80) * 8;
      for (int r = 0; r < 8; ++r) std::memset(page + (by + r) * page_width + bx, value, 8);
    }
    // Must come before the wait, because clock_wait_ms presents what has changed.
    whole_frame_changed();
    clock_wait_ms(5 * speed);
  }
}

const std::uint8_t* video_page_data(int page) { return core::page_pixels(page); }

bool video_capture_png(const char* path) {
  if (!path || !*path) return false;
  std::string full = path;
  // An absolute path is used as it stands; others go under the capture directory.
  if (full[0] != '/') full = platform_settings().capture_dir + "/" + full;
  std::array<std::uint8_t, 768> rgb8{};
  if (graphics()) {
    for (std::size_t i = 0; i < rgb8.size(); ++i) rgb8[i] = widen(palette[i]);
    // Saves page 0 at the mode's own size, so the 320 x 400 mode is not stretched and the pointer
    // does not appear.
    return core::write_indexed_png(full.c_str(), pages[0].data(), screen_w, screen_h, page_width,
                                   rgb8.data());
  }
  // Text mode has no picture, so a black one of full page size is written with an all-black
  // palette.
  static const std::vector<std::uint8_t> black(page_size, 0);
  return core::write_indexed_png(full.c_str(), black.data(), page_width, page_height, page_width,
                                 rgb8.data());
}

}  // namespace platform

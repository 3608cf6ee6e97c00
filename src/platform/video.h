// The screen: four indexed 640 x 480 pages, the palette, the modes and the drawing operations.
#pragma once

#include <cstdint>

namespace platform {

enum class video_mode : int { text = 3, game_16 = 18, eyes_256 = 21, intro_256 = 25 };
constexpr int page_count = 4;
constexpr int page_width = 640;
constexpr int page_height = 480;

video_mode video_get_mode();
bool video_mode_available(video_mode mode);
void video_set_mode(video_mode mode);
int video_width();   // 640, 320, or 0 in text mode
int video_height();  // 480, 400, or 0

void video_set_page(int page);  // active page 0..3
int video_page();
void video_clear(int colour);  // the whole active page
void video_copy_rect(int from_page, int x1, int y1, int x2, int y2, int to_page, int x,
                     int y);  // (x, y): lower-left of the destination

void video_set_clip(int x1, int y1, int x2, int y2);
void video_reset_clip();  // the whole screen of the mode
void video_set_colour(int colour);
int video_colour();

void video_put_pixel(int x, int y);
int video_get_pixel(int x, int y);  // 0 outside the screen
void video_line(int x1, int y1, int x2, int y2);
void video_dashed_line(int x1, int y1, int x2, int y2, std::uint16_t pattern);
void video_box(int x1, int y1, int x2, int y2);
void video_fill_rect(int x1, int y1, int x2, int y2);
void video_circle(int cx, int cy, int radius);
void video_fill_circle(int cx, int cy, int radius);

void video_put_image4(int x, int y, const std::uint8_t* data, int width_bytes, int rows);
void video_draw_image4(int x, int y, const std::uint8_t* data, int width_bytes, int rows);
void video_get_image4(int x, int y, std::uint8_t* out, int width_bytes, int rows);
void video_draw_mono(int x, int y, const std::uint8_t* data, int width_bytes, int rows);
void video_put_image8(int x, int y, const std::uint8_t* data, int width, int rows);
void video_blit_planar(int page, int x, int bottom_y, const std::uint8_t* lines, int groups,
                       int line_count);

void palette_set(int first, int count, const std::uint8_t* rgb);  // 3 bytes an entry, 0..63
void palette_get(int first, int count, std::uint8_t* rgb);
void palette_reset();  // the default palette

void video_dissolve(int colour, int speed);

const std::uint8_t* video_page_data(int page);  // 640 x 480 bytes, row stride 640
bool video_capture_png(const char* path);       // the visible page as an indexed PNG

}  // namespace platform

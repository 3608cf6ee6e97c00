// The full-screen PCX pictures: palette, control-panel frame, main menu, announcements, game over.
#include <cmath>

#include "pic.h"

namespace pictures {

namespace {

// The program's name, as its exit message prints it.
constexpr const char* game_title = "Ironvale";

// A rectangle at screen coordinates of the control panel (which starts at row 364).
void sunken_round(canvas& c, int x1, int y1, int x2, int y2) {
  bevel(c, x1 - 1, y1 - 364 - 1, x2 + 1, y2 - 364 + 1, false);
}

canvas control_panel() {
  canvas c(640, 116, light_grey);
  // Fine horizontal grain so the frame reads as a surface, not as empty grey.
  for (int y = 2; y < 114; y += 4)
    for (int x = (y / 4) % 2 * 3 + 2; x < 638; x += 6) c.set(x, y, white);
  const int windows[][4] = {{69, 368, 123, 430},  {69, 434, 123, 462},  {127, 368, 420, 462},
                            {424, 368, 493, 414}, {424, 419, 493, 462}, {499, 368, 636, 462},
                            {69, 466, 493, 476},  {499, 466, 636, 476}, {2, 366, 65, 431},
                            {2, 433, 65, 478}};
  for (const auto& w : windows) {
    fill_rect(c, w[0], w[1] - 364, w[2], w[3] - 364, dark_grey);
    sunken_round(c, w[0], w[1], w[2], w[3]);
  }
  bevel(c, 0, 0, 639, 115, true);
  return c;
}

canvas main_menu(const game_font& title) {
  canvas c(445, 338, dark_grey);
  hex_pattern(c, 0, 0, 444, 337, 9, light_grey);
  const int panels[][4] = {{4, 2, 350, 130}, {352, 4, 440, 126}, {4, 132, 440, 228},
                           {4, 236, 250, 334}, {256, 236, 440, 334}};
  for (const auto& p : panels) {
    fill_rect(c, p[0], p[1], p[2], p[3], light_grey);
    bevel(c, p[0], p[1], p[2], p[3], true, 2);
  }
  // The scenario picture's sunken frame, and the level boxes' wells.
  bevel(c, 118, 4, 347, 127, false);
  fill_rect(c, 119, 5, 346, 126, dark_grey);
  bevel(c, 247, 168, 344, 188, false);
  bevel(c, 247, 198, 344, 218, false);
  // The title panel: the game's name over a faint pattern of hexes.
  hex_pattern(c, 259, 239, 437, 331, 7, lavender);
  bevel(c, 258, 238, 438, 332, false);
  const int w = text_width(title, game_title);
  fill_rect(c, 348 - w / 2 - 8, 268, 348 + w / 2 + 8, 296, light_grey);
  draw_text_centred(c, title, 348, 274, game_title, black);
  draw_line(c, 290, 302, 406, 302, dark_grey);
  return c;
}

canvas announcement(bool axis, const game_font& title) {
  canvas c(300, 160, light_grey);
  for (int y = 36; y < 160; y += 8) fill_rect(c, 0, y, 299, y, lavender);
  for (int x = 4; x < 300; x += 8) fill_rect(c, x, 31, x, 159, lavender);
  fill_rect(c, 0, 0, 299, 30, axis ? red : blue);
  fill_rect(c, 0, 31, 299, 31, black);
  draw_text_centred(c, title, 150, 7, "WAR BULLETIN", white);
  // The printed lines' panel, and the calendar leaf's place.
  fill_rect(c, 45, 78, 254, 135, white);
  frame_rect(c, 45, 78, 254, 135, dark_grey);
  frame_rect(c, 254, 41, 295, 82, dark_grey);
  fill_rect(c, 255, 42, 294, 81, light_grey);
  bevel(c, 0, 0, 299, 159, true);
  return c;
}

canvas year_leaf(int year, const game_font& font) {
  canvas c(40, 40, white);
  fill_rect(c, 0, 0, 39, 7, red);
  frame_rect(c, 0, 0, 39, 39, black);
  draw_ring(c, 11, 3, 2.2, 1.2, dark_grey);
  draw_ring(c, 28, 3, 2.2, 1.2, dark_grey);
  for (int x = 2; x < 38; x += 2) c.set(x, 36, light_grey);
  draw_text_centred(c, font, 20, 16, std::to_string(year), black);
  return c;
}

// A light ring of leaves about a centre.
void wreath(canvas& c, double cx, double cy, double r) {
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k < 12; ++k) {
      const double a = M_PI / 2 + side * (0.35 + k * 0.2);
      const double x = cx + r * std::cos(a), y = cy + r * std::sin(a) * 0.8;
      fill_ellipse(c, x, y, 4.5, 2.2, light_green);
      fill_ellipse(c, x + side * 3, y - 3, 3.5, 1.8, light_green);
    }
}

canvas victory(bool allies, const canvas& land) {
  // A sky darkening upwards; the theatre on a disc in the middle, ringed (and, for the
  // Allies, wreathed); the code's text panel across it.
  canvas c(400, 160);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 400; ++x) {
      const int band = y / 54, step = band == 0 ? 8 : band == 1 ? 4 : 2;
      const bool dot = (x + (y / 2 % 2) * (step / 2)) % step == 0 && y % 2 == 0;
      c.set(x, y, allies ? (dot ? light_blue : blue) : (dot ? (band == 2 ? red : dark_grey) : black));
    }
  const double cx = 200, cy = 80, r = 66;
  if (allies) wreath(c, cx, cy + 4, r + 8);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 400; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d > r + 2) continue;
      if (d > r) {
        c.set(x, y, allies ? white : red);
        continue;
      }
      // The disc shows the middle of the theatre at about a quarter of the mask's size.
      const int mx = static_cast<int>((x - cx) * 1.75 + land.w / 2.0), my = static_cast<int>((y - cy) * 1.75 + land.h / 2.0);
      const int v = land.get(mx, my);
      c.set(x, y, v == 1 ? (allies ? light_blue : dark_grey) : (allies ? blue : black));
    }
  if (allies) {
    fill_rect(c, 14, 82, 395, 107, white);
    frame_rect(c, 13, 81, 396, 108, dark_grey);
  } else {
    fill_rect(c, 55, 77, 290, 122, white);
    frame_rect(c, 54, 76, 291, 123, dark_grey);
  }
  frame_rect(c, 0, 0, 399, 159, black);
  return c;
}

canvas stalemate(const game_font& big) {
  canvas c(400, 160, dark_grey);
  for (int row = 0; row * 10 < 160; ++row)
    for (int col = -1; col * 24 < 400; ++col) {
      const int x = col * 24 + (row % 2) * 12, y = row * 10;
      fill_rect(c, x + 1, y + 1, x + 22, y + 8, tan);
      fill_rect(c, x + 1, y + 7, x + 22, y + 8, brick);
      fill_rect(c, x + 21, y + 1, x + 22, y + 8, brick);
    }
  const auto shadowed = [&](int top, const char* text) {
    draw_text_centred(c, big, 201, top + 1, text, black);
    draw_text_centred(c, big, 200, top, text, white);
  };
  shadowed(46, "Game Over");
  shadowed(86, "Stalemate");
  frame_rect(c, 0, 0, 399, 159, black);
  return c;
}

}  // namespace

void build_screens(const std::string& assets, const std::string& out) {
  const palette pal = load_game_palette(assets + "/pictures/palette.txt");
  const game_font title = load_font(out + "/regal18.fgf");
  const game_font message = load_font(out + "/message.fgf");
  const game_font big = load_font(out + "/conq18.fgf");

  canvas colours(16, 1);
  for (int i = 0; i < 16; ++i) colours.set(i, 0, static_cast<std::uint8_t>(i));
  save_pcx(out, "palette.pcx", colours, pal);

  const canvas panel = control_panel();
  save_pcx(out, "inter3.pcx", panel, pal);
  save_pcx(out, "reinter.pcx", crop(panel, 494, 51, 146, 65), pal);

  save_pcx(out, "intro.pcx", main_menu(title), pal);
  save_pcx(out, "alistemp.pcx", announcement(false, title), pal);
  save_pcx(out, "gmantemp.pcx", announcement(true, title), pal);
  for (int k = 1; k <= 9; ++k)
    save_pcx(out, "cal" + std::to_string(k) + ".pcx", year_leaf(1938 + k, message), pal);

  const canvas land = theatre_mask(229, 160);  // a quarter-size map of the theatre
  save_pcx(out, "vic_alli.pcx", victory(true, land), pal);
  save_pcx(out, "nazi.pcx", victory(false, land), pal);
  save_pcx(out, "wall.pcx", stalemate(big), pal);
}

}  // namespace pictures

// The intro: the logo and title animations, the eyes picture and its palette.
#include <algorithm>
#include <cmath>
#include <random>

#include "pic.h"

namespace pictures {

namespace {

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Fast at first, slow at the end: half the time gives 0.875 of the way. The clamp holds the result
// at 0 before the start and at 1 after the end.
double ease_out(double t) { return 1 - std::pow(1 - clamp01(t), 3); }

// Coverage of a pointy-top hexagon of radius r about (cx, cy), turned by a, at a pixel.
double hex_cover(double px, double py, double cx, double cy, double r, double a) {
  // Counts how many of nine sample points in the pixel lie inside, so the result goes from 0 to 1
  // in ninths and gives the edges soft steps.
  double hits = 0;
  for (int sy = 0; sy < 3; ++sy)
    for (int sx = 0; sx < 3; ++sx) {
      const double x = px + (sx + 0.5) / 3 - cx, y = py + (sy + 0.5) / 3 - cy;
      // The sample is turned back by a, so that the test can use an upright hexagon.
      const double u = x * std::cos(-a) - y * std::sin(-a), v = x * std::sin(-a) + y * std::cos(-a);
      const double ax = std::abs(u), ay = std::abs(v);
      // By symmetry one quarter is enough: the first test is the vertical side, the second the
      // slanted one, which meets the tip at height r and the vertical side at height r / 2.
      if (ax <= r * std::sqrt(3.0) / 2 && ay + ax / std::sqrt(3.0) <= r) hits += 1;
    }
  return hits / 9;
}

// Draws all tiles at frame k. The four vectors are parallel: entry i of each belongs to tile i.
canvas logo_frame(int k, const std::vector<point>& home, const std::vector<point>& start,
                  const std::vector<double>& spin, const std::vector<int>& delay) {
  canvas c(330, 180);
  for (std::size_t i = 0; i < home.size(); ++i) {
    // A tile travels for 36 frames after its delay. The largest delay that logo_animation gives is
    // 21, so the last tile is home at frame 57, before the first turns gold at 60.
    const double t = ease_out((k - delay[i]) / 36.0);
    const double cx = start[i].x + (home[i].x - start[i].x) * t;
    const double cy = start[i].y + (home[i].y - start[i].y) * t;
    // The turn runs out with the journey, so tiles arrive upright and fit their neighbours.
    const double a = spin[i] * (1 - t);
    const bool gold = k >= 60 + static_cast<int>(i);
    // 14 pixels each way hold the 11.4 radius at any turn, with room for the truncated centre.
    for (int y = static_cast<int>(cy) - 14; y <= static_cast<int>(cy) + 14; ++y)
      for (int x = static_cast<int>(cx) - 14; x <= static_cast<int>(cx) + 14; ++x) {
        const double cover = hex_cover(x, y, cx, cy, 11.4, a);
        if (cover <= 0) continue;
        // The smaller hexagon is taken away from the larger below, which leaves the extra light on
        // the rim alone.
        const double inner = hex_cover(x, y, cx, cy, 9.2, a);
        // Face lit from the upper left, a bright rim, the band of the last frames on top.
        double v = 0.55 + 0.25 * ((cx - x) + (cy - y)) / 20 + 0.35 * (cover - inner);
        // The band is a diagonal that moves 26 units of x + y a frame. It crosses the picture's
        // centre (165 + 90 = 255) just before frame 90.
        const double band = (x + y) - (k - 80) * 26.0;
        if (k >= 80 && std::abs(band) < 18) v += 0.45 * (1 - std::abs(band) / 18);
        v = clamp01(v) * cover;
        // Brightness is the position within a colour ramp: 1..127 for blue, 128..255 for gold, as
        // laid out in logo_palette. Index 0 stays the background.
        const int idx = gold ? 128 + static_cast<int>(std::lround(v * 127))
                             : 1 + static_cast<int>(std::lround(v * 126));
        if (v > 0.02) c.set(x, y, static_cast<std::uint8_t>(idx));
      }
  }
  return c;
}

std::vector<canvas> logo_animation() {
  std::vector<point> home;
  // Distances between centres, across and down, for hexagons of radius 11.4 with a small gap
  // between them.
  const double w = 11.4 * std::sqrt(3.0) + 2.2, rowh = 1.5 * 11.4 + 1.9;
  for (int q = -2; q <= 2; ++q)
    for (int r = -2; r <= 2; ++r)
      if (std::abs(q + r) <= 2) home.push_back({165 + w * (q + r / 2.0), 90 + rowh * r});
  // The fixed seed repeats the same flight on each run. Angle and spin are drawn in turn, so a
  // change in the order of the draws changes all tiles after it.
  std::mt19937 gen(1939);
  std::uniform_real_distribution<double> angle(0, 2 * M_PI), spin(-3, 3);
  std::vector<point> start;
  std::vector<double> spins;
  std::vector<int> delay;
  for (std::size_t i = 0; i < home.size(); ++i) {
    const double a = angle(gen);
    // The ellipse is wide enough that a tile starts wholly outside the 330 x 180 frame, whatever
    // its angle.
    start.push_back({165 + 230 * std::cos(a), 90 + 150 * std::sin(a)});
    spins.push_back(spin(gen));
    delay.push_back(static_cast<int>(i * 23 / home.size()));
  }
  std::vector<canvas> frames;
  for (int k = 0; k < 100; ++k) frames.push_back(logo_frame(k, home, start, spins, delay));
  return frames;
}

palette logo_palette() {
  // Components are in the 0..63 range, and both ramps peak within it: 48, 60, 63 for blue and 63,
  // 60, 42 for gold. Entry 0 stays black.
  palette p{};
  for (int i = 1; i < 128; ++i) {
    const double v = i / 127.0;
    p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(std::lround(8 + 40 * v * v)),
                                      static_cast<std::uint8_t>(std::lround(14 + 46 * v * v)),
                                      static_cast<std::uint8_t>(std::lround(28 + 35 * v))};
  }
  for (int i = 128; i < 256; ++i) {
    const double v = (i - 128) / 127.0;
    p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(std::lround(30 + 33 * v)),
                                      static_cast<std::uint8_t>(std::lround(18 + 42 * v)),
                                      static_cast<std::uint8_t>(std::lround(2 + 40 * v * v))};
  }
  return p;
}

// Title animation palette: 1..63 the map's steel blues (22 kept white), 64..127 the title.
constexpr int white_entry = 22;

palette title_palette() {
  palette p{};
  for (int i = 1; i < 64; ++i) {
    const double v = i / 63.0;
    // The powers bend the ramp: blue rises sooner than red and green, so dark entries look bluer
    // than bright ones.
    p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(std::lround(44 * std::pow(v, 1.3))),
                                      static_cast<std::uint8_t>(std::lround(52 * std::pow(v, 1.2))),
                                      static_cast<std::uint8_t>(std::lround(62 * std::pow(v, 0.9)))};
  }
  for (int i = 64; i < 128; ++i) {
    const double v = (i - 64) / 63.0;
    p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(std::lround(12 + 51 * v)),
                                      static_cast<std::uint8_t>(std::lround(14 + 49 * v)),
                                      static_cast<std::uint8_t>(std::lround(20 + 43 * v))};
  }
  // Must come after the ramp, which also fills this entry.
  p[white_entry] = {63, 63, 63};
  return p;
}

// Maps brightness to 1..63 but steps over the white entry, which would show as a bright speck in
// the map. 0.33 gives 21, while 0.34 gives 22 and is moved to 23.
std::uint8_t map_index(double v) {
  if (v < 0.01) return 0;
  const int k = 1 + static_cast<int>(std::lround(clamp01(v) * 61));
  return static_cast<std::uint8_t>(k >= white_entry ? k + 1 : k);
}

std::vector<canvas> title_animation() {
  const canvas land = theatre_mask(330, 230);
  int base = 0;
  const canvas title = rasterise_text("DejaVuSerif-Bold.ttf", 40, "Ironvale", true, &base);
  const canvas sub = rasterise_text("DejaVuSans.ttf", 16, "Europe 1939-1945", true);
  const box tb = ink_box(title), sb = ink_box(sub);
  std::vector<canvas> frames;
  for (int k = 0; k < 50; ++k) {
    canvas c(330, 280);
    // The map is fully lit at frame 24, the beam stops at frame 40, and the title comes up from
    // frame 26 to frame 43.
    const double fade = clamp01(k / 24.0);
    const double beam = -0.6 + 2.2 * clamp01(k / 40.0);  // the searchlight's angle sweeps across
    for (int y = 0; y < 230; ++y)
      for (int x = 0; x < 330; ++x) {
        const bool l = land.get(x, y) != 0;
        // A land pixel is coast when one of its four direct neighbours is not land.
        const bool coast = l && (!land.get(x + 1, y) || !land.get(x - 1, y) || !land.get(x, y + 1) ||
                                 !land.get(x, y - 1));
        double v = coast ? 0.85 : l ? 0.5 : 0.12;
        // A beam from below the frame's centre, a soft-edged wedge.
        const double a = std::atan2(x - 165.0, 300.0 - y), d = std::abs(a - (beam - 0.8));
        if (d < 0.12) v += 0.35 * (1 - d / 0.12);
        // The south fades into the dark where the title stands.
        v *= 1 - 0.7 * clamp01((y - 150) / 80.0);
        c.set(x, y, map_index(v * fade));
      }
    const double show = clamp01((k - 25) / 18.0);
    if (show > 0) {
      // The offsets are taken from the ink box rather than the canvas, so blank margins in the
      // rendered text don't push the title off centre.
      const int tx = 165 - (tb.x2 - tb.x1) / 2 - tb.x1, ty = 196 - tb.y1;
      for (int y = tb.y1; y <= tb.y2; ++y)
        for (int x = tb.x1; x <= tb.x2; ++x) {
          const double cover = title.get(x, y) / 255.0;
          if (cover <= 0.05) continue;
          // Brightest at the top of the letters, darkest about 70 percent of the way down, then a
          // little lighter again, which looks like polished metal.
          const double metal = 0.55 + 0.45 * std::cos((y - tb.y1) / double(tb.y2 - tb.y1 + 1) * M_PI * 1.4);
          // The title has its own ramp, 64..127. It replaces the map pixel instead of mixing with
          // it, so soft edges and the fade-in both go through dark title colours.
          const int idx = 64 + static_cast<int>(std::lround(clamp01(metal * cover * show) * 63));
          c.set(tx + x, ty + y, static_cast<std::uint8_t>(idx));
        }
      const int sx = 165 - (sb.x2 - sb.x1) / 2 - sb.x1, sy = 252 - sb.y1;
      for (int y = sb.y1; y <= sb.y2; ++y)
        for (int x = sb.x1; x <= sb.x2; ++x) {
          const double cover = sub.get(x, y) / 255.0;
          if (cover > 0.05)
            c.set(sx + x, sy + y,
                  static_cast<std::uint8_t>(64 + std::lround(clamp01(0.8 * cover * show) * 63)));
        }
    }
    frames.push_back(c);
  }
  return frames;
}

// The eyes: luminance 0..1 and an iris flag on a square-pixel canvas of 276 x 120.
void eyes_picture(const std::string& out) {
  const int W = 276, H = 120;
  std::vector<double> lum(static_cast<std::size_t>(W) * H), iris(lum.size());
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * W + x;
      // Skin in a shadowed band, falling to black at every edge.
      const double band = 0.28 + 0.1 * std::exp(-std::pow((y - 40) / 14.0, 2));
      // Distance to the nearest edge, full light from 50 columns or 30 rows inwards. It is squared
      // below for a softer fall.
      const double edge = clamp01(std::min({x / 50.0, (W - 1 - x) / 50.0, y / 30.0, (H - 1 - y) / 30.0}));
      double v = band * edge * edge;
      for (int side = -1; side <= 1; side += 2) {
        // The eyes sit at columns 76 and 200. Inside an eye u runs from -1 to 1 across it and w is
        // the row distance from its middle.
        const double ex = W / 2.0 + side * 62, ey = 64;
        const double u = (x - ex) / 45.0, w = y - ey;
        // Brow: a dark arc above the eye.
        const double brow = ey - 25 + 8 * u * u;
        // Tested before the eye's own limits because the brow reaches past the corners, to 1.15.
        if (std::abs(u) < 1.15 && std::abs(y - brow) < 3.5 - std::abs(u) * 1.5) v = 0.05;
        if (std::abs(u) >= 1) continue;
        // Half the opening at this column: 17 rows above the middle and 13.6 below, narrowing to
        // nothing at the corners.
        const double half = 17 * std::pow(1 - u * u, 0.75) * (w < 0 ? 1.0 : 0.8);
        if (std::abs(w) > half) continue;
        const double lid = clamp01((half - std::abs(w)) / 3.0);
        double eye = (0.72 - 0.2 * std::abs(u) - (w < 0 ? 0.15 * (1 + w / half) : 0)) * lid;
        // The iris centre is moved 4 pixels towards the nose and one row down.
        const double ix = x - (ex + side * -4), iy = y - (ey + 1), r = std::hypot(ix, iy);
        if (r < 15) {
          iris[i] = 1;
          eye = (0.35 + 0.5 * r / 15) * lid;
          // The pupil and the highlight clear the flag so that they take the grey ramp. The
          // highlight comes last because it overlaps the pupil.
          if (r < 6) eye = 0.02, iris[i] = 0;
          if (std::hypot(ix + 3, iy + 4) < 2.6) eye = 0.98, iris[i] = 0;
        }
        v = std::max(eye, 0.02);
      }
      lum[i] = v;
    }
  // Resample to 138 x 100 (each stored pixel 2 wide and 1.2 high on screen).
  canvas c(138, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 138; ++x) {
      double sum = 0, irises = 0;
      int n = 0;
      // 1.2 source rows are rounded outwards to whole ones, so neighbouring output rows share
      // some: output row 1 averages source rows 1 and 2.
      for (int sy = static_cast<int>(y * 1.2); sy < static_cast<int>((y + 1) * 1.2 + 0.999) && sy < H; ++sy)
        for (int sx = 2 * x; sx < 2 * x + 2; ++sx, ++n) {
          sum += lum[static_cast<std::size_t>(sy) * W + sx];
          irises += iris[static_cast<std::size_t>(sy) * W + sx];
        }
      const double v = sum / n;
      // Iris colours (224..255) need more than half of the samples to be iris; a tie goes to the
      // skin ramp, 0..223.
      c.set(x, y, irises * 2 > n ? static_cast<std::uint8_t>(224 + std::lround(clamp01(v) * 31))
                                 : static_cast<std::uint8_t>(std::lround(clamp01(v) * 223)));
    }
  write_file(out + "/hiteyes.blk", encode_b8(c));
  bytes pal;
  // The file holds 224 warm entries and then 32 blue ones, 768 bytes in all. The split must match
  // the indices chosen above.
  for (int k = 0; k < 224; ++k) {
    pal.push_back(static_cast<std::uint8_t>(63 * k / 223));
    pal.push_back(static_cast<std::uint8_t>(58 * k / 223));
    pal.push_back(static_cast<std::uint8_t>(52 * k / 223));
  }
  for (int k = 0; k < 32; ++k) {
    pal.push_back(static_cast<std::uint8_t>(4 + 26 * k / 31));
    pal.push_back(static_cast<std::uint8_t>(10 + 38 * k / 31));
    pal.push_back(static_cast<std::uint8_t>(20 + 43 * k / 31));
  }
  write_file(out + "/eyepal.pal", pal);
}

}  // namespace

void build_intro(const std::string&, const std::string& out) {
  // The frames carry indices made for one palette layout, so each animation must keep its own
  // palette.
  write_file(out + "/korvel.flc", encode_flc(logo_animation(), logo_palette(), 70));
  write_file(out + "/ivintro.flc", encode_flc(title_animation(), title_palette(), 80));
  eyes_picture(out);
}

}  // namespace pictures

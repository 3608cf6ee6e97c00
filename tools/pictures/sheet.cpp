// The contact sheet: every picture of the data set decoded from its file, laid out for the eye.
#include <algorithm>
#include <tuple>
#include <fstream>

#include "pic.h"

namespace pictures {

// Each byte holds two pixels, the left one in the high four bits, and an odd width pads its row to
// a whole byte, so w = 11 takes 6 bytes a row. Canvas row y comes from stored row h - 1 - y
// because the file starts at the bottom. Pixels past the end of the data keep colour 0, so short
// or empty input still gives a canvas of the full size.
canvas decode_f4(const bytes& b, std::size_t at, int w, int h) {
  canvas c(w, h);
  const int row = (w + 1) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t k = at + static_cast<std::size_t>(h - 1 - y) * row + x / 2;
      if (k < b.size()) c.set(x, y, x % 2 ? b[k] & 15 : b[k] >> 4);
    }
  return c;
}

namespace {

// A file that can't be opened gives an empty vector rather than an error, so one absent picture
// leaves a blank or omitted tile and the sheet goes on.
bytes load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One bit a pixel, the leftmost in the high bit, with rows padded to whole bytes and stored bottom
// first. For x = 10 the bit is 0x20 of the row's second byte. Passing 0 as `off` lets the result
// be blitted transparently or tested as a mask.
canvas decode_f1(const bytes& b, std::size_t at, int w, int h, std::uint8_t on, std::uint8_t off) {
  canvas c(w, h, off);
  const int row = (w + 7) / 8;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t k = at + static_cast<std::size_t>(h - 1 - y) * row + x / 8;
      if (k < b.size() && (b[k] & (0x80 >> (x % 8)))) c.set(x, y, on);
    }
  return c;
}

// Gives an empty canvas (w = 0) when the data is shorter than the 128-byte header; callers that
// would draw on or show the result test w first. The palette in the file is not read, so the
// caller picks the colours.
canvas decode_pcx(const bytes& b) {
  if (b.size() < 128) return {};
  // The header stores the last column and row, hence the + 1; this takes the picture's origin as
  // (0, 0). `line` is the stored length of a row, which can exceed w through padding.
  const int w = b[8] + 256 * b[9] + 1, h = b[10] + 256 * b[11] + 1, line = b[66] + 256 * b[67];
  canvas c(w, h);
  std::size_t k = 128;
  // PCX rows run top first, unlike the other formats decoded here. The column counter runs to
  // `line`, not w, so padding bytes are consumed and the next row starts at the right byte.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < line && k < b.size();) {
      int run = 1;
      std::uint8_t v = b[k++];
      // A byte from 0xC0 up is a run marker: its low six bits are the count and the next byte is
      // the colour, so 0xC5 0x07 is five pixels of colour 7. Colours of 0xC0 and above therefore
      // need a marker even for one pixel.
      if (v >= 0xC0 && k < b.size()) run = v & 0x3F, v = b[k++];
      for (; run > 0; --run, ++x)
        if (x < w) c.set(x, y, v);
    }
  return c;
}

// The growing sheet and its layout cursor. (x, y) is the top-left of the next tile and row_h the
// height of the tallest tile so far in the current row; tiles fill a row left to right, then
// newline() moves down.
struct sheet {
  int width = 1600, x = 8, y = 8, row_h = 0;
  // Three bytes a pixel, top row first, always width * h * 3 long; grow() keeps h and this length
  // in step.
  std::vector<std::uint8_t> rgb;
  int h = 0;
  // Borrowed, not owned: it must be set before the first caption, section or tile, and the font
  // must outlive the sheet.
  const game_font* font = nullptr;
  std::string index;  // where each section starts, for finding one in a large sheet
  // Adds at least 1024 rows at a time so that put_rgb can ask for every pixel without resizing
  // each time. New rows start as mid grey (96), which is the sheet's background.
  void grow(int need) {
    if (need <= h) return;
    const int nh = std::max(need, h + 1024);
    rgb.resize(static_cast<std::size_t>(width) * nh * 3, 96);
    h = nh;
  }
};

// Clips at the left, right and top but extends the sheet downwards, so callers needn't work out
// the height first. Components come in as 6-bit values and are widened here: 63 becomes 255 and 48
// becomes 195.
void put_rgb(sheet& s, int px, int py, const rgb& c) {
  if (px < 0 || px >= s.width || py < 0) return;
  s.grow(py + 1);
  const std::size_t k = (static_cast<std::size_t>(py) * s.width + px) * 3;
  s.rgb[k] = c8(c.r);
  s.rgb[k + 1] = c8(c.g);
  s.rgb[k + 2] = c8(c.b);
}

// The text is first drawn on a scratch canvas, where colour 1 only marks ink; marked pixels are
// then copied in white and the rest of the sheet shows through.
void caption(sheet& s, int x, int y, const std::string& text) {
  canvas c(text_width(*s.font, text) + 2, s.font->height() + 2);
  draw_text(c, *s.font, 1, 1, text, 1);
  for (int j = 0; j < c.h; ++j)
    for (int i = 0; i < c.w; ++i)
      if (c.get(i, j)) put_rgb(s, x + i, y + j, {63, 63, 63});
}

// Closes the current row. On a row with no tiles row_h is 0, so a call there just adds the 8-pixel
// gap.
void newline(sheet& s) {
  s.x = 8;
  s.y += s.row_h + 8;
  s.row_h = 0;
}

// Ends an unfinished row first, so that the title doesn't land on its tiles. The index records y
// after the gap, which is the row where the title is drawn; the rule lies 16 rows below it and the
// tiles start at 24.
void section(sheet& s, const std::string& title) {
  if (s.x > 8) newline(s);
  s.y += 8;
  s.index += std::to_string(s.y) + " " + title + "\n";
  caption(s, 8, s.y, title);
  for (int i = 8; i < s.width - 8; ++i) put_rgb(s, i, s.y + 16, {48, 48, 48});
  s.y += 24;
}

// A tile is as wide as the wider of picture and caption, so long captions don't run into the
// neighbour. Scaling repeats each pixel, keeping the edges sharp for checking by eye.
void tile(sheet& s, const preview& p) {
  const int tw = p.pic.w * p.scale, th = p.pic.h * p.scale;
  const int cw = std::max(tw, text_width(*s.font, p.caption));
  // The test for x > 8 keeps a tile wider than the sheet from opening an empty row; it is drawn at
  // the margin and clipped on the right. Two 760-pixel map cuts fit together: the second starts at
  // 780 and ends at 1540, inside the limit of 1592.
  if (s.x + cw > s.width - 8 && s.x > 8) newline(s);
  for (int j = 0; j < th; ++j)
    for (int i = 0; i < tw; ++i)
      put_rgb(s, s.x + i, s.y + j, p.pal[p.pic.get(i / p.scale, j / p.scale)]);
  caption(s, s.x, s.y + th + 2, p.caption);
  // The 16 extra rows leave room for the caption, which starts 2 rows under the picture.
  s.row_h = std::max(s.row_h, th + 16);
  s.x += cw + 12;
}

}  // namespace

// Works on finished output: apart from the palette and the counter previews, which need `assets`,
// everything is read back from `data`, fonts included, so those files must exist first. Sections
// appear on the sheet in the order of the calls below.
void build_sheet(const std::string& assets, const std::string& data, const std::string& png) {
  const palette pal = load_game_palette(assets + "/pictures/palette.txt");
  const game_font font = load_font(data + "/small11.fgf");
  sheet s;
  s.font = &font;
  s.grow(1024);
  const auto file = [&](const std::string& name) { return load(data + "/" + name); };
  // Shows a file of equal-sized pictures, each preceded by `prefix` bytes that are skipped. For 30
  // x 30 with a prefix of 4, one record is 15 * 30 + 4 = 454 bytes. Only whole records get a tile,
  // so an empty file shows nothing; a number from 0 joins the caption when the file is longer than
  // one record.
  const auto f4_set = [&](const std::string& name, int w, int h, int prefix, int scale) {
    const bytes b = file(name);
    const std::size_t one = static_cast<std::size_t>((w + 1) / 2) * h + prefix;
    for (std::size_t k = 0; one && (k + 1) * one <= b.size(); ++k)
      tile(s, {name + (b.size() > one ? " " + std::to_string(k) : ""),
               decode_f4(b, k * one + prefix, w, h), pal, scale});
  };

  section(s, "Buttons, check marks, badges, selector (x3)");
  for (const char* n : {"ul.img", "um.img", "ur.img", "ml.img", "m.img", "mr.img", "ll.img",
                        "lm.img", "lr.img"}) {
    // Transparent blitting leaves the background wherever the picture has colour 0, so the fill
    // chosen for each group here decides how those pixels look.
    canvas face(22, 22, black);
    blit(face, decode_f4(file(n), 0, 18, 18), 2, 2, true);
    tile(s, {n, face, pal, 3});
  }
  for (const char* n : {"plusbut.img", "minbut.img"}) {
    canvas face(22, 22, light_grey);
    bevel(face, 0, 0, 21, 21, true);
    blit(face, decode_f4(file(n), 0, 18, 18), 2, 2, true);
    tile(s, {n, face, pal, 3});
  }
  for (const char* n : {"leftar.img", "rightar.img"}) {
    canvas face(22, 21, lavender);
    blit(face, decode_f4(file(n), 0, 20, 19), 1, 1, true);
    tile(s, {n, face, pal, 3});
  }
  for (const char* n : {"lsbut.img", "rsbut.img"}) {
    canvas face(11, 11, light_grey);
    blit(face, decode_f4(file(n), 0, 6, 6), 3, 3, true);
    tile(s, {n, face, pal, 3});
  }
  for (const auto& [n, fill] : {std::pair{"checksel.img", light_grey}, {"checkse2.img", lavender}}) {
    canvas face(16, 16, fill);
    blit(face, decode_f4(file(n), 0, 16, 16), 0, 0, true);
    tile(s, {n, face, pal, 3});
  }
  f4_set("one.img", 12, 11, 0, 3);
  f4_set("two.img", 12, 11, 0, 3);
  f4_set("selector.img", 36, 36, 0, 3);

  section(s, "Calendar (season over black, year digits in black on the year field, badge) (x2)");
  for (int k = 1; k <= 4; ++k) {
    canvas c = decode_f4(file("cal" + std::to_string(k) + ".img"), 0, 70, 47);
    // Decoded with 1 and 0 as a plain mask: set bits are then painted black on the calendar
    // picture, and clear bits leave its year field as it is. Picture k is paired with date file k
    // + 1.
    const canvas year = decode_f1(file("date" + std::to_string(k + 1) + ".imm"), 0, 32, 15, 1, 0);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 32; ++x)
        if (year.get(x, y)) c.set(30 + x, 24 + y, black);
    blit(c, decode_f4(file(k % 2 ? "one.img" : "two.img"), 0, 12, 11), 1, 0, true);
    tile(s, {"cal" + std::to_string(k) + ".img", c, pal, 2});
  }
  for (int k = 1; k <= 9; ++k) {
    const std::string n = "date" + std::to_string(k) + ".imm";
    tile(s, {n, decode_f1(file(n), 0, 32, 15, black, white), pal, 2});
  }

  section(s, "Flags (x2) and turn indicators (frames 0 and 3)");
  f4_set("flags.img", 56, 40, 0, 2);
  newline(s);
  std::vector<std::string> turs = {"allies3.tur", "allies1.tur", "allies2.tur", "allies4.tur",
                                   "axis.tur", "axis2.tur"};
  for (int n = 6; n <= 42; ++n) turs.push_back("neut" + std::to_string(n) + ".tur");
  for (const std::string& n : turs) {
    const bytes b = file(n);
    // A 70 x 44 frame takes 35 * 44 = 1540 bytes, so frame 3 starts at 3 * 1540. The two frames
    // sit side by side for comparison.
    canvas two(140, 44);
    blit(two, decode_f4(b, 0, 70, 44), 0, 0);
    blit(two, decode_f4(b, 3 * 1540, 70, 44), 70, 0);
    tile(s, {n, two, pal, 1});
  }

  section(s, "Counter faces of every type, group/type (x2)");
  for (const preview& p : counter_previews(assets, pal)) tile(s, p);

  section(s, "Counters, markers and overview symbols (x3)");
  f4_set("brhead.img", 30, 30, 4, 3);
  f4_set("airbase.img", 30, 30, 4, 3);
  f4_set("bfleet.img", 30, 30, 0, 3);
  f4_set("swcounts.img", 30, 30, 0, 3);
  f4_set("stack.img", 30, 30, 0, 3);
  f4_set("selectr2.img", 30, 30, 0, 3);
  f4_set("mark.img", 10, 9, 0, 3);
  newline(s);
  {
    const bytes b = file("scounts.img");
    // Seven columns by eight rows of 8 x 7 symbols, 28 bytes each, in cells 16 wide and 8 high.
    // Symbol 10 goes to column 3, row 1, at (52, 8).
    canvas all(8 * 7 * 2, 8 * 8, black);
    for (int k = 0; k < 56; ++k)
      blit(all, decode_f4(b, static_cast<std::size_t>(k) * 28, 8, 7), (k % 7) * 16 + 4, (k / 7) * 8);
    tile(s, {"scounts.img (rows: nations, columns: kinds)", all, pal, 3});
    const bytes m = file("smbrhead.img");
    canvas two(20, 9, black);
    blit(two, decode_f4(m, 0, 8, 7), 1, 1);
    blit(two, decode_f4(m, 28, 8, 7), 11, 1);
    tile(s, {"smbrhead.img", two, pal, 3});
    const bytes nums = file("nums.map");
    canvas digits(7 * 9, 7, sand);
    for (int d = 0; d < 7; ++d)
      blit(digits, decode_f1(nums, static_cast<std::size_t>(d) * 7, 8, 7, dark_grey, 0), 9 * d + 2, 0, true);
    tile(s, {"nums.map", digits, pal, 3});
  }
  f4_set("boxnums.img", 18, 37, 0, 2);

  section(s, "Map: tactical pictures (a cut round France, flat and relief), overviews, small maps");
  // Decodes a cut of cw x ch pixels at (x0, y0) from a planar map. The length test covers the
  // whole map once, because the pixel loop reads without further checks; the cut must therefore
  // lie inside w x h. A file that is too short gives a blank cut.
  const auto p4 = [&](const std::string& name, int w, int h, int x0, int y0, int cw, int ch) {
    const bytes b = file(name);
    canvas c(cw, ch);
    const int groups = w / 8;
    if (b.size() < static_cast<std::size_t>(w / 2) * h) return c;
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        const int px = x0 + x, py = y0 + y;
        // Eight neighbouring pixels share a group of four bytes, and byte p supplies bit p of the
        // colour. For px = 13 that is group 1 of the row, bit 2 of each of its four bytes.
        const std::size_t g = (static_cast<std::size_t>(py) * groups + px / 8) * 4;
        int v = 0;
        for (int p = 0; p < 4; ++p) v |= ((b[g + p] >> (7 - px % 8)) & 1) << p;
        c.set(x, y, static_cast<std::uint8_t>(v));
      }
    return c;
  };
  tile(s, {"fullmap.jsf (cut)", p4("fullmap.jsf", 2760, 1927, 380, 560, 760, 620), pal, 1});
  tile(s, {"relifmap.jsf (cut)", p4("relifmap.jsf", 2760, 1927, 380, 560, 760, 620), pal, 1});
  newline(s);
  tile(s, {"storig.jsf", p4("storig.jsf", 624, 344, 0, 0, 624, 344), pal, 1});
  tile(s, {"strelif.jsf", p4("strelif.jsf", 624, 344, 0, 0, 624, 344), pal, 1});
  f4_set("smallmap.img", 138, 95, 0, 2);
  f4_set("relief.img", 138, 95, 0, 2);
  newline(s);
  tile(s, {"fullmap.jsf (Ireland to Berlin, the boxes)", p4("fullmap.jsf", 2760, 1927, 0, 0, 1500, 700), pal, 1});
  newline(s);
  for (const char* n : {"washdc1.img", "washdc2.img"}) {
    canvas c(56, 63, black);
    blit(c, decode_f4(file(n), 0, 56, 63), 0, 0, true);
    tile(s, {n, c, pal, 2});
  }
  tile(s, {"hex.map", decode_f1(file("hex.map"), 0, 56, 63, light_grey, black), pal, 2});
  for (const char* n : {"1white.img", "2white.img", "3white.img", "1green.img", "2green.img",
                        "3green.img", "1wvichy.img", "1gvichy.img", "2wvichy.img", "2gvichy.img"}) {
    const bytes b = file(n);
    // One 56 x 64 picture is 28 * 64 = 1792 bytes. These captions count from 1, whereas f4_set
    // counts from 0.
    for (std::size_t k = 0; (k + 1) * 1792 <= b.size(); ++k) {
      canvas c(56, 64, dark_grey);
      blit(c, decode_f4(b, k * 1792, 56, 64), 0, 0, true);
      tile(s, {std::string(n) + " " + std::to_string(k + 1), c, pal, 1});
    }
  }

  section(s, "Main-menu scenario pictures");
  f4_set("scenpic.img", 226, 120, 0, 1);

  section(s, "PCX screens");
  for (const char* n : {"palette.pcx", "inter3.pcx", "reinter.pcx", "intro.pcx", "alistemp.pcx",
                        "gmantemp.pcx", "vic_alli.pcx", "nazi.pcx", "wall.pcx"}) {
    const canvas c = decode_pcx(file(n));
    // A width of 0 means that nothing was decoded. Pictures narrower than 32, such as the 16 x 1
    // palette strip, are enlarged 16 times to be visible.
    if (c.w) tile(s, {n, c, pal, c.w < 32 ? 16 : 1});
  }
  for (int k = 1; k <= 9; ++k) {
    const std::string n = "cal" + std::to_string(k) + ".pcx";
    const canvas c = decode_pcx(file(n));
    if (c.w) tile(s, {n, c, pal, 2});
  }

  section(s, "As the game shows them: announcement, game over (texts printed by the code)");
  {
    const game_font regal = load_font(data + "/regal18.fgf"), conq = load_font(data + "/conq18.fgf");
    // Turns a baseline row into the top row that draw_text wants, taking the lowest inked row of
    // "A" as the baseline. With a height of 18 and 4 blank rows below, baseline 95 gives top 82.
    const auto base_top = [](const game_font& f, int baseline) { return baseline - (f.height() - 1 - f.descent()); };
    canvas a = decode_pcx(file("gmantemp.pcx"));
    if (a.w) {
      // The 40 x 40 leaf exactly fills the field inside the frame that announcement() draws,
      // columns 255 to 294 and rows 42 to 81.
      blit(a, decode_pcx(file("cal4.pcx")), 255, 42);
      draw_text_centred(a, regal, 150, base_top(regal, 95), "Lebanon-Syria", black);
      draw_text_centred(a, regal, 150, base_top(regal, 125), "Captured", black);
      tile(s, {"gmantemp.pcx with a capture", a, pal, 1});
    }
    // The main menu, with a rough idea of what the code draws over its background.
    canvas menu = decode_pcx(file("intro.pcx"));
    if (menu.w) {
      const game_font msg = load_font(data + "/message.fgf");
      // Covers columns 120 to 345 and rows 6 to 125, which leaves a one-pixel border inside the
      // well drawn by main_menu(). The two have to move together.
      blit(menu, decode_f4(file("scenpic.img"), 0, 226, 120), 120, 6);
      // The labels at the menu code's baselines; toggles and buttons only sketched.
      const std::tuple<int, int, const char*> labels[] = {
          {12, 16, "Choose Scenario"}, {49, 39, "1939"}, {49, 64, "1942"}, {49, 89, "1944"},
          {48, 114, "Campaign"}, {11, 144, "Choose Opponents"}, {11, 249, "Choose Setup Preference"},
          {19, 181, "Axis"}, {15, 211, "Allies"}, {58, 162, "Human"}, {124, 162, "Computer"},
          {224, 144, "Computer Level"}, {154, 262, "Manual"}, {204, 262, "File"},
          {19, 280, "Axis"}, {19, 320, "Allies"}};
      for (const auto& [lx, ly, text] : labels) draw_text(menu, msg, lx, base_top(msg, ly), text, black);
      const canvas tickmark = decode_f4(file("checkse2.img"), 0, 16, 16);
      blit(menu, tickmark, 14, 27, true);
      const char* buttons[] = {"New Game", "Load Game", "Exit Game"};
      for (int k = 0; k < 3; ++k) {
        fill_rect(menu, 358, 14 + 36 * k, 429, 40 + 36 * k, lavender);
        bevel(menu, 358, 14 + 36 * k, 429, 40 + 36 * k, true);
        draw_text_centred(menu, msg, 394, 21 + 36 * k, buttons[k], black);
      }
      for (int k = 0; k < 2; ++k) {
        // Fills the inside of the two level wells of main_menu(), which are also 30 rows apart,
        // without touching their bevels.
        fill_rect(menu, 248, 169 + 30 * k, 343, 187 + 30 * k, lavender);
        draw_text(menu, msg, 250, 169 + 30 * k + 9 - msg.height() / 2, k ? "Novice" : "Challenging", black);
        blit(menu, decode_f4(file("leftar.img"), 0, 20, 19), 371, 168 + 30 * k, true);
        blit(menu, decode_f4(file("rightar.img"), 0, 20, 19), 401, 168 + 30 * k, true);
      }
      tile(s, {"intro.pcx with the menu's labels (buttons and toggles sketched)", menu, pal, 1});
    }
    canvas v = decode_pcx(file("vic_alli.pcx"));
    if (v.w) {
      // The text positions here and for nazi.pcx must fall inside the white panels that victory()
      // draws, which differ in place and size between the two pictures.
      draw_text(v, conq, 20, base_top(conq, 100), "Game Over: Allied Decisive Victory", black);
      tile(s, {"vic_alli.pcx, level 0", v, pal, 1});
    }
    canvas n = decode_pcx(file("nazi.pcx"));
    if (n.w) {
      draw_text(n, conq, 100, base_top(conq, 95), "Game Over", black);
      draw_text(n, conq, 65, base_top(conq, 115), "Axis Marginal Victory", black);
      tile(s, {"nazi.pcx, level 4", n, pal, 1});
    }
  }

  section(s, "Charts");
  for (const char* n : {"table1.tab", "table2.tab", "table3.tab", "table5.tab", "table6.tab",
                        "table7.tab", "table8.tab", "table8a.tab", "table9.tab", "table10.tab",
                        "table11.tab"}) {
    const canvas c = decode_pcx(file(n));
    if (c.w) tile(s, {n, c, pal, 1});
  }

  section(s, "Intro: logo and title animations (frames 0, 30, 59, 70, 99 / 0, 12, 24, 37, 49), the eyes");
  for (const auto& [name, picks] : {std::pair{"korvel.flc", std::vector<int>{0, 30, 59, 70, 99}},
                                    std::pair{"ivintro.flc", std::vector<int>{0, 12, 24, 37, 49}}}) {
    // Filled by decode_flc and used for the tiles, so each animation appears in its own colours
    // rather than the game palette.
    palette fp{};
    const std::vector<canvas> frames = decode_flc(file(name), fp);
    // Chosen frames beyond the end of a shorter animation are skipped.
    for (int k : picks)
      if (k < static_cast<int>(frames.size()))
        tile(s, {std::string(name) + " " + std::to_string(k), frames[static_cast<std::size_t>(k)], fp, 1});
    newline(s);
  }
  {
    const bytes eyes = file("hiteyes.blk"), ep = file("eyepal.pal");
    // The picture has no header, so its size is the only check: 138 * 100 pixels, and 256 palette
    // entries of 3 bytes. Anything else gets no tile, which also keeps the indexing below in
    // range.
    if (eyes.size() == 13800 && ep.size() == 768) {
      palette epal{};
      for (int i = 0; i < 256; ++i) epal[static_cast<std::size_t>(i)] = {ep[3 * i], ep[3 * i + 1], ep[3 * i + 2]};
      canvas shown(276, 120);
      for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 276; ++x) shown.set(x, y, eyes[static_cast<std::size_t>(99 - y * 100 / 120) * 138 + x / 2]);
      tile(s, {"hiteyes.blk with eyepal.pal, as shown", shown, epal, 2});
    }
  }

  section(s, "Fonts");
  for (const char* n : {"small11.fgf", "message.fgf", "fixmess.fgx", "clasic12.fgf", "ironvl.fgf",
                        "simple09.fgf", "block05.fgf", "regal18.fgf", "conq18.fgf"}) {
    const game_font f = load_font(data + "/" + n);
    canvas c(620, 2 * f.height() + 6, white);
    draw_text(c, f, 2, 2, "The quick brown fox: Offensive, Attrition 1939-45 (3-2) Dnepropetrovsk", black);
    draw_text(c, f, 2, 4 + f.height(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 !?%&/", black);
    tile(s, {n, c, pal, 1});
    newline(s);
  }
  // The two smallest fonts, drawn by hand, also at 4x: every glyph 32..126 on a grey cell (its
  // width) and the words that must not be misread.
  for (const char* n : {"small11.fgf", "block05.fgf"}) {
    const game_font f = load_font(data + "/" + n);
    const int h = f.height();
    const std::string words[] = {"3-4 Infantry  4-5 Armor  Air Left  Airborne  Naval Left",
                                 "r i l I 1 | n m rn  burn  Illinois 11 ill  O0o  Q9g  S5  B8",
                                 "Controller: Germany  Capital/Objective/Port  (40 Maximum)"};
    // At 4x the 390 columns become 1560 pixels, which still fit between the sheet's margins. The
    // height allows seven lines for glyph rows and words together; anything lower is clipped.
    canvas c(390, 7 * (h + 3), white);
    int x = 2, top = 2;
    for (int ch = 32; ch < 127; ++ch) {
      const std::string glyph(1, static_cast<char>(ch));
      const int w = text_width(f, glyph);
      if (x + w > c.w - 2) x = 2, top += h + 3;
      // The cell is exactly as wide as the font's advance for the glyph, so ink touching or
      // leaving its cell shows up. Alternating fills tell neighbouring cells apart.
      fill_rect(c, x, top, x + w - 1, top + h - 1, ch % 2 ? light_grey : lavender);
      draw_text(c, f, x, top, glyph, black);
      x += w + 1;
    }
    for (int k = 0; k < 3; ++k) draw_text(c, f, 2, top + 4 + (1 + k) * (h + 3), words[k], black);
    tile(s, {std::string(n) + " at 4x: glyphs on cells of their widths, then words", c, pal, 4});
    newline(s);
  }

  newline(s);
  // The sheet must reach the final height before the cut below, as resize() would fill any missing
  // rows with black instead of the grey background.
  s.grow(s.y + 8);
  const int height = s.y + 8;
  // Drops the spare rows that grow() allocated ahead, so the data matches the height given to
  // write_png.
  s.rgb.resize(static_cast<std::size_t>(s.width) * height * 3);
  write_png(png, s.width, height, s.rgb);
  // Replaces the last four characters, so `png` must end in an extension of that length: sheet.png
  // gives sheet.txt.
  const std::string index = png.substr(0, png.size() - 4) + ".txt";
  write_file(index, bytes(s.index.begin(), s.index.end()));
}

}  // namespace pictures

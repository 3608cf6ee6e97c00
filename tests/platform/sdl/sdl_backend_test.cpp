// The SDL backend: key and event translation, window-to-screen mapping, and a smoke run with
// SDL's dummy video and audio drivers.
#include "platform/sdl/sdl_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/timer.h"
#include "platform/video.h"

namespace {

using namespace platform;

// Feeds hand-made SDL events and window sizes to the backend's translation functions, then starts
// the real backend on SDL's dummy drivers and reads back what it presented. The first tests need
// no window: they pass a view, which describes output, window and page sizes, straight to the
// functions. The smoke and surface tests initialise the platform and must shut it down again, as
// its state is shared by the process. The last two check the choice of start size and the test for
// a driver that shows nothing.
constexpr sdl::view plain_view{640, 480, 640, 480, 640, 480, 0};

// The key symbol is looked up from the scancode, so both fields of the event agree as they would
// in a real one.
SDL_Event key_down(SDL_Scancode sc, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = SDL_GetKeyFromScancode(sc);
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

SDL_Event text_input(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event holds a fixed array, so the copy is bounded by its size and always ends in a zero
  // byte.
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  return e;
}

// Printable characters are taken from text events and the other keys from key events. The Q key by
// itself must therefore give nothing, or each letter would arrive twice. Keypad 8 shows both
// sides: with Num Lock off it is Up, scan 72, and with it on the key is silent and the "8" comes
// as text.
TEST(sdl_keys, KeysGiveTheGamesCharacterAndScanPairs) {
  struct key_case {
    const char* name;
    SDL_Event event;
    // The count is the number of host events expected; the character and scan code are compared
    // only when it is 1. A key has either a character with scan 0 or character 0 with a scan code.
    int count, ascii, scan;
    bool toggle;
  } cases[] = {
      {"q as text", text_input("q"), 1, 'q', 0, false},
      {"Shift+q as text", text_input("Q"), 1, 'Q', 0, false},
      {"q key itself", key_down(SDL_SCANCODE_Q), 0, 0, 0, false},
      {"Enter", key_down(SDL_SCANCODE_RETURN), 1, 13, 0, false},
      {"keypad Enter", key_down(SDL_SCANCODE_KP_ENTER), 1, 13, 0, false},
      {"Esc", key_down(SDL_SCANCODE_ESCAPE), 1, 27, 0, false},
      {"Backspace", key_down(SDL_SCANCODE_BACKSPACE), 1, 8, 0, false},
      {"F1", key_down(SDL_SCANCODE_F1), 1, 0, 59, false},
      {"F10", key_down(SDL_SCANCODE_F10), 1, 0, 68, false},
      {"Shift+F7", key_down(SDL_SCANCODE_F7, KMOD_LSHIFT), 1, 0, 90, false},
      {"Home", key_down(SDL_SCANCODE_HOME), 1, 0, 71, false},
      {"Up", key_down(SDL_SCANCODE_UP), 1, 0, 72, false},
      {"PgUp", key_down(SDL_SCANCODE_PAGEUP), 1, 0, 73, false},
      {"Left", key_down(SDL_SCANCODE_LEFT), 1, 0, 75, false},
      {"Right", key_down(SDL_SCANCODE_RIGHT), 1, 0, 77, false},
      {"End", key_down(SDL_SCANCODE_END), 1, 0, 79, false},
      {"Down", key_down(SDL_SCANCODE_DOWN), 1, 0, 80, false},
      {"PgDn", key_down(SDL_SCANCODE_PAGEDOWN), 1, 0, 81, false},
      {"keypad 8, Num Lock off", key_down(SDL_SCANCODE_KP_8), 1, 0, 72, false},
      {"keypad 8, Num Lock on", key_down(SDL_SCANCODE_KP_8, KMOD_NUM), 0, 0, 0, false},
      {"keypad 8 text", text_input("8"), 1, '8', 0, false},
      {"held F1 repeats", key_down(SDL_SCANCODE_F1, 0, 1), 1, 0, 59, false},
      {"Alt+Enter", key_down(SDL_SCANCODE_RETURN, KMOD_LALT), 0, 0, 0, true},
      {"Ctrl+C", key_down(SDL_SCANCODE_C, KMOD_LCTRL), 0, 0, 0, false},
      {"non-ASCII text", text_input("\xC3\xA9"), 0, 0, 0, false},
  };
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  host_event events[2]{};
  bool unused = false;
  // One click on the close button brings both: only one close request may come of it.
  EXPECT_EQ(sdl::translate_event(quit, plain_view, events, unused), 1);
  EXPECT_EQ(events[0].kind, host_event_kind::close_request);
  EXPECT_EQ(sdl::translate_event(close, plain_view, events, unused), 0);
  for (key_case& c : cases) {
    SCOPED_TRACE(c.name);
    host_event out[2]{};
    bool toggle = false;
    // The count is asserted, since the first slot means nothing to the checks below if no event
    // was written.
    ASSERT_EQ(sdl::translate_event(c.event, plain_view, out, toggle), c.count);
    EXPECT_EQ(toggle, c.toggle);
    if (c.count == 1) {
      EXPECT_EQ(out[0].kind, host_event_kind::key);
      EXPECT_EQ(out[0].a, c.ascii);
      EXPECT_EQ(out[0].b, c.scan);
    }
  }
}

// For 1920 x 1080 the largest whole scale is 2, as 1080 / 480 is 2.25, so the picture is 1280 x
// 960 with bars of 320 at the sides and 60 above and below. Window point (100, 500) gives y = (500
// - 60) / 2 = 220, while x lies left of the picture and is clamped to 0 with the flag false.
TEST(sdl_view, WindowPointsMapToScreenPixelsThroughTheScaling) {
  struct map_case {
    const char* name;
    // The view lists the output size in pixels, the window size in points, the page size and the
    // scale, where 0 means the largest whole scale and -1 means fit. In the high density case
    // point 320 is output pixel 640, which is page pixel 320 at scale 2.
    sdl::view v;
    int wx, wy, x, y;
    bool on;
  } cases[] = {
      {"1:1 corner", {640, 480, 640, 480, 640, 480, 0}, 639, 479, 639, 479, true},
      {"scale 2 centre", {1280, 960, 1280, 960, 640, 480, 0}, 640, 480, 320, 240, true},
      {"1920 x 1080 at scale 2, left bar",
       {1920, 1080, 1920, 1080, 640, 480, 0},
       100,
       500,
       0,
       220,
       false},
      {"1920 x 1080 at scale 2, picture corner",
       {1920, 1080, 1920, 1080, 640, 480, 0},
       320,
       60,
       0,
       0,
       true},
      {"1920 x 1080, below the picture",
       {1920, 1080, 1920, 1080, 640, 480, 0},
       1599,
       1070,
       639,
       479,
       false},
      {"800 x 500 fit", {800, 500, 800, 500, 640, 480, -1}, 400, 250, 320, 240, true},
      {"high density: points are half pixels",
       {1280, 960, 640, 480, 640, 480, 0},
       320,
       240,
       320,
       240,
       true},
      {"mode 21", {640, 480, 640, 480, 320, 400, 0}, 639, 479, 319, 399, true},
  };
  for (const map_case& c : cases) {
    SCOPED_TRACE(c.name);
    int x = -1, y = -1;
    bool on = false;
    sdl::window_to_screen(c.v, c.wx, c.wy, x, y, on);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(on, c.on);
    int wx, wy, bx, by;
    // The way back must return to the same page pixel, not to the same window point, because
    // several window points can share one page pixel. Clamped points take part too, since the
    // clamped x and y are used here.
    sdl::screen_to_window(c.v, x, y, wx, wy);
    sdl::window_to_screen(c.v, wx, wy, bx, by, on);
    EXPECT_EQ(bx, x);
    EXPECT_EQ(by, y);
  }
  // Half of the spare width is the left bar: (1920 - 1280) / 2 = 320.
  SDL_Rect r = sdl::picture_rect({1920, 1080, 1920, 1080, 640, 480, 0});
  EXPECT_EQ(r.x, 320);
  EXPECT_EQ(r.w, 1280);
  // Below 1x the whole-number rule is given up and the picture shrinks to fit at 4:3: 400 * 4 / 3
  // = 533, rounded down.
  r = sdl::picture_rect({600, 400, 600, 400, 640, 480, 0});  // smaller than the picture
  EXPECT_EQ(r.w, 533);
  EXPECT_EQ(r.h, 400);

  // A press on a bar moves the pointer but is no click.
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 500;
  host_event out[2]{};
  bool toggle = false;
  // With this view x = 100 lies in the left bar, which is 320 wide.
  ASSERT_EQ(sdl::translate_event(e, {1920, 1080, 1920, 1080, 640, 480, 0}, out, toggle), 1);
  EXPECT_EQ(out[0].kind, host_event_kind::pointer_move);
  e.button.button = SDL_BUTTON_MIDDLE;
  EXPECT_EQ(sdl::translate_event(e, plain_view, out, toggle), 0);
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.y = 200;
  // The x of 100 is left over from the bar case, but in the plain view it is inside the picture,
  // so the right button now counts and is reported as button 2.
  ASSERT_EQ(sdl::translate_event(e, plain_view, out, toggle), 1);
  EXPECT_EQ(out[0].kind, host_event_kind::button_down);
  EXPECT_EQ(out[0].c, 2);
}

TEST(sdl_smoke, TheBackendRunsOnTheDummyDrivers) {
  // The drivers must be named before the platform starts, because SDL reads these variables when
  // its video and audio are initialised.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string user = std::filesystem::temp_directory_path().string() + "/platform-sdl-smoke";
  platform_config c;
  c.data_dir = ".";
  c.user_dir = user;
  ASSERT_TRUE(platform_init_with(c, sdl_backend()));
  EXPECT_FALSE(platform_is_headless());
  video_set_mode(video_mode::game_16);
  video_set_colour(4);
  video_fill_rect(10, 10, 100, 100);
  std::uint64_t presents = platform_statistics().presents;
  clock_wait_ms(100);
  // The wait runs in real time, so more than one presentation is allowed; at least one must show
  // the rectangle.
  EXPECT_GE(platform_statistics().presents, presents + 1);
  // Leaves a change on the page, so the loop below has something to present.
  video_put_pixel(0, 0);
  presents = platform_statistics().presents;
  std::int64_t start = clock_ms();
  for (int i = 0; i < 1000; ++i) platform_service();
  if (clock_ms() - start < 10) {  // the 16 ms limit: at most one presentation
    EXPECT_LE(platform_statistics().presents, presents + 1);
  }
  platform_shutdown();
  std::filesystem::remove_all(user);
  // Leaving through process_exit ends the process, so it happens in a child, which must finish
  // with status 0 while the backend is still running.
  EXPECT_EXIT(
      {
        platform_init_with(c, sdl_backend());
        process_exit(0);
      },
      testing::ExitedWithCode(0), "");
  // The child used the same user directory, so it is cleared once more.
  std::filesystem::remove_all(user);
}

// The window surface, the output chosen when there is no GPU: every page pixel becomes a
// block of scale x scale pixels, the picture centred between black bars, and a present of a
// small change leaves the rest of the surface as it was.
TEST(sdl_surface, ThePageIsScaledPixelExactIntoTheWindowSurface) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string user = std::filesystem::temp_directory_path().string() + "/platform-sdl-surface";
  platform_config c;
  c.data_dir = ".";
  c.user_dir = user;
  c.scale = 2;
  c.renderer = 1;
  c.mute = true;
  ASSERT_TRUE(platform_init_with(c, sdl_backend()));
  SDL_Window* window = nullptr;
  // The test has no handle to the backend's window, so it tries the small ids that SDL gives out,
  // starting at 1.
  for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  video_set_mode(video_mode::game_16);
  // Components run from 0 to 63, and 63 must reach the surface as 0xFF.
  std::uint8_t colours[] = {0, 0, 0, 63, 0, 0, 0, 63, 0};  // 0 black, 1 red, 2 green
  palette_set(0, 3, colours);
  video_set_colour(1);
  // Both corners are included, so this is 3 x 2 page pixels. At scale 2 it covers x 20 to 25 and y
  // 40 to 43 on the surface.
  video_fill_rect(10, 20, 12, 21);
  core::present_changed_now();
  auto pixel = [&](int x, int y) {
    // The surface is fetched on every call because resizing the window invalidates the earlier
    // one. The pitch is in bytes, so the row is found through a byte pointer before it is read as
    // 32-bit pixels.
    SDL_Surface* s = SDL_GetWindowSurface(window);
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    Uint8 r, g, b;
    SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b);
    return (r << 16) | (g << 8) | b;
  };
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(surface->w, 1280);
  // The scan goes past the block on every side, so a block that is too large or shifted is caught
  // as well.
  for (int y = 38; y <= 44; ++y) {
    for (int x = 18; x <= 26; ++x) {
      const bool inside = x >= 20 && x <= 25 && y >= 40 && y <= 43;
      EXPECT_EQ(pixel(x, y), inside ? 0xFF0000 : 0) << x << "," << y;
    }
  }
  // A second, small change: the first block stays.
  video_set_colour(2);
  // The last page pixel becomes surface pixels 1278 to 1279 by 958 to 959, the far corner of the
  // picture.
  video_put_pixel(639, 479);
  core::present_changed_now();
  EXPECT_EQ(pixel(1278, 958), 0x00FF00);
  EXPECT_EQ(pixel(1279, 959), 0x00FF00);
  EXPECT_EQ(pixel(20, 40), 0xFF0000);
  // A larger window: the picture moves to the centre, the bars are black.
  SDL_SetWindowSize(window, 1400, 1000);
  video_put_pixel(0, 0);
  core::present_changed_now();
  // The pointer from before the resize may no longer be used.
  surface = SDL_GetWindowSurface(window);
  ASSERT_EQ(surface->w, 1400);
  EXPECT_EQ(pixel(0, 0), 0);
  // The scale stays 2, so the bars are (1400 - 1280) / 2 = 60 and (1000 - 960) / 2 = 20. Page
  // pixel (0, 0) lands here, and the red block from the first present must move by the same
  // offset.
  EXPECT_EQ(pixel(60, 20), 0x00FF00);
  EXPECT_EQ(pixel(60 + 20, 20 + 40), 0xFF0000);
  EXPECT_EQ(pixel(59, 20), 0);
  platform_shutdown();
  std::filesystem::remove_all(user);
}

// Scale 0 takes the largest whole multiple of 640 x 480 that fits both ways: 1920 x 1050 has room
// for 3x in width, but 1050 / 480 allows only 2. Scale -1 follows the tighter side at 4:3, so a
// height of 1050 gives a width of 1400. Both stop at 640 x 480, even if the screen is smaller.
TEST(sdl_window, StartSizeIsTheLargestScaleThatFitsTheUsableScreen) {
  struct size_case {
    int scale, usable_w, usable_h, width, height;
  } cases[] = {
      {0, 1280, 994, 1280, 960},   // a 1280 x 1024 screen less its panel: 2x
      {0, 1920, 1050, 1280, 960},  // 3x is too tall
      {0, 2560, 1440, 1920, 1440}, {0, 800, 570, 640, 480},
      {0, 600, 400, 640, 480},     // never below 1x
      {-1, 1280, 994, 1280, 960},  // fit: as large as the screen allows, 4:3
      {-1, 1920, 1050, 1400, 1050}, {-1, 600, 400, 640, 480},
  };
  for (const size_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.usable_w) + "x" +
                 std::to_string(c.usable_h));
    int w = 0, h = 0;
    sdl::start_window_size(c.scale, c.usable_w, c.usable_h, w, h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

// The first argument is the driver in use and the second the one requested, null for no request.
// No driver at all counts as invisible. Asking for the invisible driver by name makes it
// acceptable, and letter case does not matter in that comparison.
TEST(sdl_window, ADriverThatShowsNothingIsTakenOnlyWhenAskedFor) {
  EXPECT_TRUE(sdl::invisible_fallback("offscreen", nullptr));
  EXPECT_TRUE(sdl::invisible_fallback("dummy", nullptr));
  EXPECT_TRUE(sdl::invisible_fallback("offscreen", "x11"));
  EXPECT_TRUE(sdl::invisible_fallback(nullptr, nullptr));
  EXPECT_FALSE(sdl::invisible_fallback("dummy", "dummy"));
  EXPECT_FALSE(sdl::invisible_fallback("offscreen", "OFFSCREEN"));
  EXPECT_FALSE(sdl::invisible_fallback("x11", nullptr));
  EXPECT_FALSE(sdl::invisible_fallback("wayland", nullptr));
}

}  // namespace

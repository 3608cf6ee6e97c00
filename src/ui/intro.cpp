// The intro: the logo and title animations, the eyes picture with its fade, and their sounds.
#include "ui/intro.h"

#include <array>
#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "ui/sound.h"
#include "ui/state.h"

namespace game {

namespace {

constexpr int eyes_width = 138;
constexpr int eyes_rows = 100;
constexpr std::size_t eyes_bytes = eyes_width * eyes_rows;
constexpr std::size_t palette_bytes = 768;

// Where the next animation's upper-left corner goes.
int flic_x = 0;
int flic_y = 0;
// The eyes picture's own palette, 256 x (red, green, blue) of 0..63.
std::vector<std::uint8_t> eyes_palette;

// What ends the intro at once: a waiting key (left for the main menu), a click (taken, so
// that it does not reach a menu button), a close request (ends the program). True once the
// intro is over.
bool intro_interrupted() {
  if (intro_skipped != 0) return true;
  if (platform::platform_take_close_request()) {
    restore_saved_mode();
    sound_shutdown();
    platform::process_exit(0);
  }
  int x = 0;
  int y = 0;
  const bool clicked = platform::mouse_take_presses(1, x, y) > 0;
  const bool clicked_right = platform::mouse_take_presses(2, x, y) > 0;
  if (platform::key_waiting() || clicked || clicked_right) intro_skipped = 1;
  return intro_skipped != 0;
}

// Waits up to `ms` milliseconds; false when the intro was ended meanwhile.
bool intro_wait_ms(int ms) {
  const std::int64_t end = platform::clock_ms() + ms;
  while (!intro_interrupted()) {
    const std::int64_t left = end - platform::clock_ms();
    if (left <= 0) return true;
    // Short slices keep the pace of the frames and look at the input between them.
    platform::clock_wait_ms(static_cast<int>(left < 10 ? left : 10));
  }
  return false;
}

// Waits until the animation's next frame is due; false when the intro was ended meanwhile.
bool wait_for_frame(const platform::flic_player* flic) {
  while (!intro_interrupted()) {
    const int left = platform::flic_wait_ms(flic);
    if (left <= 0) return true;
    platform::clock_wait_ms(left < 10 ? left : 10);
  }
  return false;
}

// The same for BIOS ticks of 1/18.2065 s.
bool intro_wait_ticks(int ticks) {
  return intro_wait_ms(static_cast<int>(ticks * 10000000LL / 182065));
}

// Waits until the intro is ended by a key, a click or a close request.
void wait_for_intro_end() {
  while (!intro_interrupted()) platform::platform_idle();
}

}  // namespace

void restore_saved_mode() {
  platform::video_set_mode(static_cast<platform::video_mode>(saved_video_mode));
}

int play_flic_file(const char* name, int short_play) {
  if (intro_interrupted()) return 0;
  // The data directory first, then the sounds directory, for every animation.
  platform::flic_player* flic = platform::flic_open(name, platform::file_area::game);
  if (flic == nullptr) flic = platform::flic_open(name, platform::file_area::sounds);
  if (flic == nullptr) return 0;
  const int frame_limit = short_play != 0 ? 50 : 200;
  int played = 0;
  while (played < frame_limit) {
    // The frame's wait is the intro's own, so that a key ends it at once.
    if (!wait_for_frame(flic)) break;
    if (!platform::flic_next_frame(flic, flic_x, flic_y)) break;
    ++played;
  }
  platform::flic_close(flic);
  return played;
}

int play_intro_flic(const char* name, int wait_for_key) {
  if (intro_interrupted()) return 0;
  // The command-line number selects nothing on this platform; it is kept as it is.
  if (platform::video_mode_available(platform::video_mode::intro_256)) {
    intro_mode = 25;
    platform::video_set_mode(platform::video_mode::intro_256);
  } else {
    restore_saved_mode();
  }
  platform::video_clear(0);
  flic_x = 155;
  flic_y = wait_for_key == 1 ? 120 : 150;
  const int played = play_flic_file(name, first_animation != 0 ? 0 : 1);
  first_animation = 0;
  if (wait_for_key == 1 && !intro_interrupted()) {
    platform::video_set_colour(22);
    platform::text_select_font(platform::builtin_font);
    platform::text_set_alignment(0, 0);
    // The pause over the animation's last picture; without one the text comes at once.
    if (played == 0 || intro_wait_ticks(60)) {
      platform::text_print(320, 430, "Hit any key to Start");
      wait_for_intro_end();
    }
  }
  // A missing or damaged animation leaves nothing on the screen to pause over or fade.
  if (played > 0 && intro_wait_ticks(25)) fade_out_palette();
  restore_saved_mode();
  return played;
}

void scale_palette() {
  std::array<std::uint8_t, palette_bytes> scaled{};
  for (std::size_t i = 0; i < palette_bytes && i < eyes_palette.size(); ++i) {
    scaled[i] = static_cast<std::uint8_t>(eyes_palette[i] * fade_level / 100);
  }
  platform::palette_set(0, 256, scaled.data());
}

void fade_out_palette() {
  std::array<std::uint8_t, palette_bytes> start{};
  platform::palette_get(0, 256, start.data());
  std::array<int, palette_bytes> value{};
  for (std::size_t i = 0; i < palette_bytes; ++i) value[i] = 64 * start[i];
  std::array<std::uint8_t, palette_bytes> shown{};
  for (int step = 0; step < 64; ++step) {
    for (std::size_t i = 0; i < palette_bytes; ++i) {
      if (value[i] > 0) value[i] -= start[i] + 1;
      const int c = value[i] / 64 - 1;
      shown[i] = static_cast<std::uint8_t>(c < 0 ? 0 : c);
    }
    platform::palette_set(0, 256, shown.data());
    // A short pause per step so that the fade is seen.
    platform::clock_wait_ms(4);
  }
}

void show_eyes() {
  std::vector<std::uint8_t> picture;
  const char* failure = nullptr;
  if (!platform::file_load("eyepal.pal", eyes_palette) || eyes_palette.size() < palette_bytes) {
    failure = "Could not open palette file\n";
  } else if (!platform::file_load("hiteyes.blk", picture) || picture.size() < eyes_bytes) {
    failure = "Could not open eyes\n";
  }
  if (failure != nullptr) {
    restore_saved_mode();
    platform::console_alert(failure);
    platform::process_exit(0);
  }
  const platform::video_mode remembered = platform::video_get_mode();
  platform::video_set_mode(platform::video_mode::eyes_256);
  const std::array<std::uint8_t, palette_bytes> black{};
  platform::palette_set(0, 256, black.data());
  platform::video_clear(0);
  platform::video_put_image8(91, 250, picture.data(), eyes_width, eyes_rows);

  bool key_ended_fade_in = false;
  for (fade_level = 0; fade_level <= 100; ++fade_level) {
    scale_palette();
    if (!intro_wait_ms(100)) {
      key_ended_fade_in = true;
      break;
    }
  }
  if (key_ended_fade_in) {
    fade_level = 0;
    scale_palette();
  } else {
    for (fade_level = 100; fade_level >= 0; --fade_level) {
      scale_palette();
      if (!intro_wait_ms(5)) break;
    }
  }
  eyes_palette.clear();
  intro_wait_ms(100);
  platform::video_set_mode(remembered);
}

void play_intro() {
  // Any key or click ends the whole intro: every later part is passed over.
  play_sound("kvintro.raw");
  if (play_intro_flic("korvel.flc", 0) > 0) intro_wait_ticks(30);
  if (!intro_interrupted()) {
    play_sound("heil.raw");
    show_eyes();
  }
  if (intro_wait_ticks(25)) {
    play_sound("fire.raw");
    play_intro_flic("ivintro.flc", 1);
  }
  wait_for_intro_end();
}

}  // namespace game

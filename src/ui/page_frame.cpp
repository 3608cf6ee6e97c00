// The frame every status page and chart shares: the screen kept, a raised box, the wait.
#include "ui/page_frame.h"

#include "data/messages.h"
#include "data/state.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/video.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

// A handle other than 0 counts as loaded, so repeated calls load nothing again.
void load_font_or_die(int& handle, const char* file) {
  if (handle != 0) return;
  handle = platform::text_load_font(file);
  if (handle == 0) fatal_crit_args3(fatal_page_file, file, 0, 0);
}

}  // namespace

void load_page_fonts() {
  load_font_or_die(simple_font, "simple09.fgf");
  load_font_or_die(block_font, "block05.fgf");
  load_font_or_die(title_font, "regal18.fgf");
}

// The waiting key is dropped so that it can't end the page's wait at once. The screen is saved
// before the box covers it; close_page_on_input puts it back.
void open_page(int x1, int y1, int x2, int y2) {
  int key = 0;
  int scan = 0;
  platform::key_poll(key, scan);
  save_restore_screen(0);
  draw_bevel_box(x1, x2, y1, y2, 0, 7);
}

void wait_click_or_key(bool animate) {
  for (;;) {
    platform::platform_service();
    int key = 0;
    int scan = 0;
    if (platform::key_poll(key, scan)) return;
    int x = 0;
    int y = 0;
    if (platform::mouse_take_presses(1, x, y) > 0) return;
    if (animate) animate_turn_indicator();
    platform::platform_idle();
  }
}

// The pointer is hidden before the saved screen goes back and shown again afterwards, so restoring
// does not happen with the pointer drawn.
void close_page_on_input(bool animate) {
  platform::mouse_set_visible(true);
  wait_click_or_key(animate);
  platform::mouse_set_visible(false);
  save_restore_screen(1);
  platform::mouse_set_visible(true);
}

// The black panel covers x to x + 54 and y - 39 to y, since y is the bottom row. A major out of
// range, or one without a picture, leaves the panel black.
void draw_flag(int major, int x, int y) {
  platform::video_set_colour(0);
  platform::video_fill_rect(x, y - 39, x + 54, y);
  if (major < 1 || major > major_count) return;
  const std::uint8_t* flag = flag_pictures[static_cast<std::size_t>(major - 1)];
  if (flag != nullptr) platform::video_put_image4(x, y, flag, 28, 40);
}

void print_at(int x, int y, const char* text) { platform::text_print(x, y, text); }

}  // namespace game

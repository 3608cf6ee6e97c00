// The keyboard queue and the mouse: press counts per button, held buttons, the pointer flag.
#include "platform/input.h"

#include <array>

#include "platform/internal.h"

namespace platform {

namespace {

// The size of the key ring: key_head is the oldest entry and key_count the number held, so with
// head 30 and count 5 the next key goes into slot 3. When the ring is full, new keys are dropped
// and the old ones stay.
constexpr int key_capacity = 32;

struct key_pair {
  int ascii, scan;
};

std::array<key_pair, key_capacity> keys{};
int key_head = 0;
int key_count = 0;

std::array<int, 2> press_count{};
// Position of the latest press of each button, not of the first one counted.
std::array<int, 2> press_x{}, press_y{};
int pointer_x = 320, pointer_y = 240;
int held = 0;
bool visible = false;
bool mouse_started = false;

int clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

int limit_x() {
  int w = core::display_width();
  // Falls back to 640 while there is no display size, so the clamp range is not empty.
  return (w > 0 ? w : 640) - 1;
}
int limit_y() {
  int h = core::display_height();
  return (h > 0 ? h : 480) - 1;
}

void move_pointer(int x, int y) {
  x = clamp(x, 0, limit_x());
  y = clamp(y, 0, limit_y());
  // Compared after clamping, so pushing against the edge of the screen does not mark the pointer
  // as changed.
  if (x == pointer_x && y == pointer_y) return;
  pointer_x = x;
  pointer_y = y;
  if (visible && mouse_started) core::mark_pointer_changed();
}

}  // namespace

namespace core {

void input_take_event(const host_event& e) {
  switch (e.kind) {
    case host_event_kind::key:
      if (key_count < key_capacity) {
        keys[static_cast<std::size_t>((key_head + key_count) % key_capacity)] = {e.a, e.b};
        ++key_count;
      }
      break;
    case host_event_kind::pointer_move:
      move_pointer(e.a, e.b);
      break;
    case host_event_kind::button_down:
      if (e.a >= 0) move_pointer(e.a, e.b);  // negative: at the pointer
      if (e.c == 1 || e.c == 2) {
        auto i = static_cast<std::size_t>(e.c - 1);
        ++press_count[i];
        // Read after move_pointer, so the position is that of this press and already within the
        // screen.
        press_x[i] = pointer_x;
        press_y[i] = pointer_y;
        held |= 1 << (e.c - 1);
      }
      break;
    case host_event_kind::button_up:
      if (e.a >= 0) move_pointer(e.a, e.b);
      if (e.c == 1 || e.c == 2) held &= ~(1 << (e.c - 1));
      break;
    case host_event_kind::focus_lost:
      held = 0;  // the release happens outside the window; the counts stay
      break;
    default:
      break;
  }
}

void input_reset_for_mode() {
  // Has to come before `visible` is cleared, since it tests whether a pointer was showing that
  // must now be removed. Keys already queued survive a mode change; input_reset_all drops them.
  if (visible && mouse_started) mark_pointer_changed();
  visible = false;
  press_count = {};
  held = 0;
  pointer_x = clamp(pointer_x, 0, limit_x());
  pointer_y = clamp(pointer_y, 0, limit_y());
}

void input_reset_all() {
  input_reset_for_mode();
  key_head = key_count = 0;
  pointer_x = 320;
  pointer_y = 240;
  mouse_started = false;
}

int input_key_count() { return key_count; }

bool input_presses_pending(int button) {
  if (button != 1 && button != 2) return false;
  return press_count[static_cast<std::size_t>(button - 1)] > 0;
}

bool pointer_shown(int& x, int& y) {
  x = pointer_x;
  y = pointer_y;
  return visible && mouse_started;
}

}  // namespace core

bool key_waiting() {
  core::note_input_query();
  core::service_point();
  return key_count > 0;
}

bool key_poll(int& ascii, int& scan) {
  core::note_input_query();
  // Runs before the queue is looked at, so that input arriving by now can be seen in this same
  // call.
  core::service_point();
  if (key_count == 0) {
    ascii = scan = 0;
    return false;
  }
  const key_pair& k = keys[static_cast<std::size_t>(key_head)];
  ascii = k.ascii;
  scan = k.scan;
  key_head = (key_head + 1) % key_capacity;
  --key_count;
  return true;
}

void key_wait(int& ascii, int& scan) {
  // Brings what was drawn, such as a prompt, to the screen before the wait for a person begins.
  core::present_changed_now();
  for (;;) {
    if (key_poll(ascii, scan)) return;
    // The caller then gets (0, 0), as key_poll has just set both.
    if (!core::active()) return;  // no layer: nothing could ever arrive
    core::idle_wait();
  }
}

int mouse_init() {
  core::input_reset_for_mode();
  // Set even when 0 is returned; a missing mouse is reported through the return value alone.
  mouse_started = true;
  if (core::headless_active() && !core::headless_mouse_present()) return 0;
  return 2;
}

void mouse_set_visible(bool v) {
  if (v == visible) return;
  visible = v;
  if (mouse_started) core::mark_pointer_changed();
}

bool mouse_visible() { return visible; }

int mouse_take_presses(int button, int& x, int& y) {
  core::note_input_query();
  core::service_point();
  x = pointer_x;
  y = pointer_y;
  if (button != 1 && button != 2) return 0;
  auto i = static_cast<std::size_t>(button - 1);
  int n = press_count[i];
  if (n > 0) {
    x = press_x[i];
    y = press_y[i];
  }
  // Reading takes the presses: a second call gives 0 and the current pointer position. This also
  // lets a script's next press of the button go ahead.
  press_count[i] = 0;
  return n;
}

int mouse_state(int& x, int& y) {
  core::note_input_query();
  core::service_point();
  x = pointer_x;
  y = pointer_y;
  return held;
}

void mouse_warp(int x, int y) {
  move_pointer(x, y);
  const backend* b = core::active();
  // Passes on the clamped position, so the host's pointer and the stored one agree.
  if (b && b->warp_pointer) b->warp_pointer(pointer_x, pointer_y);
}

}  // namespace platform

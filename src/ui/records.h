// Records of the user interface: queued input events, windows, buttons and scroll bars.
#pragma once

#include <cstdint>

namespace game {

constexpr int phase_name_phases = 20;    // phases 0..19 have names
constexpr int phase_name_steps = 25;     // steps 0..24 have names
constexpr int phase_name_capacity = 256;  // lines of "phasenam.txt" at most
constexpr int prompt_capacity = 150;     // prompt text with its terminator

// Kinds of queued input, with their codes in the queue.
enum input_event_kind : std::int32_t {
  event_pool_choice = 5,  // choose a force-pool slot
  event_hex_click = 6,    // click a hex
  event_mouse_click = 11,  // mouse click at a screen point
  event_key = 12,         // key press
};

// One queued input; the queue is a singly linked first-in first-out list.
struct input_event {
  std::int32_t kind = 0;   // input_event_kind
  std::int32_t item = 0;   // pool slot, or the mouse button (1 left, 2 right)
  std::int32_t count = 0;  // press count of a mouse click (0 = no press)
  std::int32_t x = 0;      // col, screen x, or the key's character code
  std::int32_t y = 0;      // row, screen y, or the key's scan code
  input_event* next = nullptr;
};

using click_routine = void (*)(int window_id, int x, int y, int mouse_button);
using draw_routine = void (*)(int window_id, int x1, int y1);
using press_routine = void (*)(int button_id, int mouse_button);
using change_routine = void (*)();

// One button; its rectangle is relative to its window's upper-left corner, edges included.
struct button_record {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::int32_t text_colour = 0;
  std::int32_t fill_colour = 0;
  std::int32_t id = 0;
  std::uint8_t* image = nullptr;  // caption, own bitmap, or the shared check mark (toggle)
  std::uint8_t is_text = 0;
  std::int32_t image_width = 0;   // bytes a row (2 pixels a byte)
  std::int32_t image_height = 0;  // rows
  std::uint8_t disabled = 0;
  std::uint8_t toggle = 0;
  std::uint8_t pressed = 0;
  press_routine on_press = nullptr;
  button_record* next = nullptr;
};

// A horizontal scroll bar of a window; its rectangle is relative to the window.
struct scroll_bar {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // arrow buttons included
  std::int32_t window_id = 0;
  std::int32_t arrow_colour = 0;
  std::int32_t trough_colour = 0, thumb_colour = 0;
  std::int32_t* value = nullptr;  // 1..max, owned by the caller
  std::int32_t max = 0;
  std::int32_t line_step = 0;  // kept, unused
  std::int32_t page_step = 0;  // step of a click in the trough
  change_routine on_change = nullptr;
};

// One window of screen pixels, edges included.
struct window_record {
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::int32_t colour = 0;  // made current before the draw routine runs
  std::int32_t id = 0;      // unique within its window list
  button_record* buttons = nullptr;  // in creation order
  scroll_bar* scroll = nullptr;
  click_routine on_click = nullptr;  // clicks no button or bar took
  draw_routine on_draw = nullptr;
  window_record* next = nullptr;
};

}  // namespace game

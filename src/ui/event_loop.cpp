// The event loop: queued and polled input, hot keys, the computer's step, time and the lamp.
#include "ui/event_loop.h"

#include <cstdio>
#include <new>
#include <vector>

#include "data/hooks.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/saved_globals.h"
#include "data/teardown.h"
#include "data/state.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "platform/timer.h"
#include "platform/video.h"
#include "ui/choosers.h"
#include "ui/dialogs.h"
#include "ui/map_view.h"
#include "ui/sound.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

// Input reaches the game from two sources, a queue filled by the post functions and the live
// keyboard and mouse, and each pass of the loop turns it into clicks and hot keys, with queued
// events going first. A pass also updates the lamp, runs a due computer step, scrolls at the
// screen edges and refreshes the phase title. Dialogs run the same loop again inside a handler, so
// dialog_kind, quit_flag and the queue are shared between the nested loops. Timing rests on a 40
// Hz tick computed from the millisecond clock.
constexpr int tick_wrap_limit = 1800;
constexpr int refusal_ticks = 81;        // 2 seconds, as wait_seconds(2)
constexpr int queued_refusal_ticks = 10;  // a quarter second for the computer's refusals

// A hook that is not set is skipped. The argument types are deduced from the routine and from the
// values, and both must agree exactly, hence the casts to int where event fields are passed.
template <typename... A>
void call(void (*routine)(A...), A... args) {
  if (routine != nullptr) routine(args...);
}

void append_event(std::int32_t kind, std::int32_t item, std::int32_t count, std::int32_t x,
                  std::int32_t y) {
  auto* event = new (std::nothrow) input_event{};
  if (event == nullptr) fatal_crit(fatal_event_memory);
  event->kind = kind;
  event->item = item;
  event->count = count;
  event->x = x;
  event->y = y;
  // The tail is used only while the queue has a head; with an empty queue the new event becomes
  // both.
  if (event_queue == nullptr) {
    event_queue = event;
  } else {
    event_queue_tail->next = event;
  }
  event_queue_tail = event;
  // Counts events posted, not events waiting: taking one out does not lower it.
  ++events_posted;
}

// lamp_busy remembers what was last drawn, so passes can skip needless redraws. Drawing the busy
// lamp also restarts the idle time.
void set_lamp(bool& lamp_busy, bool busy) {
  draw_status_lamp(3, 6, busy ? 1 : 0);
  lamp_busy = busy;
}

// Waits for n changes of the 40 Hz tick, keeping the turn indicator moving.
void wait_ticks(int ticks) {
  timer_tick();
  // Measured with tick_total because tick_count falls back to 0 when it wraps.
  std::int64_t start = tick_total;
  std::int64_t seen = tick_total;
  while (tick_total - start < ticks) {
    timer_tick();
    // Pauses only when the tick has not moved, so a late wait catches up without idling.
    if (tick_total == seen) {
      animate_turn_indicator();
      platform::platform_idle();
    }
    seen = tick_total;
  }
}

// Presses a button of window 1 by its place in the list, not by its id, so the hot keys depend on
// the button order. The click lands on the button's upper-left corner, the window's origin plus
// the button's own offset.
void click_first_or_second_button(int which, int mouse_button) {
  window_record* w = find_window(1);
  if (w == nullptr || w->buttons == nullptr) return;
  button_record* b = w->buttons;
  if (which == 2) b = b->next;
  if (b == nullptr) return;
  click_buttons(w, mouse_button, w->x1 + b->x1, w->y1 + b->y1);
}

// computer_sides is 1 for the Allies, 2 for the Axis, 3 for both and 0 for neither. Switching off
// turns 3 into 2 and anything else into 0. Switching on always sets kind 3, so a different earlier
// kind is not brought back.
void toggle_allied_computer() {
  if (allied_ai_kind != 0) {
    allied_ai_kind = 0;
    show_prompt("Allied AI is OFF");
    computer_sides = computer_sides == 3 ? 2 : 0;
    return;
  }
  computer_sides = computer_sides == 2 ? 3 : 1;
  allied_ai_kind = 3;
  show_prompt("Allied AI is ON");
  call(ui_hooks.choose_allied_strategy);
  call(ui_hooks.rechoose_allied_strategy);
  call(ui_hooks.update_allied_priorities);
  // The new computer player acts in the step under way, not only from the next one.
  ai_step_pending = 1;
}

// Mirrors the Allied switch: off turns 3 into 1, on turns 1 into 3 and otherwise gives 2.
void toggle_axis_computer() {
  if (axis_ai_kind != 0) {
    axis_ai_kind = 0;
    show_prompt("Axis AI is OFF");
    computer_sides = computer_sides == 3 ? 1 : 0;
    return;
  }
  computer_sides = computer_sides == 1 ? 3 : 2;
  axis_ai_kind = 3;
  show_prompt("Axis AI is ON");
  call(ui_hooks.choose_axis_strategy);
  call(ui_hooks.rechoose_axis_strategy);
  call(ui_hooks.update_axis_priorities);
  ai_step_pending = 1;
}

// Reached only with no dialog open and scan codes 60 to 90. Code 59 is handled in the loop itself,
// where it asks the exit question.
void handle_extended_key(int scan) {
  switch (scan) {
    case 60: call(ui_hooks.toggle_relief_map, 2, 1); break;
    case 61: call(ui_hooks.toggle_overview); break;
    case 62: call(ui_hooks.start_break_up_air); break;
    case 63: call(ui_hooks.start_combine_air); break;
    case 64: call(ui_hooks.start_place_airbase); break;
    case 65: call(ui_hooks.show_tables_menu, 1, 1); break;
    case 66: call(ui_hooks.show_actions_menu, 1, 1); break;
    case 67: call(ui_hooks.show_status_menu, 1, 1); break;
    case 68: {
      show_die_rolls = show_die_rolls != 0 ? 0 : 1;
      const char* line[] = {show_die_rolls != 0 ? "Die Roll Display On" : "Die Roll Display Off"};
      show_message_lines(line, 1);
      break;
    }
    case 71: press_scroll_button(5); break;
    case 72: press_scroll_button(1); break;
    case 73: press_scroll_button(6); break;
    case 75: press_scroll_button(3); break;
    case 77: press_scroll_button(4); break;
    case 79: press_scroll_button(8); break;
    case 80: press_scroll_button(2); break;
    case 81: press_scroll_button(9); break;
    case 90:
      if (phase == 1) call(ui_hooks.save_setup_file);
      break;
    default: break;
  }
}

void ask_exit_question() {
  // While this is set, the loop leaves the queue alone and reads the live mouse and keyboard, even
  // in a computer-driven loop, so a person can answer.
  exit_question_open = 1;
  platform::mouse_set_visible(false);
  const char* line[] = {"If you exit now, the game will not be saved. Do you wish to exit?"};
  if (yes_no_box(line, 1, 0) != 0) {
    // Text mode comes back before the farewell line is printed to the console.
    platform::video_set_mode(platform::video_mode::text);
    free_all_game_data();
    data_hooks.free_screen_buffers();
    platform::console_print("Exiting Ironvale...\n");
    // Leaving by choice is a normal end: status 0 (fatal errors keep 255).
    platform::process_exit(0);
  }
  exit_question_open = 0;
}

void show_phase_name() {
  // These phases keep whatever title is showing.
  if (phase == 11 || phase == 12 || phase >= 100) return;
  if (phase == shown_phase && step == shown_step) return;
  // Only phases and steps the name table covers are looked up; others keep the title.
  if (phase >= 0 && phase < phase_name_phases && step >= 0 && step < phase_name_steps) {
    int index = phase_name_index[static_cast<std::size_t>(step)][static_cast<std::size_t>(phase)];
    // A 0 entry means the step has no name of its own, so the phase's entry for step 0 is used.
    // Phase 4, step 3 falls back from [3][4] to [0][4].
    if (index == 0) index = phase_name_index[0][static_cast<std::size_t>(phase)];
    if (index < phase_name_count && phase_names[static_cast<std::size_t>(index)] != nullptr) {
      phase_title = phase_names[static_cast<std::size_t>(index)];
    }
  }
  // Recorded even when no name was found, so the lookup is not repeated on every pass.
  shown_phase = phase;
  shown_step = step;
  draw_window(11);
}

// The edge the pointer rests at: 1 top, 2 bottom, 3 left, 4 right, 0 none.
int edge_zone(int x, int y) {
  // The first match wins, so the corner at 10, 10 counts as top. The left edge ends at y 348: the
  // point 10, 400 is in no zone, while the right edge runs down to the bottom strip.
  if (y < 20) return 1;
  if (y > 475) return 2;
  if (x < 20 && y < 348) return 3;
  if (x > 620) return 4;
  return 0;
}

}  // namespace

// --- The queue ---

void post_pool_choice(int slot) { append_event(event_pool_choice, slot, 0, 0, 0); }

// The x and y fields carry a map column and row here, not screen pixels.
void post_hex_click(int col, int row) { append_event(event_hex_click, 0, 0, col, row); }

void post_mouse_click(int button, int count, int x, int y) {
  append_event(event_mouse_click, button, count, x, y);
}

// Key and scan code travel in the x and y fields, cut to one byte each.
void post_key(int key, int scan) { append_event(event_key, 0, 0, key & 0xFF, scan & 0xFF); }

void clear_event_queue() {
  while (event_queue != nullptr) {
    input_event* event = event_queue;
    event_queue = event->next;
    delete event;
  }
  // The tail would otherwise still point at a deleted event.
  event_queue_tail = nullptr;
}

// Hex clicks and choices of air slots are carried out right here and leave all outputs 0. Other
// pool slots, mouse clicks and keys come back as raw input for the loop to dispatch. An empty
// queue also gives all zeros.
void next_event(int& pressed, int& button, int& x, int& y, int& key, int& scan) {
  pressed = button = x = y = key = scan = 0;
  input_event* event = event_queue;
  if (event == nullptr) return;
  // The event is unlinked before it is handled, because a handler may open a dialog whose own loop
  // takes the next event. This call still owns the event and deletes it at the end.
  event_queue = event->next;
  if (event_queue == nullptr) event_queue_tail = nullptr;
  switch (event->kind) {
    case event_pool_choice: {
      int nation = ui_hooks.get_build_nation != nullptr ? ui_hooks.get_build_nation() : 0;
      int slot = event->item;
      if (ui_hooks.pool_slot_is_air != nullptr && ui_hooks.pool_slot_is_air(nation, slot) != 0) {
        call(ui_hooks.pool_slot_select, nation, slot);
      } else {
        platform::mouse_set_visible(false);
        // The slot becomes a left click at its place on the screen, so it goes through the
        // ordinary click handling.
        if (ui_hooks.pool_slot_screen_pos != nullptr) {
          ui_hooks.pool_slot_screen_pos(nation, slot, x, y);
        }
        pressed = 1;
        button = 1;
        platform::mouse_set_visible(true);
      }
      break;
    }
    case event_hex_click:
      platform::mouse_set_visible(false);
      // The overview is left and the hex brought into view before the click is dispatched to it.
      call(ui_hooks.leave_overview);
      make_hex_visible(static_cast<int>(event->x), static_cast<int>(event->y));
      call(ui_hooks.dispatch_hex_click, 1, static_cast<int>(event->x),
           static_cast<int>(event->y), 1);
      platform::mouse_set_visible(true);
      break;
    case event_mouse_click:
      pressed = event->count;
      button = event->item;
      x = event->x;
      y = event->y;
      break;
    case event_key:
      // pressed stays 0 for a key, so the loop makes no click of it despite this button number.
      button = 3;
      key = event->x & 0xFF;
      scan = event->y & 0xFF;
      break;
    default: break;
  }
  delete event;
}

// --- The loop ---

void run_event_loop() {
  if (mouse_ready == 0) mouse_ready = 1;
  platform::mouse_set_visible(true);
  // Starts as busy so that a first pass with an empty queue draws the idle lamp, whatever was on
  // the screen.
  bool lamp_busy = true;
  // quit_flag ends the innermost loop; close_modal clears it again so that the loops outside go
  // on.
  while (quit_flag == 0) {
    if (!event_loop_pass(lamp_busy)) return;
  }
}

// Returns false only when a computer-driven loop runs out of events. A quit is reported as true,
// and the caller sees it in quit_flag.
bool event_loop_pass(bool& lamp_busy) {
  // 1. A computer-driven loop ends when its queue is used up.
  if (ai_driven != 0 && event_queue == nullptr && exit_question_open == 0) return false;

  // With no human side nobody answers a dialog: a box closes after it has been seen, and a
  // question or chooser with nothing queued for it takes its default answer.
  if (computer_sides == 3 && dialog_kind != 0 && event_queue == nullptr &&
      exit_question_open == 0 && dialog_kind != dialog_number_building) {
    // Only plain messages wait out the display time; the other kinds end on this pass. A yes/no
    // box then answers No, since its answer was preset to 0.
    if (dialog_kind != dialog_message ||
        platform::clock_ms() - dialog_opened_ms >= unattended_display_ms) {
      if (debug_mode != 0 && dialog_kind != dialog_message) {
        char line[64];
        std::snprintf(line, sizeof line, "No human side: dialog %d takes its default\n",
                      static_cast<int>(dialog_kind));
        platform::console_print(line);
      }
      quit_flag = 1;
      return true;
    }
  }

  // 2. The lamp, and the idle notice after a long wait for the player.
  if (event_queue != nullptr) {
    if (!lamp_busy) set_lamp(lamp_busy, true);
  } else {
    if (idle_notice_shown == 0 && platform::clock_ms() - idle_since_ms >= idle_notice_ms) {
      // Through the hook table, so that a watch on the game (a test, the unattended runner)
      // sees the notice.
      if (computer_sides != 0) data_hooks.bad_click("Waiting for user input!!!");
      // Set even when no computer side is playing, so the check runs once per idle stretch.
      idle_notice_shown = 1;
    }
    if (lamp_busy) set_lamp(lamp_busy, false);
  }

  // 3. A computer step is due.
  bool worked = false;
  // A due step waits while any dialog is open.
  if (ai_step_pending != 0 && dialog_kind == 0) {
    set_lamp(lamp_busy, true);
    if (ui_hooks.run_ai_step != nullptr) {
      ui_hooks.run_ai_step();
    } else {
      // With no step routine to run, the flag is dropped, or the step would be due on every pass.
      ai_step_pending = 0;
    }
    worked = true;
  }

  // 4.
  edge_scroll();

  // 5. Keys and clicks, button 1 then button 2.
  for (int mouse_button = 1; mouse_button <= 2; ++mouse_button) {
    int key = 0;
    int scan = 0;
    platform::key_poll(key, scan);
    // A close request of the window asks the exit question, as Esc does.
    bool close_request =
        mouse_button == 1 && dialog_kind == 0 && platform::platform_take_close_request();
    // The exit question comes before the queue is looked at, so Esc works even while queued events
    // are waiting.
    if ((key == 27 || scan == 59 || close_request) && dialog_kind == 0) {
      ask_exit_question();
    } else if (event_queue != nullptr && exit_question_open == 0) {
      // Typing does not mix with queued input.
      key = 0;
      scan = 0;
    }
    bool took_input = false;
    bool from_queue = false;
    int x = 0;
    int y = 0;
    if (event_queue != nullptr && exit_question_open == 0) {
      int pressed = 0;
      int button = 0;
      // Tells bad_click that a refusal comes from queued input, which shortens its wait from 81
      // ticks to 10.
      queued_input_active = 1;
      next_event(pressed, button, x, y, key, scan);
      if (pressed != 0) {
        set_lamp(lamp_busy, true);
        dispatch_click(button, x, y);
      }
      queued_input_active = 0;
      took_input = true;
      from_queue = true;
    } else if (!(ai_driven != 0 && exit_question_open == 0)) {
      // Real mouse presses are read only when the queue is not in use, and in a computer-driven
      // loop only while the exit question is open.
      if (platform::mouse_take_presses(mouse_button, x, y) > 0) {
        // Once the notice has been shown, a press alone no longer restarts the idle time; drawing
        // the busy lamp does.
        if (idle_notice_shown == 0) idle_since_ms = platform::clock_ms();
        dispatch_click(mouse_button, x, y);
        took_input = true;
      }
    }
    if (key != 0 || scan != 0) {
      set_lamp(lamp_busy, true);
      // A typed key clears the flag and a queued one sets it, so refusals during the hot key are
      // paced to match its source.
      queued_input_active = from_queue ? 1 : 0;
      handle_hot_key(key, scan);
      queued_input_active = 0;
      worked = true;
    }
    // At most one queued event or click is handled per pass; button 2 gets its turn only if the
    // first round took neither.
    if (took_input) {
      worked = true;
      break;
    }
  }

  // 6., 7.
  show_phase_name();
  animate_turn_indicator();

  // A pass that found nothing to do pauses until input or the next tick.
  if (!worked && event_queue == nullptr && quit_flag == 0) platform::platform_idle();
  return true;
}

void handle_hot_key(int key, int scan) {
  bool no_dialog = dialog_kind == 0;
  if (key == 0) {
    // A zero key marks an extended key, told apart by its scan code. These do nothing while a
    // dialog is open.
    if (no_dialog && scan >= 60 && scan <= 90) {
      platform::mouse_set_visible(false);
      handle_extended_key(scan);
      platform::mouse_set_visible(true);
    }
    return;
  }
  switch (key) {
    case 'b':
    case 'B':
      if (no_dialog) call(ui_hooks.start_remove_bridgehead);
      break;
    case 'd':
    case 'D':
      if (dialog_kind == dialog_number) {
        press_number_button(99, 0);
      } else if (dialog_kind == dialog_list) {
        // For a list, dialog_value holds the id of the Done button. It is drawn pressed first, as
        // the key bypasses the mouse click.
        int done_id = dialog_value;
        draw_button_down(1, done_id);
        press_list_entry(done_id, 0);
      } else if (no_dialog) {
        platform::mouse_set_visible(false);
        call(ui_hooks.press_done, 1, 1);
        platform::mouse_set_visible(true);
      }
      break;
    case 'h':
    case 'H':
      if (no_dialog && debug_mode == 0) call(ui_hooks.toggle_hex_control);
      break;
    case 'n':
    case 'N':
      if (dialog_kind == dialog_yes_no) click_first_or_second_button(2, 2);
      break;
    case 'o':
    case 'O':
    case 13:
      if (dialog_kind == dialog_message) {
        click_first_or_second_button(1, 3);
      } else if (dialog_kind == dialog_grid_many || dialog_kind == dialog_grid_one) {
        // Grids are answered by a left click at a fixed screen point, so this depends on where the
        // grid places its button.
        dispatch_click(1, 325, 270);
      } else if (dialog_kind == dialog_yes_no) {
        click_first_or_second_button(1, 1);
      }
      break;
    case 'y':
    case 'Y':
      if (dialog_kind == dialog_yes_no) click_first_or_second_button(1, 1);
      break;
    case 's':
    case 'S':
      if (no_dialog) call(ui_hooks.toggle_sound);
      break;
    case 'u':
    case 'U':
      // Only with no dialog open: undoing a front option under a chooser would pull the
      // panel out from under it.
      if (no_dialog && phase == 4 && step == 3) call(ui_hooks.undo_front_option);
      break;
    case 'v':
    case 'V':
      if (no_dialog) {
        char text[32];
        std::snprintf(text, sizeof text, "Version 1.%d", 38);
        const char* line[] = {text};
        show_message_lines(line, 1);
      }
      break;
    case 'x':
    case 'X':
    case 'z':
    case 'Z': {
      // The economy editors open a chooser of their own: never on top of another dialog.
      bool editors = allied_ai_kind == 3 || allied_ai_kind == 6 || axis_ai_kind == 3 ||
                     axis_ai_kind == 6;
      if (!no_dialog || !editors) break;
      if (key == 'x' || key == 'X') {
        call(ui_hooks.modify_growth_percentages);
      } else {
        call(ui_hooks.modify_brp_base);
      }
      break;
    }
    // Only the capital letters switch the computer players, and they do so with or without a
    // dialog open.
    case 'Q': toggle_allied_computer(); break;
    case 'W': toggle_axis_computer(); break;
    default: break;
  }
}

// --- Time ---

void timer_tick() {
  // Multiplying before dividing keeps the fraction of a second: 1025 ms gives tick 41.
  tick_total = platform::clock_ms() * 40 / 1000;
  tick_count = static_cast<std::int32_t>(tick_total - tick_wrap_base);
}

// The tick under way may be nearly over, so one more is added: 81 changes cover at least 80 full
// ticks, which is 2 seconds.
void wait_seconds(int seconds) { wait_ticks(40 * seconds + 1); }

void bad_click(const char* text) {
  // The current prompt is kept and shown again after the wait, which holds up the caller.
  std::snprintf(saved_prompt.data(), saved_prompt.size(), "%s", prompt_text.data());
  play_sound("badclick.raw");
  show_prompt(text);
  // The computer's refused moves are paced, not held up for two seconds each.
  bool queued = queued_input_active != 0 || ai_driven != 0;
  wait_ticks(queued ? queued_refusal_ticks : refusal_ticks);
  show_prompt(saved_prompt.data());
}

void animate_turn_indicator() {
  platform::platform_service();
  timer_tick();
  // At most one frame per tick, however often the loops call this.
  if (tick_count == last_indicator_tick) return;
  // Of every 18 ticks, the odd ones except 13 and 17 draw nothing, which leaves 11 frames.
  switch (tick_count % 18) {
    case 1: case 3: case 5: case 7: case 9: case 11: case 15: return;
    default: break;
  }
  // The count restarts before it is stored below, so the stored tick matches what timer_tick will
  // compute. Count 1801 leaves by the switch above (1801 % 18 is 1), so the restart normally comes
  // at 1802.
  if (tick_count > tick_wrap_limit) {
    tick_wrap_base = tick_total;
    tick_count = 0;
  }
  last_indicator_tick = tick_count;
  int frame = turn_indicator_frame;
  // A frame number outside 0 to 5 is neither drawn nor advanced.
  if (frame < 0 || frame > 5) return;
  std::uint8_t* image = tur_images[static_cast<std::size_t>(frame)];
  if (image != nullptr) platform::video_put_image4(424, 462, image, 35, 44);
  turn_indicator_frame = static_cast<std::uint8_t>(frame == 5 ? 0 : frame + 1);
}

void draw_status_lamp(int x, int y, int busy) {
  platform::video_set_colour(busy != 0 ? 1 : 3);
  platform::video_fill_circle(x + 3, y, 5);
  if (busy != 0) {
    // Activity ends the idle stretch.
    idle_since_ms = platform::clock_ms();
    idle_notice_shown = 0;
  }
}

void draw_player_turn_number() {
  const char* file = phasing_side == initiative_side ? "one.img" : "two.img";
  std::vector<std::uint8_t> bytes = open_file_or_die(file);
  // The picture is drawn 6 by 11, and 6 times 11 is 66: a shorter file is not drawn.
  if (bytes.size() < 66) return;
  platform::video_draw_image4(425, 379, bytes.data(), 6, 11);
}

void edge_scroll() {
  int x = 0;
  int y = 0;
  platform::mouse_state(x, y);
  // No edge counts while the overview or a dialog is showing.
  int zone = overview_mode != 0 || dialog_kind != 0 ? 0 : edge_zone(x, y);
  if (zone != 0) {
    std::int64_t now = platform::clock_ms();
    if (zone != edge_scroll_zone) {
      edge_scroll_zone = zone;
      edge_scroll_due_ms = now;  // the first step comes at once
    }
    if (now >= edge_scroll_due_ms) {
      int period = zone == 2 ? edge_scroll_bottom_period_ms : edge_scroll_period_ms;
      // Adding to the due time keeps an even pace. After a long delay the next step is counted
      // from now, so missed steps do not follow in a burst: with a period of 100 and a step due at
      // 1000, a call at 1030 sets 1100, but one at 1250 sets 1350.
      edge_scroll_due_ms += period;
      if (edge_scroll_due_ms <= now) edge_scroll_due_ms = now + period;
      platform::mouse_set_visible(false);
      switch (zone) {
        case 1: call(ui_hooks.scroll_up, 1); break;
        case 2: call(ui_hooks.scroll_down, 1); break;
        case 3: call(ui_hooks.scroll_left, 1); break;
        default: call(ui_hooks.scroll_right, 1); break;
      }
      draw_window(3);
      platform::mouse_set_visible(true);
      return;
    }
  } else {
    // Leaving the edge forgets the zone, so coming back to it scrolls at once.
    edge_scroll_zone = 0;
  }
  // The turn indicator is drawn under the calendar: no pointer over it.
  platform::mouse_set_visible(!(x > 430 && x < 495 && y > 380 && y < 474));
}

}  // namespace game

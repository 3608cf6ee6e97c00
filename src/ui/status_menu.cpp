// The "Status" and "Actions" menus, the status pages and the economy editors.
#include "ui/status_menu.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/brp_books.h"
#include "data/counters.h"
#include "data/data_files.h"
#include "data/memory.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/video.h"
#include "ui/charts.h"
#include "ui/choosers.h"
#include "ui/dialogs.h"
#include "ui/page_frame.h"
#include "ui/sound.h"
#include "ui/state.h"
#include "ui/status_figures.h"

namespace game {

namespace {

// Runs the two in-game menus, draws the status pages and edits the economy figures of the nation
// table. A page loads its fonts, opens its frame, draws from global game state or from the
// status_figures functions, and ends in close_page_on_input. Both menus turn a 1-based list choice
// into a call, so the order of the entries and the case numbers must change together. Game actions
// are reached through ui_hooks, where an unset pointer is skipped. The editors write straight into
// nation_table, one nation per pass, except for the BRP total, which goes through set_brps.
constexpr int britain = 2, united_states = 3, germany = 5;
constexpr int field_limit = 32767;  // the BRP figures are 16-bit fields

// Lets a menu entry do nothing, instead of jumping through null, while its hook is not set.
void call(void (*routine)()) {
  if (routine != nullptr) routine();
}

// Prints in whatever font, colour and alignment are selected, so the caller sets these first.
void print_number(int x, int y, const char* label, int value) {
  std::string text = std::string(label) + std::to_string(value);
  print_at(x, y, text.c_str());
}

// A strategic-warfare counter on its black square, lower-left corner at (160, y).
void draw_sw_counter(const std::uint8_t* picture, int y) {
  // The black square is 30 by 30 pixels: for y = 218 it covers rows 189 to 218. It is drawn first
  // and stays visible alone when there is no picture.
  platform::video_set_colour(0);
  platform::video_fill_rect(160, y - 29, 189, y);
  if (picture != nullptr) platform::video_put_image4(160, y, picture, 15, 30);
}

// The frame and title shared by both strategic-warfare pages.
void open_sw_page(int title_x, int title_vertical) {
  load_page_fonts();
  open_page(130, 86, 449, 301);
  platform::text_select_font(title_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(0, title_vertical);
  print_at(title_x, 98, "Strategic Warfare");
}

// The nation's flag and its name centred under it, the name's top at name_top.
void draw_flag_and_name(int major, int x, const char* name, int name_top) {
  // The name is centred 30 pixels right of the flag's left edge: a flag at 250 has its name
  // centred on 280.
  draw_flag(major, x, 159);
  platform::text_select_font(message_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(0, 1);
  print_at(x + 30, name_top, name);
}

// The two counters with their figures; the Murmansk figure stands beside the counter whose
// factors are in the box (first_in_box: the first counter).
void draw_sw_counters(int first_total, int second_total, int in_box, bool first_in_box,
                      int sw_picture_set) {
  // Starts with null pointers, so draw_sw_counter has a defined value to test if a picture is not
  // filled in. The blocks belong to this function and are freed once both counters are drawn.
  std::array<std::uint8_t*, 2> pictures{};
  load_sw_counters(pictures, sw_picture_set);
  draw_sw_counter(pictures[0], 218);
  draw_sw_counter(pictures[1], 278);
  platform::text_select_font(message_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(-1, -1);
  print_number(160, 229, "Total: ", first_total);
  // 209 and 269 lie nine pixels above the bottoms of the two counters at 218 and 278, which puts
  // the figure beside the right one.
  print_number(230, first_in_box ? 209 : 269, "In Murmansk Box: ", in_box);
  print_number(160, 288, "Total: ", second_total);
  for (std::uint8_t* p : pictures) free_block(p, counter_picture_size);
}

// The entries of the six majors in the economy editors; choice n is nation n.
constexpr const char* editor_majors[] = {"France", "Britain", "United States",
                                         "Russia", "Germany", "Italy"};

// Works in int and clamps before narrowing, so a large result cannot wrap to a negative field.
// 20000 at 200 % gives 40000 and is stored as 32767. The division drops the fraction toward zero:
// 125 at 50 % gives 62.
std::int16_t scaled(int value, int percent) {
  return static_cast<std::int16_t>(std::clamp(value * percent / 100, -field_limit, field_limit));
}

}  // namespace

// --- Status menu ---

void show_status_menu(int, int) {
  static constexpr const char* entries[] = {
      "BRP List", "DoW List", "SW List", "Special Conditions", "SR List", "Victory & Objectives"};
  std::int16_t first = 1;
  std::int16_t last = 6;
  for (;;) {
    int choice = choose_from_list("Status Menu", entries, 6, first, last);
    // 0 is the list's "Done" and the one way out of the loop; after a page the menu opens again.
    if (choice == 0) return;
    platform::mouse_set_visible(false);
    if (choice != 1) play_sound("chart.raw");
    switch (choice) {
      case 1:
        show_nation_status();
        break;
      case 2:
        show_diplomatic_status();
        break;
      case 3:
        // Side 1 sees the Allied page; any other value of phasing_side leads to the German one.
        if (phasing_side == 1) {
          show_allied_sw();
        } else {
          show_german_sw();
        }
        break;
      case 4:
        show_special_conditions();
        break;
      case 5:
        show_sr_list();
        break;
      default:
        show_victory_objectives();
        break;
    }
    platform::mouse_set_visible(true);
  }
}

// In computer_sides the bit of value 2 stands for the Axis and the bit of value 1 for the Allies.
// With the value 2 this page is withheld and show_allied_sw still opens; debug_mode lifts the
// block. The submarines in the Murmansk box are kept apart from sw_submarines, so the total adds
// them: 6 and 2 print "Total: 8" and "In Murmansk Box: 2".
void show_german_sw() {
  if ((computer_sides & 2) != 0 && debug_mode == 0) return;
  open_sw_page(295, 0);
  draw_flag_and_name(germany, 250, "Germany", 159);
  // The convoy figure counts submarines, so it stands beside the submarine counter.
  draw_sw_counters(sw_interceptors, sw_submarines + murmansk_convoy, murmansk_convoy, false, 5);
  close_page_on_input(true);
}

void show_allied_sw() {
  if ((computer_sides & 1) != 0 && debug_mode == 0) return;
  open_sw_page(293, 1);
  // From turn 12 on, two flags share the page, so Britain moves left from 250 to 225 to make room.
  if (turn_number < 12) {
    draw_flag_and_name(britain, 250, "Britain", 159);
  } else {
    draw_flag_and_name(britain, 225, "Britain", 162);
    draw_flag_and_name(united_states, 305, "U.S.A.", 162);
  }
  // Here the first counter has the factors in the box, so murmansk_asw goes into the first total
  // and its figure stands at the upper counter.
  draw_sw_counters(sw_asw + murmansk_asw, sw_sac, murmansk_asw, true, 1);
  close_page_on_input(true);
}

void show_special_conditions() {
  load_page_fonts();
  open_page(100, 50, 500, 361);
  platform::text_select_font(simple_font);
  platform::text_set_alignment(-1, -1);
  std::vector<coloured_line> lines = special_condition_lines();
  int y = 60;
  for (const coloured_line& line : lines) {
    platform::video_set_colour(line.colour);
    print_at(110, y, line.text.c_str());
    y += 10;
  }
  // An empty list would otherwise leave a bare frame.
  if (lines.empty()) {
    platform::video_set_colour(0);
    print_at(110, 150, "None in Effect");
  }
  close_page_on_input(true);
}

void show_sr_list() {
  load_page_fonts();
  open_page(250, 20, 380, 440);
  platform::text_select_font(title_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(0, 0);
  print_at(315, 43, "SR List");
  for (int n = 1; n <= major_count; ++n) {
    // Six rows, 62 pixels apart: nation 1 stands at 105 and nation 6 at 415, with its text at 423,
    // inside the frame that ends at 440.
    int y = 105 + 62 * (n - 1);
    draw_flag(n, 285, y);
    std::string text = std::string(nation_display_name(n)) + ":" +
                       std::to_string(srs_left[static_cast<std::size_t>(n)]);
    // Set again for each row, so the text does not depend on what draw_flag leaves selected.
    platform::text_select_font(simple_font);
    platform::video_set_colour(0);
    platform::text_set_alignment(0, -1);
    print_at(315, y + 8, text.c_str());
  }
  close_page_on_input(false);
}

void show_victory_objectives() {
  load_page_fonts();
  open_page(10, 90, 640, 341);
  platform::text_select_font(title_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(0, 0);
  print_at(135, 100, "Victory Conditions");
  print_at(360, 100, "Objectives");
  platform::video_line(235, 90, 235, 341);

  platform::text_select_font(block_font);
  platform::text_set_alignment(-1, -1);
  std::vector<std::uint8_t> bytes;
  // If the file cannot be loaded, only the left half stays empty; the objectives are still drawn.
  if (load_data_file("vic_cond.txt", bytes)) {
    int y = 120;
    // At most 25 lines come back, so the last one starts at 120 + 24 * 8 = 312, above the page's
    // lower edge at 341.
    for (const std::string& line : victory_text_lines(bytes, victory_text_key())) {
      print_at(15, y, line.c_str());
      y += 8;
    }
  }

  platform::text_select_font(simple_font);
  std::string totals = "Allied Total: " + std::to_string(count_objectives(1)) +
                       "         Axis Total: " + std::to_string(count_objectives(2));
  print_at(290, 120, totals.c_str());
  print_at(244, 136, "Eastern Front     Western Front     Mediterreanean Front");
  print_at(244, 142, "___________     _____________     ___________________");
  for (int front = 0; front < 3; ++front) {
    for (int i = 0; i < objectives_per_front; ++i) {
      const objective_entry& o = page_objectives[front][i];
      // The colour is worked out from the hex each time the page opens, so it follows the present
      // control. The 14 rows run from 150 to 280 and leave room for the legend at 305.
      platform::video_set_colour(objective_colour(o.col, o.row));
      print_at(244 + 100 * front, 150 + 10 * i, o.name);
    }
  }

  // The legend: each piece of a line starts where the one before ended.
  struct piece {
    const char* text;
    int colour;
    int font;
  };
  auto legend = [](int y, std::initializer_list<piece> pieces) {
    int x = 260;
    for (const piece& p : pieces) {
      platform::text_select_font(p.font);
      platform::video_set_colour(p.colour);
      print_at(x, y, p.text);
      // The font of the piece must already be selected here, because text_width measures in the
      // current font.
      x += platform::text_width(p.text);
    }
  };
  // The colours 12, 9 and 0 in the legend are the ones objective_colour returns and have to stay
  // in step with it.
  legend(305, {{"Allied-controlled Objectives are printed in", 0, simple_font},
               {" blue", 12, simple_font},
               {". ", 0, simple_font}});
  legend(315, {{"Axis-controlled Objectives are", 0, simple_font},
               {" red", 9, simple_font},
               {".", 0, simple_font}});
  legend(325, {{"Objectives that are Neutral, are printed in", 0, simple_font},
               {" black", 0, block_font},
               {".", 0, simple_font}});
  close_page_on_input(true);
}

// --- Actions menu ---

void show_actions_menu(int, int) {
  // Phase 12 means an action is under way, and a second one must not start on top of it.
  if (phase == 12) {
    show_message("You are already performing an action");
    return;
  }
  std::vector<const char*> entries = {"Place Airbase", "Split Air Unit", "Combine Air Units",
                                      "Combine Naval Units", "Recall Lend-Lease Grant"};
  bool developer = debug_mode != 0;
  if (developer) entries.push_back("Change AI Values");
  entries.push_back("Change Map Size");
  entries.push_back("Change Map Color");
  std::int16_t first = 1;
  std::int16_t last = static_cast<std::int16_t>(entries.size());
  int choice = choose_from_list("Actions Menu", entries.data(), static_cast<int>(entries.size()),
                                first, last);
  // Without developer mode the map entries move up one place.
  if (!developer && choice >= 6) ++choice;
  // The cases are numbered for the full list of eight. Without developer mode "Change Map Size"
  // answers 6 and arrives here as 7, and "Change Map Color" answers 7 and arrives as 8. A 0 stays
  // 0 and ends in the default.
  switch (choice) {
    case 1:
      call(ui_hooks.start_place_airbase);
      break;
    case 2:
      call(ui_hooks.start_break_up_air);
      break;
    case 3:
      call(ui_hooks.start_combine_air);
      break;
    case 4:
      call(ui_hooks.start_combine_naval);
      break;
    case 5:
      call(ui_hooks.recall_grants);
      break;
    case 6:
      show_developer_info();
      break;
    case 7:
      call(ui_hooks.toggle_overview);
      break;
    case 8:
      // This hook takes arguments, so call() does not fit and the null test is written out.
      if (ui_hooks.toggle_relief_map != nullptr) ui_hooks.toggle_relief_map(2, 1);
      break;
    default:
      break;
  }
}

// --- Economy editors ---

void modify_growth_percentages() {
  std::int16_t first = 1;
  std::int16_t last = 6;
  for (;;) {
    int n = choose_from_list("Modify Growth Percentages", editor_majors, 6, first, last);
    // Catches "Done" and keeps n a valid index into nation_table.
    if (n < 1 || n > major_count) return;
    nation_record& r = nation_table[static_cast<std::size_t>(n)];
    // Built by joining, never formatted: the percent signs are part of the text.
    std::string title = std::string("Growth Percentage for ") + nation_display_name(n);
    std::string text =
        "Enter a Percentage from 0% to 100% (Default Growth " + std::to_string(r.growth_rate) + ")";
    // The chooser starts at the rate in force, so Done without a change keeps it.
    int start = std::min<int>(r.growth_rate, 100);
    int chosen = choose_number(title.c_str(), text.c_str(), 100, start);
    // Compares with start, not with the stored rate. A rate of 120 opens the chooser at 100, and
    // leaving it there keeps 120 instead of cutting it to 100.
    if (chosen != start) r.growth_rate = static_cast<std::uint8_t>(chosen);
  }
}

void modify_brp_base() {
  std::int16_t first = 1;
  std::int16_t last = 6;
  for (;;) {
    int n = choose_from_list("Modify BRP Base by Percentage", editor_majors, 6, first, last);
    if (n < 1 || n > major_count) return;
    nation_record& r = nation_table[static_cast<std::size_t>(n)];
    std::string title = std::string("BRP Base for ") + nation_display_name(n);
    std::string text =
        "Enter a Percentage from 0% to 200% (default BRP Base " + std::to_string(r.brp_base) + ")";
    // The chooser starts at 100 %: Done without a change scales nothing.
    int percent = choose_number(title.c_str(), text.c_str(), 200, 100);
    // Goes back to the list of nations, not out of the editor.
    if (percent == 100) continue;
    // Base, total and spending limit are scaled by the same percentage to keep their proportion.
    // Each pass starts from the stored values, so edits add up and rounding is not undone: a base
    // of 125 at 50 % becomes 62, and 200 % then gives 124.
    r.brp_base = scaled(r.brp_base, percent);
    set_brps(n, scaled(r.brp_total, percent), brp_cause::editor);
    r.spending_limit = scaled(r.spending_limit, percent);
    // Runs last, when the new base, total and limit are all in place.
    call(ui_hooks.set_spending_limits);
  }
}

void modify_economy() {
  modify_growth_percentages();
  modify_brp_base();
}

void install_menu_hooks() {
  ui_hooks.show_status_menu = show_status_menu;
  ui_hooks.show_actions_menu = show_actions_menu;
  ui_hooks.show_tables_menu = show_tables_menu;
  ui_hooks.modify_growth_percentages = modify_growth_percentages;
  ui_hooks.modify_brp_base = modify_brp_base;
  ui_hooks.toggle_hex_control = toggle_hex_control;
}

}  // namespace game

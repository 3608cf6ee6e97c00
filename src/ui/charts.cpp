// The tables menu, the nation status and diplomatic charts, the controller rings' switch and
// the developers' pages.
#include "ui/charts.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/geometry.h"
#include "data/messages.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/input.h"
#include "platform/picture.h"
#include "platform/text.h"
#include "platform/video.h"
#include "ui/choosers.h"
#include "ui/dialogs.h"
#include "ui/modal.h"
#include "ui/page_frame.h"
#include "ui/sound.h"
#include "ui/state.h"
#include "ui/status_figures.h"

namespace game {

namespace {

// Shows reference pictures, nation charts and developers' pages over the game and waits for the
// player to finish with them. The two nation charts open a page frame, draw one column for each
// major from left to right, and close on input. Columns of the diplomatic chart can differ in
// width, so the shared chart_x tells each one where to start, while the list helpers move a
// writing position passed by reference. The two menus run the list chooser in a loop and act on
// the returned number until it is no entry.
constexpr int fatal_screen_dump = 44;
constexpr int relation_line_step = 9;  // pixels between the names of a relation list
constexpr int relation_column_lines = 8;
// Left edge of the first column of the diplomatic chart, which chart_x returns to once the chart
// is drawn.
constexpr int chart_start_x = 35;

// A menu entry whose hook no layer has filled does nothing instead of calling a null pointer.
void call(void (*routine)()) {
  if (routine != nullptr) routine();
}

void print_text(int x, int y, const std::string& text) { print_at(x, y, text.c_str()); }

// One name of a relation list, wrapping into a new column after 8 lines.
void list_name(int nation, int& x, int& y, int& line, int& width, int wrap_y) {
  const char* name = nation_display_name(nation);
  print_at(x, y, name);
  // The width is measured in the font now selected, so the caller must choose the font before it
  // starts a list.
  width = std::max(width, platform::text_width(name));
  y += relation_line_step;
  // The wrap comes right after the eighth name, even if no ninth follows. With a widest name of 60
  // pixels, x then moves 75 to the right and y returns to wrap_y.
  if (++line >= relation_column_lines) {
    line = 0;
    x += width + 15;
    y = wrap_y;
  }
}

// Writes the nations 1..42 that pass the test; nation 42 only when it is the only one.
template <typename Test>
int list_nations(Test passes, int& x, int& y, int& line, int& width, int wrap_y) {
  int written = 0;
  // The loop stops at nation 41, because the last nation is tested separately below.
  for (int i = 1; i < nation_count - 1; ++i) {
    if (!passes(i)) continue;
    list_name(i, x, y, line, width, wrap_y);
    ++written;
  }
  if (written == 0 && passes(nation_count - 1)) {
    list_name(nation_count - 1, x, y, line, width, wrap_y);
    ++written;
  }
  return written;
}

// An option other than these three leaves its place on the chart blank.
const char* front_option_text(int option) {
  switch (option) {
    case option_offensive:
      return "Offensive";
    case option_pass:
      return "Pass";
    case option_attrition:
      return "Attrition";
    default:
      return "";
  }
}

// Fills the upper part of the status page. It leaves its own font, colour and alignment behind, so
// draw_nation_column sets them again for itself.
void draw_status_header() {
  clear_conquered_brps();
  int axis = 0;
  int allied = 0;
  side_brp_totals(axis, allied);
  platform::text_select_font(info_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(-1, -1);
  print_text(27, 96,
             "Total Axis BRPS: " + std::to_string(axis) +
                 "         Total Allied BRPS: " + std::to_string(allied));
  print_at(400, 96, initiative_side == 2 ? "Initiative - Axis" : "Initiative - Allies");
  print_at(27, 104, "Country");
  platform::text_set_alignment(0, -1);
  print_at(283, 104, "Eastern");
  print_at(393, 104, "Western");
  print_at(503, 104, "Mediterranean");
  int y = 104;
  for (int n : front_option_majors()) {
    const nation_record& r = nation_table[static_cast<std::size_t>(n)];
    y += 8;
    platform::text_set_alignment(-1, -1);
    print_at(27, y, nation_display_name(n));
    platform::text_set_alignment(0, -1);
    // The three fronts stand at x 283, 393 and 503, centred under the headings printed above at
    // the same places.
    for (int f = 0; f < 3; ++f) print_at(283 + 110 * f, y, front_option_text(r.front_options[f]));
  }
}

void draw_nation_column(int n) {
  // Columns are 105 pixels apart, the same step as the vertical rules of show_nation_status. Major
  // 2 has b = 105, so its text starts at x 130, right of the rule at 108. Change both together.
  int b = 105 * (n - 1);
  draw_flag(n, b + 27, 184);
  platform::text_select_font(info_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(-1, -1);
  int y = 195;
  for (const column_line& line : nation_column_lines(n)) {
    // A line without a count starts at the count's place; otherwise the text stands 17 pixels
    // further right, so that the texts line up.
    if (line.count.empty()) {
      print_text(b + 25, y, line.text);
    } else {
      print_text(b + 25, y, line.count);
      print_text(b + 42, y, line.text);
    }
    y += 8;
  }
}

// The y of the lowest line of a relation list of `written` names (1 at least) from `top`.
int lowest_line(int top, int written) {
  // Three names from 148 end at 148 + 9 * 2 = 166. Eight or more give 211, since a wrapped list
  // never goes below its eighth line. An empty list counts as one line, the one that "Nobody"
  // takes.
  return top + relation_line_step * (std::clamp(written, 1, relation_column_lines) - 1);
}

// One heading with its underline, centred on x.
void heading(int x, int y, const char* text, const char* underline) {
  // Selects the heading font and black, so each caller must select the list font again, and a
  // colour if the names are not to be black.
  platform::text_select_font(message_font);
  platform::video_set_colour(0);
  print_at(x, y, text);
  print_at(x, y + 2, underline);
}

// Draws one major from chart_x and moves chart_x on for the next, so the majors must be drawn in
// order. Three blocks follow each other downwards, each placed by the length of the one before.
void draw_diplomacy_column(int n) {
  int x = chart_x;
  draw_flag(n, x, 99);
  platform::text_select_font(message_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(0, -1);
  print_text(x + 26, 112, std::string("  ") + nation_display_name(n));
  const nation_record& r = nation_table[static_cast<std::size_t>(n)];
  if (r.status == status_conquered) {
    print_at(x + 26, 136, "Conquered");
    // The same step as a column whose lists did not wrap: 26 to the centre and 78 beyond it.
    chart_x += 104;
    return;
  }
  x += 26;
  heading(x, 136, "At War With:", "__________");
  int line = 0;
  int width = 0;
  int top = 148;
  int y = top;
  platform::text_select_font(info_font);
  platform::video_set_colour(1);
  int written = list_related_nations(n, x, y, line, width, 1, top);
  // The next block starts below the longest sub-column of the list.
  int last = written == 0 ? 138 : lowest_line(top, written);

  // With three wars last is 166, so the next heading stands at 186 and its names start at 198.
  // With no wars nothing is written and last is 138, which moves the heading up to 158.
  top = last + 20;
  heading(x, top, "Allied With:", "_________");
  top += 12;
  y = top;
  // Only the line count starts again. x stays where a wrapped list left it, so the later blocks
  // stand under the last sub-column, and width still holds the widest name of the earlier list.
  line = 0;
  platform::text_select_font(info_font);
  platform::video_set_colour(12);
  written = list_related_nations(n, x, y, line, width, 2, top);
  if (written == 0) print_at(x, y, "Nobody");
  last = lowest_line(top, written);

  top = last + 20;
  heading(x, top, "Conquered:", "________");
  top += 12;
  y = top;
  line = 0;
  // The conquered nations stand in the heading's colour.
  platform::text_select_font(info_font);
  if (list_conquered_nations(n, x, y, line, width, top) == 0) print_at(x, y, "Nobody");
  // x includes the shift of every wrapped list, so a major with long lists pushes the next one
  // further right.
  chart_x = x + 78;
}

}  // namespace

// --- Relation lists ---

int list_related_nations(int nation, int& x, int& y, int& line, int& width, int relation,
                         int wrap_y) {
  // Conquered nations are left out whatever their relation says; they appear in their controller's
  // conquered list instead.
  auto passes = [nation, relation](int i) {
    return nation_table[static_cast<std::size_t>(i)].status != status_conquered &&
           relation_nibble(nation, i) == relation;
  };
  return list_nations(passes, x, y, line, width, wrap_y);
}

int list_conquered_nations(int nation, int& x, int& y, int& line, int& width, int wrap_y) {
  auto passes = [nation](int i) {
    const nation_record& r = nation_table[static_cast<std::size_t>(i)];
    return r.status == status_conquered && r.controller == nation;
  };
  return list_nations(passes, x, y, line, width, wrap_y);
}

// --- Tables ---

const char* chart_file_name(int choice) {
  // The name lives in one static buffer that the next call overwrites, so a caller that keeps it
  // must copy it.
  static char name[16];
  // The file numbers skip 4: choice 3 is table3.tab, choice 4 is table5.tab and choice 10 is
  // table11.tab.
  int n = choice <= 3 ? choice : choice + 1;
  if (n == 8 && map_style == 2) return "table8a.tab";
  std::snprintf(name, sizeof name, "table%d.tab", n);
  return name;
}

void show_tables_menu(int, int) {
  static constexpr const char* entries[] = {"Air Combat Modifiers",
                                            "Attrition Table",
                                            "BRP Cost Chart",
                                            "Combat Results Table",
                                            "Counter Legend",
                                            "Interception Table",
                                            "Map Legend",
                                            "Minor Country Forces Table",
                                            "Naval Combat Modifiers",
                                            "Terrain Effects Chart"};
  const char* title = "Tables Menu";
  // The page range is kept outside the loop because the chooser updates it; ten entries fit on one
  // page.
  std::int16_t first = 1;
  std::int16_t last = 10;
  for (;;) {
    int choice = choose_from_list(title, entries, 10, first, last);
    if (choice < 1 || choice > 10) return;
    std::string name = chart_file_name(choice);
    int n = choice <= 3 ? choice : choice + 1;
    save_restore_screen(0);
    // No window takes clicks while the chart is up.
    modal_frame frame = open_modal(true);
    int w = 0;
    int h = 0;
    // The size is read first because centring needs it: a picture of 400 by 300 goes to 120, 90.
    // If the size cannot be read, the picture is not tried.
    if (platform::pcx_size(name.c_str(), w, h) != platform::picture_result::ok ||
        platform::pcx_show(name.c_str(), 320 - w / 2, 240 - h / 2, false) !=
            platform::picture_result::ok) {
      fatal_crit_args3(fatal_page_file, name.c_str(), 0, 0);
    }
    play_sound("chart.raw");
    platform::mouse_set_visible(true);
    // Charts 9 and 11 fill the screen, over the turn indicator's place.
    wait_click_or_key(n != 9 && n != 11);
    platform::mouse_set_visible(false);
    // Takes the chart off the screen before the menu is built again on the next round.
    save_restore_screen(1);
    close_modal(frame);
    title = "View Tables";
  }
}

// --- Charts ---

void show_nation_status() {
  open_page(0, 86, 639, 341);
  platform::video_set_colour(0);
  platform::video_line(3, 188, 635, 188);
  platform::video_line(3, 250, 635, 250);
  for (int x : {108, 213, 318, 423, 528}) platform::video_line(x, 142, x, 337);
  // Keeps long text inside the page frame. The clip must be reset before anything is drawn
  // elsewhere.
  platform::video_set_clip(3, 89, 635, 338);
  draw_status_header();
  for (int n = 1; n <= major_count; ++n) draw_nation_column(n);
  platform::video_reset_clip();
  // One of the thirty possible values picks the rarer sound.
  play_sound(random_below(30) == 25 ? "rawchrt.raw" : "chart.raw");
  close_page_on_input(true);
}

void show_diplomatic_status() {
  open_page(0, 40, 639, 441);
  // The inside is light grey, so that the black and coloured names show on it.
  platform::video_set_colour(7);
  platform::video_fill_rect(3, 43, 635, 438);
  platform::video_set_clip(3, 43, 635, 438);
  for (int n = 1; n <= major_count; ++n) draw_diplomacy_column(n);
  platform::video_reset_clip();
  platform::text_set_alignment(-1, -1);
  close_page_on_input(false);
  // Reset after drawing, not before, so the next opening starts at the left only if nothing else
  // moves chart_x in between.
  chart_x = chart_start_x;
}

// --- Controller rings and developers' pages ---

void toggle_hex_control() {
  // Any value other than 0 counts as on. The map is redrawn at once so that the change shows.
  hex_control_drawing = hex_control_drawing != 0 ? 0 : 1;
  if (ui_hooks.draw_map_window != nullptr) ui_hooks.draw_map_window(1, 5, 14);
}

void show_developer_info() {
  static constexpr const char* seasons[] = {"Spring ", "Summer ", "Fall ", "Winter "};
  static constexpr const char* entries[] = {"Allied Priorities",
                                            "Axis Priorities",
                                            "Allied Immediate Goals",
                                            "Axis Immediate Goals",
                                            "Allied Spending Limits",
                                            "Axis Spending Limits",
                                            "Toggle Drawing of Hex Control",
                                            "Screen Dump"};
  // Turn 0 is Spring 1939 and turn 7 is Winter 1940. The string must live through the loop,
  // because the chooser keeps only a pointer to its text.
  std::string title = std::string("Developers' Info [") + seasons[((turn_number % 4) + 4) % 4] +
                      std::to_string(1939 + turn_number / 4) + "]";
  std::int16_t first = 1;
  std::int16_t last = 8;
  for (;;) {
    int choice = choose_from_list(title.c_str(), entries, 8, first, last);
    // The case numbers are the positions in the entries list, so both must change together. "Done"
    // gives 0 and leaves through the default.
    switch (choice) {
      case 1:
        call(ui_hooks.report_allied_priorities);
        break;
      case 2:
        call(ui_hooks.report_axis_priorities);
        break;
      case 3:
        call(ui_hooks.report_allied_immediate_goals);
        break;
      case 4:
        call(ui_hooks.report_axis_immediate_goals);
        break;
      case 5:
      case 6:
        if (ui_hooks.show_side_spending_limits != nullptr) {
          ui_hooks.show_side_spending_limits(choice == 5 ? 1 : 2);
        }
        break;
      case 7:
        toggle_hex_control();
        break;
      case 8:
        dump_screen();
        break;
      default:
        return;
    }
  }
}

void dump_screen() {
  // The corners are inclusive, hence the last column and row of the page.
  if (!platform::pcx_save("scrdump.pcx", 0, 0, platform::page_width - 1,
                          platform::page_height - 1)) {
    fatal_crit(fatal_screen_dump);
  }
}

}  // namespace game

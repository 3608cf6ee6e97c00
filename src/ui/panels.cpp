// The panels of the game screen: hex information and counter list, hex picture, odds box,
// prompt line, calendar and phase name.
#include "ui/panels.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/memory.h"
#include "data/messages.h"
#include "data/plans.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/text.h"
#include "platform/video.h"
#include "ui/choosers.h"
#include "ui/dialogs.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/map_view.h"
#include "ui/overview.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

// The eight hexes that stand for the US Box, in the order the list takes them.
constexpr std::array<std::array<int, 2>, 8> us_box_hexes = {
    {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}}};

// True for the US Box as well, because its column 254 differs from 255. Code that indexes hex_map
// needs selection_on_map too.
bool hex_selected() { return selected_col != no_selection; }

// Tests the column alone; callers check selected_row themselves before they index hex_map.
bool selection_on_map() { return selected_col >= 0 && selected_col < map_cols; }

// Falls back to the nation's number as text when the hook gives no name.
std::string nation_display_name(int nation) {
  const char* name = file_hooks.nation_name(nation);
  if (name != nullptr) return name;
  return std::to_string(nation);
}

void print_at(int x, int y, const std::string& text) {
  platform::text_print(x, y, text.c_str());
}

// The phase and step the panel shows: an actions-menu operation (phase 12) shows the phase
// under it.
void shown_phase_step(int& ph, int& st) {
  ph = phase;
  st = step;
  if (phase == 12) {
    ph = saved_phase;
    st = saved_step;
  }
}

// A hook that is not set is skipped, so its part of the panel stays as the caller left it.
void call(void (*routine)()) {
  if (routine != nullptr) routine();
}

void draw_counter_group(int i, int j, const std::uint8_t* picture, int count) {
  if (i < palette_selection - 1 || i > palette_selection + 4) return;
  const int x = 32 * (i - palette_selection + 1) + 217;
  const int y = 45 * j + 397;
  draw_counter_picture(picture, x, y);
  if (count >= 2) {
    platform::text_select_font(info_font);
    platform::text_set_alignment(0, 1);
    platform::video_set_colour(0);
    print_at(x + 15, y + 2, std::to_string(count));
  }
}

}  // namespace

// --- Hex panel ---

void draw_hex_panel(int window_id, int, int) {
  // The panel is cleared first, then filled according to the shown phase and step. A pair with no
  // case below leaves it blank.
  if (window_id != hex_panel_window) return;
  platform::video_set_colour(7);
  platform::video_fill_rect(127, 368, 420, 462);
  platform::video_set_colour(15);
  platform::video_line(127, 367, 420, 367);
  platform::video_set_colour(8);
  platform::video_line(127, 463, 420, 463);
  int ph = 0, st = 0;
  shown_phase_step(ph, st);
  switch (ph) {
    case 1:
      call(ui_hooks.draw_build_panel);
      show_hex_info();
      break;
    case 4:
      if (st == 1) {
        call(ui_hooks.show_dow_panels);
        draw_window(magnifier_window);
      } else if (st == 2) {
        call(ui_hooks.draw_build_panel);
        show_hex_info();
      } else if (st == 3) {
        draw_window(magnifier_window);
        draw_choice_grid_one(hex_panel_window, 125, 366);
      } else if (st == 4) {
        show_hex_info_and_counters();
      }
      break;
    case 6:
      if (st == 2 || st == 3) {
        call(ui_hooks.draw_interception_forces);
      } else if (st == 1 || (st >= 4 && st <= 8)) {
        show_hex_info_and_counters();
      }
      break;
    case 7:
      if (st == 1 || st == 2 || st == 4 || st == 5 || (st >= 9 && st <= 14) ||
          (st >= 17 && st <= 21)) {
        call(ui_hooks.draw_interception_forces);
      }
      break;
    case 8:
      if (st == 1) {
        call(ui_hooks.draw_build_panel);
        show_hex_info();
        // ph is the shown phase here, so phase == 12 means an actions-menu operation lies over
        // phase 8, step 1.
        if (phase == 12) draw_scroll_bar(hex_panel_window);
      } else if (st == 2) {
        draw_window(magnifier_window);
        call(ui_hooks.draw_grant_list);
      }
      break;
    case 9:
    case 11:
    case 99:
      show_hex_info_and_counters();
      break;
    case 10:
      if (st == 1) {
        call(ui_hooks.draw_sw_purchase_panel);
        show_hex_info();
      }
      break;
    default:
      break;
  }
}

// Clicks go by the live phase and step, not the shown ones that draw_hex_panel uses, so during
// phase 12 none of these handlers is called.
void click_hex_panel(int window_id, int x, int y, int mouse_button) {
  if (phase == 1 || (phase == 4 && step == 2) || (phase == 8 && step == 1)) {
    if (ui_hooks.click_build_panel != nullptr) {
      ui_hooks.click_build_panel(window_id, x, y, mouse_button);
    }
  } else if (phase == 4 && step == 1) {
    if (ui_hooks.click_dow_panel != nullptr) {
      ui_hooks.click_dow_panel(window_id, x, y, mouse_button);
    }
  } else if (phase == 8 && step == 2) {
    if (ui_hooks.click_brp_grant != nullptr) ui_hooks.click_brp_grant(x, y);
  }
}

// With nothing selected the divider and both windows are still drawn, while the text comes to zero
// lines.
void show_hex_info() {
  platform::video_set_colour(0);
  platform::video_line(215, 366, 215, 464);
  draw_window(magnifier_window);
  draw_window(odds_window);
  build_hex_info_text();
}

void show_hex_info_and_counters() {
  platform::video_set_colour(0);
  platform::video_line(215, 366, 215, 464);
  draw_window(magnifier_window);
  draw_window(odds_window);
  // Without a selection the counter list is not drawn either.
  if (!hex_selected()) return;
  build_hex_info_text();
  draw_counter_list();
}

std::string get_hex_letters(int col, int row) {
  if (!is_map_position(col, row)) return {};
  const int letter = hex_map[col][row].label_letter;
  // Letters 1 to 26 give A to Z (1 + 64 = 65, "A"). From 27 on the letter is doubled: 27 + 38 = 65
  // gives "AA", 28 gives "BB".
  if (letter < 27) return std::string(1, static_cast<char>(letter + 64));
  return std::string(2, static_cast<char>(letter + 38));
}

std::string get_hex_number(int col, int row) {
  if (!is_map_position(col, row)) return {};
  return std::to_string(hex_map[col][row].label_number);
}

// Names are joined without a separator, so bits 5 give "WestMed" and 0 gives an empty string.
std::string front_names(int bits) {
  std::string out;
  if (bits & 1) out += "West";
  if (bits & 2) out += "East";
  if (bits & 4) out += "Med";
  return out;
}

int hex_info_lines(std::string lines[8]) {
  if (!hex_selected()) return 0;
  // The US Box must be handled before the map check, which would refuse its column 254 and return
  // no lines.
  if (selected_col == us_box_selection) {
    lines[0] = "US Box";
    return 1;
  }
  if (!selection_on_map() || selected_row < 0 || selected_row >= map_rows) return 0;
  const int col = selected_col, row = selected_row;
  const hex_record& hex = hex_map[col][row];
  // At most seven lines come before the developer's line, so the eight entries of the array are
  // enough. A new line here needs a larger array in the callers as well.
  int n = 0;
  lines[n++] = "Hex: " + get_hex_letters(col, row) + get_hex_number(col, row);
  if (ocean_sides(hex) != 0 || ocean_sides2(hex) != 0) {
    lines[n++] = "Water Front: " + front_names(water_fronts(hex));
  }
  if (land_sides(hex) != 0) lines[n++] = "Land Front: " + front_names(land_fronts(hex));
  if (hex_owner(hex) != 0) lines[n++] = "Owner: " + nation_display_name(hex_owner(hex));
  if (hex_controller(hex) != 0) {
    lines[n++] = "Controller: " + nation_display_name(hex_controller(hex));
  }
  static constexpr std::array<const char*, 10> landforms = {
      "Impassable", "Clear",       "Mountain", "Island", "Beach",
      "Swamp",      "Fortress",    "Island Fort", "Quattera", "Ocean"};
  const int form = hex_landform(hex);
  // A landform number past the end of the table prints an empty name instead of reading beyond it.
  lines[n++] = std::string("Landform: ") +
               (form < static_cast<int>(landforms.size()) ? landforms[static_cast<std::size_t>(form)]
                                                          : "");
  // Bits 22 to 27 of the terrain word decide whether there is a place line at all. A port takes
  // precedence over a city, so a hex with both reads "Port" or "Dual Port". A capital with a plain
  // port reads "Capital/Port".
  if ((hex.terrain >> 22) & 0x3F) {
    std::string place;
    if (hex.terrain & terrain_capital) place += "Capital/";
    if (hex.terrain & terrain_objective) place += "Objective/";
    if (hex.terrain & terrain_port) {
      place += (hex.terrain & terrain_dual_port) ? "Dual Port" : "Port";
    } else if (hex.terrain & terrain_city) {
      place += (hex.terrain & terrain_dual_city) ? "Dual City" : "City";
    }
    lines[n++] = place;
  }
  // In developer mode, the computer's order for the top counter.
  if (debug_mode != 0 && hex.units != nullptr && hex.units->plan != nullptr && n < 8) {
    lines[n++] = plan_line(*hex.units->plan);
  }
  return n;
}

std::string plan_line(const unit_plan& plan) {
  // The longest text, "P:Inter" with two ten-digit negative numbers, takes 33 bytes with its
  // terminator, so nothing is cut. The return copies the buffer into a string.
  char text[40];
  const int col = plan.waypoints[0].col;
  const int row = plan.waypoints[0].row;
  switch (plan.kind) {
    case plan_exploitation: std::snprintf(text, sizeof text, "P:Exp(%d,%d)", col, row); break;
    case plan_redeployment: std::snprintf(text, sizeof text, "P:SR"); break;
    case plan_air_interception: std::snprintf(text, sizeof text, "P:Inter(%d,%d)", col, row); break;
    // Any kind without a case of its own is shown as "Grd".
    default: std::snprintf(text, sizeof text, "P:Grd(%d,%d)", col, row); break;
  }
  return text;
}

// Lines are 8 pixels apart, from y = 368 to 424 for the eighth. Colour and alignment are set here
// but the font is not, so the text takes whichever font is current; draw_odds_window selects
// info_font when there is a selection.
void build_hex_info_text() {
  std::string lines[8];
  const int n = hex_info_lines(lines);
  platform::video_set_colour(0);
  platform::text_set_alignment(-1, 1);
  for (int i = 0; i < n; ++i) print_at(130, 368 + 8 * i, lines[i]);
}

// --- Counter list ---

bool panel_shows_counters(int ph, int st) {
  // Phase 4 counts for steps 1 to 3, phases 1 and 8 for every step. Phases 6 and 7 depend on the
  // hook, and a hook that is not set means false.
  if (ph == 4 && st >= 1 && st <= 3) return true;
  if (ph == 6 || ph == 7) {
    return ui_hooks.interception_group_forming != nullptr && ui_hooks.interception_group_forming();
  }
  return ph == 1 || ph == 8;
}

// palette_selection is the first visible column counted from 1, so 1 stands for column 0.
void forget_counter_panel() {
  remove_scroll_bar(hex_panel_window);
  palette_selection = 1;
}

void build_counter_list(int col, int row) {
  // The old list is emptied before any of the early returns, so a caller that gets no new list is
  // left with an empty one, not with the previous hex's counters.
  for (auto& g : counter_groups) g = counter_group_entry{};
  counter_group_pictures.fill(nullptr);
  counter_group_kinds.fill(0);
  counter_list_count = 0;
  // These steps keep the panel for their own lists (the build palette and its scroll bar).
  if (panel_shows_counters(phase, step)) return;
  // The bar of an earlier long list never outlives it.
  remove_scroll_bar(hex_panel_window);
  if (col == no_selection) return;
  palette_selection = 1;
  bool warned = false;
  // Adds the stack of one hex to the groups. Groups carry over from call to call, so equal
  // counters in different US Box hexes are counted together.
  auto add_hex = [&](int c, int r) {
    if (!is_map_position(c, r)) return;
    for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
      int found = -1;
      // Groups are told apart by kind as well as nationality and type: a bridgehead and a
      // ground counter can share both numbers.
      for (int g = 0; g < counter_list_count; ++g) {
        const auto& e = counter_groups[static_cast<std::size_t>(g)];
        if (e.nationality == u->nationality && e.type == u->type &&
            counter_group_kinds[static_cast<std::size_t>(g)] == u->kind) {
          found = g;
          break;
        }
      }
      if (found >= 0) {
        ++counter_groups[static_cast<std::size_t>(found)].count;
        continue;
      }
      // Tested after the search, so a full list still counts further units of the groups it has.
      // Units of new groups are left out, and the message appears once per rebuild however many
      // there are.
      if (counter_list_count >= counter_group_entries - 1) {
        if (!warned) show_message("More than 35 counter types");
        warned = true;
        continue;
      }
      const auto g = static_cast<std::size_t>(counter_list_count++);
      counter_groups[g] = {u->nationality, u->type, 1};
      counter_group_kinds[g] = u->kind;
      // The picture pointer is borrowed from the type record, and is null for a unit without one.
      counter_group_pictures[g] = u->type_rec != nullptr ? u->type_rec->picture : nullptr;
    }
  };
  if (col == us_box_selection) {
    for (const auto& h : us_box_hexes) add_hex(h[0], h[1]);
  } else {
    add_hex(col, row);
  }
  // Twelve groups fill the six columns of two lines. Beyond that, (count + 1) / 2 - 5 is the last
  // first column that still shows the end of the list: 13 groups make 7 columns, and 7 - 5 = 2
  // shows columns 1 to 6. The bar works on palette_selection itself, which draw_counter_group
  // reads.
  if (counter_list_count > 12) {
    add_scroll_bar(hex_panel_window, 90, 86, 295, 96, 0, 7, 15, &palette_selection,
                   (counter_list_count + 1) / 2 - 5, 4, 3, draw_counter_list);
  }
}

void draw_counter_list() {
  platform::video_set_colour(7);
  platform::video_fill_rect(217, 368, 420, 451);
  for (int g = 0; g < counter_list_count; ++g) {
    const auto i = static_cast<std::size_t>(g);
    const int column = counter_list_count <= 12 ? g % 6 : g / 2;
    const int line = counter_list_count <= 12 ? g / 6 : g % 2;
    draw_counter_group(column, line, counter_group_pictures[i], counter_groups[i].count);
  }
}

// --- Odds box ---

void draw_odds_window(int window_id, int, int) {
  if (window_id != odds_window) return;
  platform::video_set_colour(7);
  platform::video_fill_rect(69, 434, 123, 462);
  if (!hex_selected()) return;
  platform::video_set_colour(0);
  platform::text_set_alignment(-1, 1);
  platform::text_select_font(info_font);
  // Odds appear in steps 10 and 18 of the live phase 7. Otherwise, or when the hook returns false,
  // the box stays cleared.
  if (phase != 7 || (step != 10 && step != 18) || ui_hooks.combat_odds == nullptr) return;
  int attack = 0, defence = 0, column = 0;
  if (!ui_hooks.combat_odds(attack, defence, column)) return;
  static constexpr std::array<const char*, 9> columns = {"1-4", "1-3", "1-2", "1-1", "2-1",
                                                         "3-1", "4-1", "5-1", "None"};
  print_at(70, 435, "Odds: " + std::to_string(attack) + "-" + std::to_string(defence));
  // A column outside the table reads "None", the same as its last entry.
  const char* name = column >= 0 && column < 9 ? columns[static_cast<std::size_t>(column)] : "None";
  print_at(70, 443, std::string("Column: ") + name);
}

// --- Hex picture ---

void draw_magnifier(int window_id, int, int) {
  if (window_id != magnifier_window) return;
  platform::video_set_colour(7);
  platform::video_fill_rect(69, 368, 123, 430);
  if (!hex_selected()) return;
  if (selected_col == us_box_selection) {
    // map_style chooses between the two pictures.
    const std::vector<std::uint8_t> bytes =
        open_file_or_die(map_style == 1 ? "washdc1.img" : "washdc2.img");
    platform::video_set_colour(0);
    platform::video_fill_rect(69, 368, 124, 430);
    // The picture needs 28 x 63 = 1764 bytes; a shorter file leaves the black panel instead of
    // reading past the buffer.
    if (bytes.size() >= 1764) platform::video_draw_image4(69, 430, bytes.data(), 28, 63);
    return;
  }
  if (!selection_on_map() || selected_row < 0 || selected_row >= map_rows) return;
  const int col = selected_col, row = selected_row;
  int x = 0, y = 0;
  hex_to_pixel(col, row, x, y);
  // u is the 8-pixel column that holds pixel x - 1, and c below is that pixel's offset inside it.
  // For x = 21, u = 2 and c = 4. At x = 0 there is no pixel to the left, so the block is placed 8
  // pixels further right and c is 7, the last column of the black strip.
  const int u = (x - 1) / 8;
  std::array<std::uint8_t, 3008> block{};
  // The panel has already been cleared, so a failed read leaves it plain.
  if (read_map_block(block.data(), u, row, 8, 2) != 0) return;
  const int page_x = x == 0 ? 8 : 0;
  const int c = x == 0 ? 7 : (x - 1) - 8 * u;
  // The hex is put together on page 1, and the finished cut is copied to the screen from memory.
  platform::video_set_page(1);
  platform::video_reset_clip();
  if (x == 0) {
    platform::video_set_colour(0);
    platform::video_fill_rect(0, 0, 7, 62);
  }
  blit_planar(block.data(), 62, 93, page_x, 8, 63, 1);
  if (hex_outline != nullptr) {
    platform::video_set_colour(7);
    platform::video_draw_mono(c, 62, hex_outline, 7, 63);
  }
  platform::video_set_colour(7);
  platform::video_fill_rect(c + 55, 0, c + 60, 62);
  platform::video_set_colour(0);
  platform::video_line(61, 15, 61, 46);
  // The cut starts at c, which removes the offset within the 8-pixel column. It must be taken
  // before the page changes back.
  std::array<std::uint8_t, 1764> cut{};
  platform::video_get_image4(c, 62, cut.data(), 28, 63);
  // Page 0 has to be selected again before the panel is drawn, or this and later drawing would go
  // to page 1.
  platform::video_set_page(0);
  platform::video_set_colour(0);
  platform::video_fill_rect(69, 368, 123, 430);
  platform::video_draw_image4(69, 430, cut.data(), 28, 63);
  // The symbols go on last, since the picture would cover them.
  draw_fixed_hex_symbols(col, row, 90, 418, 1);
}

// --- Prompt line, phase name, calendar ---

void draw_prompt_line(int window_id, int, int) {
  if (window_id != prompt_window) return;
  platform::video_set_colour(11);
  platform::video_fill_rect(15, 0, 639, 13);
  platform::video_fill_rect(69, 466, 493, 476);
  // The font is loaded at the first draw and its handle kept; a font that cannot be loaded is
  // fatal.
  if (prompt_font == 0) {
    prompt_font = platform::text_load_font("clasic12.fgf");
    if (prompt_font == 0) fatal_crit_args3(fatal_file_missing_named, "clasic12.fgf", 0, 0);
  }
  platform::text_select_font(prompt_font);
  platform::text_set_alignment(-1, 1);
  platform::video_set_colour(0);
  platform::text_print(20, 1, prompt_text.data());
}

void draw_phase_name(int window_id, int, int) {
  if (window_id != phase_window) return;
  platform::video_set_colour(11);
  platform::video_fill_rect(499, 466, 636, 476);
  // Without a title the strip stays cleared. The text is centred on (567, 471), the middle of the
  // filled strip.
  if (phase_title == nullptr) return;
  platform::text_select_font(info_font);
  platform::text_set_alignment(0, 0);
  platform::video_set_colour(0);
  platform::text_print(567, 471, phase_title);
}

void draw_calendar(int window_id, int, int) {
  // calendar_turn holds the turn last drawn, so repeated draws in one turn do no file reading.
  // Code that paints over the calendar must change calendar_turn to get it drawn again.
  if (window_id != calendar_window || calendar_turn == turn_number) return;
  char name[32];
  // The remainder picks the season and the quotient the year: turn 6 gives "cal3.img" (6 % 4 + 1)
  // and "date2.imm" (6 / 4 + 1).
  std::snprintf(name, sizeof name, "cal%d.img", turn_number % 4 + 1);
  const std::vector<std::uint8_t> season = open_file_or_die(name);
  platform::video_set_colour(0);
  platform::video_fill_rect(424, 368, 493, 414);
  // 35 x 47 = 1645 bytes here and 4 x 15 = 60 for the year below; a file that is too short is not
  // drawn.
  if (season.size() >= 1645) platform::video_draw_image4(424, 414, season.data(), 35, 47);
  std::snprintf(name, sizeof name, "date%d.imm", turn_number / 4 + 1);
  const std::vector<std::uint8_t> year = open_file_or_die(name);
  if (year.size() >= 60) {
    platform::video_set_colour(0);
    platform::video_draw_mono(454, 406, year.data(), 4, 15);
  }
  draw_player_turn_number();
  calendar_turn = turn_number;
}

}  // namespace game

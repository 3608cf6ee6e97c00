// Front options, the set-up of activated nations, minor sub-turns and voluntary destruction.
#include "play/front_options.h"

#include <cstdio>

#include "data/brp_books.h"
#include "data/hooks.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/input.h"
#include "platform/text.h"
#include "play/diplomacy.h"
#include "play/hooks.h"
#include "play/murmansk.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/supply.h"
#include "play/turn_end.h"
#include "play/ui_calls.h"
#include "ui/choosers.h"
#include "ui/event_loop.h"
#include "ui/hooks.h"
#include "ui/screen_services.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace game {

namespace {

// Runs the opening steps of a player turn as a chain of screens over shared work records.
// set_up_forces queues nations for set-up, select_front_options builds a three by three grid, and
// next_front_option_nation checks and charges one nation at a time until start_minor_subturns
// queues the minors or passes on to voluntary destruction. The grid points straight at a nation's
// front_options in the nation table, so the display, the checks and the charges read the same
// values. Counters destroyed in the last step can wait on destroyed_units, which
// return_destroyed_units must empty before clear_destruction_records frees what is left.
constexpr const char* setup_prompt = "Set up the forces of this nation";
constexpr int grid_cells = 9;  // three fronts by three options

nation_record& nation_at(int n) { return nation_table[static_cast<std::size_t>(n)]; }

bool conquered(int n) { return nation_at(n).status == status_conquered; }

bool computer_plays(int side) { return (computer_sides & side) != 0; }

// A full list drops the entry without a message, so the count never passes build_list_size.
void append_setup(int nation, int order) {
  if (build_work.count >= build_list_size) return;
  build_work.list[static_cast<std::size_t>(build_work.count++)] = {static_cast<std::int16_t>(nation),
                                                                   static_cast<std::int16_t>(order)};
}

// Per nation: 1 when a unit on the map has it as its controlling nation.
std::array<bool, nation_count> nations_with_units_on_map() {
  // One pass over every stack answers for all nations, so callers that test many minors fetch this
  // array once and share it. Only counters on hexes count; those in force pools do not.
  std::array<bool, nation_count> found{};
  for (auto& column : hex_map) {
    for (const hex_record& hex : column) {
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->nation < nation_count) found[u->nation] = true;
      }
    }
  }
  return found;
}

// Majors and nations without a counter on the map are turned away first. A setup_order of 5 plays
// for side 1 and 7 for side 2; nation 15 also plays for side 1, whatever its setup_order, while 5
// and 4 are not at war.
bool minor_plays_for(int nation, int side, const std::array<bool, nation_count>& on_map) {
  if (nation <= major_count || nation >= nation_count || !on_map[static_cast<std::size_t>(nation)]) return false;
  const int alignment = nation_at(nation).setup_order;
  if (side == 1) return alignment == 5 || (nation == 15 && !mutually_at_war(5, 4));
  return alignment == 7;
}

// The nation that pays a nation's Offensives: a major itself, a minor its controller (0 none).
int payer_of(int nation) { return nation <= major_count ? nation : nation_at(nation).controller; }

// The Offensives that cost BRPs: Germany's Eastern front is free on turn 2.
int paid_offensives(int nation) {
  // Counts fronts, not BRPs. On turn 2, Germany with an Offensive in the East and another in the
  // West gets 1, so it pays 15 rather than 30.
  const auto& options = nation_at(nation).front_options;
  int k = 0;
  for (int f = 0; f < 3; ++f) {
    if (options[static_cast<std::size_t>(f)] != option_offensive) continue;
    if (nation == 5 && f == front_row_east && turn_number == 2) continue;
    ++k;
  }
  return k;
}

// A sign of 1 charges and -1 refunds, moving the payer's BRPs and its spent figure together. The
// amount is worked out afresh from the present options, so a refund matches its charge only if the
// options have not changed in between.
void charge_offensives(int nation, int sign) {
  const int payer = payer_of(nation);
  if (payer < 1 || payer >= nation_count) return;
  const int k = paid_offensives(nation);
  nation_record& p = nation_at(payer);
  add_brps(payer, -sign * front_cost * k, brp_cause::offensive);
  p.spent += sign * front_cost * k;
}

// An index outside the list, including the negative one left for a moment by undo_front_option,
// gives nation 0.
int current_front_nation() {
  const int i = front_option_work.index;
  if (i < 0 || i >= front_option_work.count) return 0;
  return front_option_work.nations[static_cast<std::size_t>(i)];
}

// The grid's title and selection follow the current nation.
void show_front_nation(int nation, const char* format) {
  // Only a major's title uses the format, which must take a name and then a number; a minor's
  // title is its bare name. The buttons are synchronised last because they read
  // panel_grid_selection, which has to point at this nation first.
  show_turn_indicator(nation);
  auto& title = front_option_work.title;
  if (nation <= major_count) {
    std::snprintf(title.data(), title.size(), format, nation_name(nation), spendable_brps(nation));
  } else {
    std::snprintf(title.data(), title.size(), "%s", nation_name(nation));
  }
  panel_grid_title = title.data();
  panel_grid_selection = nation_at(nation).front_options.data();
  sync_front_option_buttons();
}

// Returns 0 so that a check can show its error and fail in a single return statement.
int refuse(int show, int error) {
  if (show != 0) show_error(error);
  return 0;
}

// The width is measured in message_font, and the font selected before is put back so that later
// drawing is not affected.
int label_width(const char* text) {
  const int before = platform::text_selected_font();
  platform::text_select_font(message_font);
  const int width = platform::text_width(text);
  platform::text_select_font(before);
  return width;
}

// Takes down what select_front_options put up. The button ids 1 to 9 are the ones made from row *
// 3 + column + 1, and with panel_grid_selection null a later sync_front_option_buttons does
// nothing.
void leave_front_options() {
  show_turn_indicator(199);
  for (int id = 1; id <= grid_cells; ++id) remove_button(hex_panel_window, id);
  panel_grid_selection = nullptr;
  set_work_buffer(0);
  set_phase(phase_after_fronts, 1);
}

// The counter must already be unlinked from its old stack, because its next pointer is overwritten
// here.
void file_unit(unit_node* u, unit_node*& pool) {
  u->next = pool;
  pool = u;
}

}  // namespace

// --- Set-up of the nations activated this turn ---

int nation_has_pool_units(int nation) {
  if (nation < 0 || nation >= nation_count) return 0;
  for (const unit_node* slot : nation_at(nation).slots) {
    if (slot != nullptr) return 1;
  }
  return 0;
}

int may_activate_axis_minor(int nation) {
  return !mutually_at_war(5, 4) && mutually_at_war(nation, 4) ? 0 : 1;
}

// Works greedily from the largest size down. With 14 factors left and all sizes in the pool it
// places a 9, skips 8 and 6, then places a 4 and a 1. A size the pool lacks is passed over, and
// factors that no fleet can match are dropped when naval_left is cleared.
void place_vichy_fleets() {
  nation_record& vichy = nation_at(40);
  int left = vichy.naval_left;
  for (int size : {9, 8, 6, 4, 2, 1}) {
    while (left >= size) {
      unit_node** slot = nullptr;
      for (unit_node*& head : vichy.slots) {
        // Only the head of each slot is examined, so a slot is taken to hold counters of one type.
        if (head != nullptr && head->kind == kind_naval && head->type_rec != nullptr &&
            head->type_rec->factors == size) {
          slot = &head;
          break;
        }
      }
      if (slot == nullptr) break;
      unit_node* fleet = *slot;
      *slot = fleet->next;
      fleet->next = hex_map[vichy_fleet_col][vichy_fleet_row].units;
      hex_map[vichy_fleet_col][vichy_fleet_row].units = fleet;
      left -= size;
    }
    if (left == 0) break;
  }
  data_hooks.redraw_hex(vichy_fleet_col, vichy_fleet_row);
  vichy.naval_left = 0;
}

// Nations waiting with setup_order 6 or 8 are moved to 5 or 7, the values minor_plays_for tests,
// so each is queued only once. A nation with an empty pool still changes its value but gets no
// place in the list.
void set_up_forces() {
  begin_work_record(fatal_no_activation_list);
  // A Vichy France just made; after a declaration of war on it, an activated minor like any.
  if (nation_at(40).setup_order == 6 && vichy_state != 999) {
    // The fleets go straight onto the map, and only then is the rest of the pool queued. Clearing
    // setup_order keeps the loop below from queuing nation 40 a second time.
    place_vichy_fleets();
    append_setup(40, 2);
    nation_at(40).setup_order = 0;
  }
  for (int n = 1; n < nation_count; ++n) {
    nation_record& record = nation_at(n);
    if (record.setup_order == 6) {
      if (nation_has_pool_units(n) != 0) append_setup(n, 1);
      record.setup_order = 5;
    } else if (record.setup_order == 8) {
      if (nation_has_pool_units(n) != 0) append_setup(n, 2);
      record.setup_order = 7;
    }
  }
  // From turn 9, on side 2's turn, these four minors join Germany if they are still unaligned.
  // They are tried in the order written, which is also their order in the set-up list.
  if (turn_number >= 9 && phasing_side == 2) {
    for (int n : {8, 10, 16, 12}) {
      if (nation_at(n).setup_order != 0 || may_activate_axis_minor(n) == 0) continue;
      activate_minor_ally(n, 5);
      append_setup(n, 2);
    }
  }
  if (build_work.count > 0) {
    take_palette_entry(0);
    if (build_work.nation >= 1 && build_work.nation < nation_count) {
      show_nation_capital(build_work.nation);
      show_turn_indicator(build_work.nation);
    }
  }
  show_prompt_line(setup_prompt);
  if (build_work.count == 0) finish_nation_setup();
  // An empty list has already moved on through finish_nation_setup. At step 3 the window is left
  // alone, since select_front_options draws it itself.
  if (step != 3) play_ui.draw_window(hex_panel_window);
}

// --- Front options ---

void default_front_options() {
  const int first = phasing_side == 2 ? 5 : 1;
  const int last = phasing_side == 2 ? 6 : 4;
  // Only the phasing side's majors are reset; minors keep the options they had.
  for (int n = first; n <= last; ++n) nation_at(n).front_options = {option_pass, option_pass, option_pass};
  if (phasing_side == 2 && scenario == 1 && turn_number == 2) {
    nation_at(5).front_options[front_row_east] = option_offensive;
  }
}

int minor_acts_for_side(int nation, int side) {
  return minor_plays_for(nation, side, nations_with_units_on_map()) ? 1 : 0;
}

// Builds the list of nations and then the grid that all of them share. Side 2 lists 5 and 6, side
// 1 lists 3, 1, 2 and 4, and the minors follow in number order.
void select_front_options() {
  if (!set_work_buffer(3)) fatal_crit(fatal_no_front_record);
  front_option_work = front_option_work_record{};
  front_option_work.labels = {"Offensive", "Pass", "Attrition", "Front", "Eastern", "Western", "Mediterranean"};
  auto add = [](int nation) {
    front_option_work.nations[static_cast<std::size_t>(front_option_work.count++)] = nation;
  };
  if (phasing_side == 2) {
    // Germany stands in entry 0; with Germany conquered that entry stays empty.
    add(conquered(5) ? 0 : 5);
    if (conquered(5)) front_option_work.index = 1;
    if (!conquered(6)) add(6);
  } else {
    if (nation_at(3).setup_order == 1) add(3);
    for (int n : {1, 2, 4}) {
      if (!conquered(n)) add(n);
    }
  }
  const std::array<bool, nation_count> on_map = nations_with_units_on_map();
  for (int n = major_count + 1; n < nation_count; ++n) {
    if (minor_plays_for(n, phasing_side, on_map)) add(n);
  }
  // With Germany and Italy conquered and no minors, the list holds just the empty entry while the
  // index is 1. Setting the count to 0 makes next_front_option_nation leave the step at once.
  if (front_option_work.index >= front_option_work.count) front_option_work.count = 0;
  const int nation = current_front_nation();
  if (front_option_work.count > 0) {
    show_turn_indicator(nation);
    std::snprintf(front_option_work.title.data(), front_option_work.title.size(), "%s - BRPS left: %d",
                  nation_name(nation), spendable_brps(nation));
  }
  int width = 20;
  for (int c = 0; c < 3; ++c) {
    const int w = label_width(front_option_work.labels[static_cast<std::size_t>(c)]);
    if (w > width) width = w;
  }
  grid_window = hex_panel_window;
  grid_col_width = width;
  panel_grid_rows = 3;
  panel_grid_cols = 3;
  // Labels 0 to 2 head the columns. The row labels start at entry 3 with the heading \"Front\",
  // followed by the three front names in front_options order.
  panel_grid_col_labels = &front_option_work.labels[0];
  panel_grid_row_labels = &front_option_work.labels[3];
  panel_grid_title = front_option_work.title.data();
  panel_grid_selection = nation_at(nation).front_options.data();
  // The grid already points at the options, so resetting them here, before the buttons are
  // synchronised, is enough for the defaults to show.
  default_front_options();
  load_check_mark();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // With a width of 60, column 1 starts at 66 + 30 - 2 = 94, which centres the cell under its
      // label; row 2 starts at 40 + 34 = 74.
      const int x = (width + 6) * column + width / 2 - 2;
      const int y = 20 * row + 34;
      add_toggle_button(hex_panel_window, row * 3 + column + 1, x, y, x + 20, y + 20, 7, 0, pick_grid_choice);
    }
  }
  show_prompt_line("Select Front options for this nation");
  sync_front_option_buttons();
  play_ui.draw_window(hex_panel_window);
}

void sync_front_option_buttons() {
  const std::uint8_t* options = panel_grid_selection;
  if (options == nullptr) return;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      button_record* b = find_button(hex_panel_window, row * 3 + column + 1);
      // The stored option is the column plus one, so the order of the column labels has to follow
      // the option values. Pressing one cell per row depends on each front holding a single value.
      if (b != nullptr) b->pressed = options[row] == column + 1 ? 1 : 0;
    }
  }
}

// Compares a major with the other majors of its own block, 1 to 4 or 5 to 6, and only with those
// allied to it. Pass never clashes, so one ally on Attrition and another on Pass is allowed, while
// Attrition against Offensive on the same front is not.
int front_options_conflict(int nation) {
  if (nation < 1 || nation > major_count) return 0;
  const int first = nation <= 4 ? 1 : 5;
  const int last = nation <= 4 ? 4 : 6;
  const auto& mine = nation_at(nation).front_options;
  for (int f = 0; f < 3; ++f) {
    const int choice = mine[static_cast<std::size_t>(f)];
    if (choice == option_pass) continue;
    for (int m = first; m <= last; ++m) {
      if (m == nation) continue;
      if ((nation_at(nation).relations[static_cast<std::size_t>(m)] & relation_mask) != relation_allied) continue;
      const int theirs = nation_at(m).front_options[static_cast<std::size_t>(f)];
      if ((theirs == option_offensive || theirs == option_attrition) && theirs != choice) return 1;
    }
  }
  return 0;
}

int validate_front_options(int nation, int show) {
  if (nation < 0 || nation >= nation_count) return 0;
  const auto& options = nation_at(nation).front_options;
  const auto active = [](int o) { return o == option_offensive || o == option_attrition; };
  // With its capital lost, nation 1 may only pass in the East and the Mediterranean, and in the
  // West it may pass or take an Offensive.
  if (nation == 1 && nation_at(1).status == status_capital_lost) {
    if (active(options[front_row_east]) || active(options[front_row_med])) return refuse(show, 146);
    if (options[front_row_west] == option_attrition) return refuse(show, 147);
  }
  if (front_options_conflict(nation) != 0) return refuse(show, 148);
  const nation_record& germany = nation_at(5);
  // The winter rule bites on turns 3, 7, 11 and so on, where the remainder by 4 is 3, and only
  // while the U.S.S.R. is unconquered.
  if (russian_winter == 1 && nation == 5 && turn_number % 4 == 3 && !conquered(4)) {
    if (germany.front_options[front_row_east] == option_offensive) return refuse(show, 149);
  } else {
    if (turn_number == 2 && germany.front_options[front_row_east] != option_offensive && germany.brp_total > 15) {
      return refuse(show, 150);
    }
    // Outside turn 2, Germany may not pass in the East while it has more than 15 BRPs and nation
    // 15 has units on the map. The map scan stands last so that it runs only when the cheaper
    // tests hold.
    if (germany.front_options[front_row_east] == option_pass && germany.brp_total > 15 && turn_number != 2 &&
        nation == 5 && nations_with_units_on_map()[15]) {
      return refuse(show, 151);
    }
  }
  // A minor with normal status is accepted before any BRP test.
  if (nation > major_count && nation_at(nation).status == status_normal) return 1;
  const int payer = payer_of(nation);
  if (payer < 1 || payer >= nation_count) return 1;
  const int cost = front_cost * paid_offensives(nation);
  const nation_record& p = nation_at(payer);
  // The test for a positive cost lets a payer with a negative total still choose no paid
  // Offensive.
  if (cost > p.brp_total && cost > 0) return refuse(show, 152);
  // A limit of 0 or less counts as no limit. With 30 spent, a limit of 50 and two Offensives, 30 +
  // 30 is over 50 and the choice is refused.
  if (p.spent + cost > p.spending_limit && p.spending_limit > 0) return refuse(show, 153);
  return 1;
}

// Each call finishes the nation at the grid and shows the next one, or closes the grid and starts
// the minors when the list is used up.
void next_front_option_nation() {
  if (computer_plays(phasing_side)) wait_seconds(1);
  ai_step_pending = 1;
  if (front_option_work.count == 0) {
    leave_front_options();
    start_minor_subturns();
    return;
  }
  if (front_option_work.index >= 0) {
    const int nation = current_front_nation();
    show_turn_indicator(nation);
    // A refusal keeps the nation at the grid: nothing is charged and nothing moves on.
    if (validate_front_options(nation, 1) == 0) return;
    charge_offensives(nation, 1);
    ++front_option_work.index;
  } else {
    // A negative index comes from undo_front_option and means show this entry again without
    // checking or charging it. For entry 1 the undo leaves 1 - 10 = -9, and adding 10 gives 1
    // back.
    front_option_work.index += 10;
  }
  if (front_option_work.index < front_option_work.count) {
    show_front_nation(current_front_nation(), "%s -  BRPS left: %d");
    platform::mouse_set_visible(false);
    play_ui.draw_window(hex_panel_window);
    platform::mouse_set_visible(true);
    return;
  }
  leave_front_options();
  platform::mouse_set_visible(false);
  play_ui.draw_window(hex_panel_window);
  platform::mouse_set_visible(true);
  start_minor_subturns();
}

void undo_front_option() {
  if (phase != phase_player_turn || step != 3 || work_buffer_kind != 3) return;
  // The first entry that holds a nation (entry 1 when Germany is conquered) has none before it.
  int first = 0;
  while (first < front_option_work.count && front_option_work.nations[static_cast<std::size_t>(first)] == 0) ++first;
  if (front_option_work.index <= first) return;
  --front_option_work.index;
  // The refund comes before the nation can touch the grid again, while its options are still those
  // it was charged for.
  charge_offensives(current_front_nation(), -1);
  front_option_work.index -= 10;
  next_front_option_nation();
}

// --- Minor countries' sub-turns ---

void order_minor_subturns(const int* nations, int* out, int n) {
  // Picks the highest unplaced BRP base for each position in turn. Bases 10, 20, 10 put the 20
  // first, and then the two tens roll for second place. The output must be a different array from
  // the input, which is read throughout.
  std::array<bool, nation_count> placed{};
  for (int position = 0; position < n; ++position) {
    int best_base = -32768;
    for (int i = 0; i < n; ++i) {
      if (!placed[static_cast<std::size_t>(i)] && nation_at(nations[i]).brp_base > best_base) {
        best_base = nation_at(nations[i]).brp_base;
      }
    }
    int chosen = -1;
    int tied = 0;
    for (int i = 0; i < n; ++i) {
      if (!placed[static_cast<std::size_t>(i)] && nation_at(nations[i]).brp_base == best_base) {
        chosen = chosen < 0 ? i : chosen;
        ++tied;
      }
    }
    if (tied > 1) {
      int best_roll = 0;
      for (int i = 0; i < n; ++i) {
        if (placed[static_cast<std::size_t>(i)] || nation_at(nations[i]).brp_base != best_base) continue;
        const int roll = roll_die();
        // Only a strictly higher roll takes the place, so equal rolls leave it with the minor
        // listed first. Those still tied roll again for the next position.
        if (roll > best_roll) {
          best_roll = roll;
          chosen = i;
        }
      }
    }
    placed[static_cast<std::size_t>(chosen)] = true;
    out[position] = nations[chosen];
  }
}

// When the opposing side is played by the computer, its priorities are refreshed before anything
// moves. After that the minors either start the movement phase as a queue or, if there are none,
// voluntary destruction begins at once.
void start_minor_subturns() {
  if (computer_plays(1) && phasing_side == 2 && ui_hooks.update_allied_priorities != nullptr) {
    ui_hooks.update_allied_priorities();
  }
  if (computer_plays(2) && phasing_side == 1 && ui_hooks.update_axis_priorities != nullptr) {
    ui_hooks.update_axis_priorities();
  }
  play_hooks.count_sea_zone_factors();
  play_hooks.enter_fleet_mode();
  move_combat_work.minor_turn = 1;
  std::array<int, nation_count> minors{};
  int count = 0;
  const std::array<bool, nation_count> on_map = nations_with_units_on_map();
  for (int n = major_count + 1; n < nation_count; ++n) {
    if (minor_plays_for(n, phasing_side, on_map)) minors[static_cast<std::size_t>(count++)] = n;
  }
  if (count == 0) {
    set_work_buffer(0);
    set_phase(phase_player_turn, 4);
    start_voluntary_destruction();
    return;
  }
  order_minor_subturns(minors.data(), move_combat_work.minor_list.data(), count);
  move_combat_work.minor_index = 0;
  move_combat_work.minor_count = count;
  load_side_turn_indicator(move_combat_work.minor_list[0]);
  set_phase(phase_movement, 1);
  play_hooks.start_fleet_movement();
}

// --- Voluntary destruction ---

void start_voluntary_destruction() {
  show_prompt_line("Voluntary Unit Destruction");
  play_ui.draw_window(hex_panel_window);
}

// A naval counter shows one figure, as in \"9 Naval Unit?\", and others show factors and movement,
// as in \"3-4 Armor Unit?\". A counter without a type shows zeros, and a ground class outside 1 to
// 4 leaves the name blank.
void describe_unit(const unit_node* unit, char* text, int size) {
  static constexpr const char* classes[] = {"", "Infantry", "Armor", "Replacement", "Airborne"};
  const counter_type* type = unit->type_rec;
  const int factors = type != nullptr ? type->factors : 0;
  const int movement = type != nullptr ? type->movement : 0;
  char figures[16];
  const char* name = "";
  if (unit->kind == kind_naval) {
    std::snprintf(figures, sizeof figures, "%d", factors);
    name = "Naval";
  } else {
    std::snprintf(figures, sizeof figures, "%d-%d", factors, movement);
    if (unit->kind == kind_air) {
      name = "Air";
    } else if (type != nullptr && type->ground_class >= 1 && type->ground_class <= 4) {
      name = classes[type->ground_class];
    }
  }
  std::snprintf(text, static_cast<std::size_t>(size), "%s %s Unit?", figures, name);
}

void click_destroy_unit(int, int col, int row, int) {
  if (col < 0 || col >= map_cols || row < 0 || row >= map_rows) return;
  const unit_node* top = hex_map[col][row].units;
  if (top == nullptr) return;
  const int nationality = top->nationality;
  const int alignment = nationality < nation_count ? nation_at(nationality).setup_order : 0;
  // Counters of nationality 4 pass on any turn but side 2's, even when their setup_order does not
  // match the phasing side.
  if (alignment != phasing_side && !(nationality == 4 && phasing_side != 2)) return show_error(141);
  if (top->kind == kind_airbase) return show_error(142);
  if (top->kind == kind_bridgehead) return show_error(143);
  if (nationality == 1 && turn_number < 12) return show_error(144);
  if (nationality > major_count) return show_error(145);
  char description[48];
  describe_unit(top, description, sizeof description);
  const char* lines[] = {"Do you wish to destroy this", description};
  if (!play_ui.ask_yes_no_lines(lines, 2)) return;
  // The stack is looked at again after the question, and an emptied hex ends the click.
  if (hex_map[col][row].units == nullptr) return;
  destroy_unit_at(&hex_map[col][row].units, 1, col, row);
  data_hooks.redraw_hex(col, row);
  play_ui.draw_window(hex_panel_window);
}

void destroy_unit_at(unit_node** stack, int index, int col, int row) {
  if (stack == nullptr || *stack == nullptr || index < 1) return;
  if ((*stack)->nationality == 6) (*stack)->nation = 6;
  unit_node** link = stack;
  // Walking by the address of the link lets the top counter and a deeper one be unhooked in the
  // same way. An index beyond the stack takes nothing.
  for (int i = 1; i < index && *link != nullptr; ++i) link = &(*link)->next;
  unit_node* u = *link;
  if (u == nullptr) return;
  *link = u->next;
  u->next = nullptr;
  // Counters of minors that are not minor allies are gone for good. This also stops a nationality
  // outside the table from being used as an index further down.
  const bool foreign = u->nationality > major_count &&
                       (u->nationality >= nation_count || nation_at(u->nationality).status != status_minor_ally);
  const bool airborne = u->kind == kind_ground && u->type_rec != nullptr && u->type_rec->ground_class == class_airborne;
  // Airborne units destroyed where hex_supplied_or_friendly gives 0 are freed too, so they never
  // reach destroyed_units.
  if (foreign || (airborne && hex_supplied_or_friendly(col, row, u->nation, u->nationality) == 0)) {
    free_unit(u);  // with its record of entered hexes and the computer's plans
    return;
  }
  play_hooks.reset_unit_state(u);
  if (u->kind == kind_bridgehead && u->nationality < 2) {
    file_unit(u, bridgehead_pools[u->nationality]);
  } else if (u->kind == kind_airbase) {
    file_unit(u, nation_at(u->nationality).airbases);
  } else if (u->kind == kind_construction) {
    file_unit(u, construction_pool);
  } else {
    file_unit(u, destroyed_units);
  }
}

// Each counter is handed to the elimination hook with the flag raised, and the flag is lowered
// again before the next one.
void return_destroyed_units() {
  while (destroyed_units != nullptr) {
    returning_destroyed_units = 1;
    unit_node* before = destroyed_units;
    play_hooks.eliminate_unit_at(&destroyed_units, 1);
    returning_destroyed_units = 0;
    if (destroyed_units == before) break;  // an elimination that took nothing would loop
  }
}

void clear_destruction_records() {
  // The list has been returned by now; anything left on it would be lost to every list.
  free_unit_list(destroyed_units);
  destroyed_units = nullptr;
}

// Clears minor_turn, which start_minor_subturns set, so the movement that follows belongs to the
// side's majors.
void end_voluntary_destruction() {
  play_hooks.enter_fleet_mode();
  move_combat_work.minor_turn = 0;
  set_phase(phase_movement, 0);
  do_murmansk_movement();
}

}  // namespace game

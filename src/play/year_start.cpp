// The year start, Strategic Warfare and the Soviet force tests.
#include "play/year_start.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "data/brp_books.h"
#include "data/counters.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/memory.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/input.h"
#include "platform/text.h"
#include "platform/video.h"
#include "play/grants.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/turn_end.h"
#include "play/ui_calls.h"
#include "ui/dialogs.h"
#include "ui/state.h"
#include "ui/status_figures.h"
#include "ui/windows.h"

namespace game {

namespace {

// Carries the game across the change of year. run_year_start first resolves Strategic Warfare,
// because the losses that leaves in sw_brp_loss are deducted when base_column works out each
// major's new BRP total. Cooperative conquests are divided next, and up to turn 24 the purchase of
// SW factors follows, with sw_purchase_nation stepping from Germany to Britain and the USA. Bought
// factors wait in the sw_bought counters until they are moved into the pools, and finish_purchase
// sets the spending limits and starts the game turn. The rest of the code weighs unit factors on
// Russian ground for the garrison and surrender tests, and chooses the computer's SW builds.
constexpr int germany = 5;
constexpr int britain = 2;
constexpr int usa = 3;
constexpr int ussr = 4;
constexpr int panel_window = 4;

nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
// Majors are numbered from 1 but the array starts at 0, so major 5 uses entry 4.
int& loss_of(int major) { return sw_brp_loss[static_cast<std::size_t>(major - 1)]; }
bool conquered(int n) { return nation(n).status == status_conquered; }
// computer_sides is a bit mask: bit value 2 stands for side 2, and bit value 1 answers for every
// other argument.
bool computer_plays(int side) { return (computer_sides & (side == 2 ? 2 : 1)) != 0; }
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}
// A unit without a type record counts as 0 factors, so the sums can walk any stack without testing
// for one.
int counter_factors(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }

// The year's multiplier of Strategic Warfare, in halves: 1943 1.5, 1944 and 1945 2.0.
int multiplier_halves() {
  // Integer division makes four turns a year: turns 16 to 19 give 3 halves and 20 to 27 give 4.
  // All other turns, including those after 27, give 2, which is a multiplier of 1.
  const int year = turn_number / 4;
  if (year == 4) return 3;
  if (year == 5 || year == 6) return 4;
  return 2;
}

void message(const char* format, int value) {
  char text[160];
  std::snprintf(text, sizeof text, format, value);
  play_ui.show_message(text);
}

void prompt(const char* format, int value) {
  char text[120];
  std::snprintf(text, sizeof text, format, value);
  data_hooks.show_prompt(text);
}

int choose(const char* title_format, int title_value, const char* line_format, int line_value,
           int maximum) {
  char title[200];
  char line[120];
  std::snprintf(title, sizeof title, title_format, title_value);
  std::snprintf(line, sizeof line, line_format, line_value);
  // A negative maximum is raised to 0 before clamping, which keeps the bounds in order, and
  // whatever the dialog returns is forced into that range. Callers can therefore subtract the
  // answer from a pool without checking it again.
  return std::clamp(play_ui.choose_number(title, line, std::max(0, maximum)), 0, std::max(0, maximum));
}

// German air factors on the map: the only ones the nested removal can take.
int german_air_on_map() {
  int sum = 0;
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->kind == kind_air && u->nationality == germany) sum += counter_factors(u);
      }
    }
  }
  return sum;
}

bool removal_open = false;  // the nested removal after bombing runs

void lower_air_left(int factors) {
  nation(germany).air_left = clamp_allowance(nation(germany).air_left - factors);
}

// The SAC result when German air units must be picked off the map.
void remove_german_air() {
  const int on_map = german_air_on_map();
  const int due = std::min(5, on_map);
  if (due > 0) {
    push_phase(phase_after_setup, 0);
    // Both this flag and sac_factors_pending must be set before the computer's hook or the event
    // loop runs, since click_remove_air_factors ignores clicks without them.
    removal_open = true;
    sac_factors_pending = due;
    play_ui.show_message("The German's must remove a 5-4 air unit");
    data_hooks.show_prompt("Select a 5-4 air unit for Germany to remove");
    if (computer_plays(2)) play_hooks.ai_remove_german_air();
    play_ui.run_event_loop();
    removal_open = false;
    sac_factors_pending = 0;
    pop_phase();
    // click_remove_air_factors sets quit_flag to end the nested loop. It is cleared here so that
    // the surrounding loop does not end as well.
    quit_flag = 0;
  }
  // Fewer than 5 factors on the map: the shortfall stays to be removed, as when the
  // allowance was nearly spent.
  if (due == 5) {
    sac_air_to_remove += 5;
  } else {
    // With 3 factors on the map, due is 3 and 2 stay outstanding; with none, the event loop is
    // skipped and all 5 do.
    sac_air_to_remove = 5 - due;
  }
}

void set_spending_limits_of_majors() {
  for (int n = 1; n <= major_count; ++n) {
    nation(n).spent = 0;
    // The limit is half of the BRPs held at the moment of the call, rounded down (75 gives 37), so
    // this has to run after anything that still changes the totals.
    nation(n).spending_limit = static_cast<std::int16_t>(nation(n).brp_total / 2);
  }
}

int controller_at(int col, int row) { return hex_controller(hex_at(col, row)); }

// The ground and air factors of units passing the test, in the hexes passing the other.
template <typename hex_test, typename unit_test>
int sum_factors(hex_test hex_ok, unit_test unit_ok) {
  int sum = 0;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      if (!hex_ok(col, row)) continue;
      for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
        if ((u->kind == kind_ground || u->kind == kind_air) && unit_ok(u)) sum += counter_factors(u);
      }
    }
  }
  return sum;
}

// Asks for the owner of the hex, not its controller, so the sums taken on Russian ground do not
// depend on who holds it at the moment.
bool soviet_hex(int col, int row) { return hex_owner(hex_at(col, row)) == ussr; }

// ---- The base calculation panel.

constexpr int column_width = 106;
constexpr int first_line_y = 190;
constexpr int line_height = 11;

// Writes one nation's column downwards, moving y on after each line. With shown false, line does
// nothing, which lets base_column do the same arithmetic for a conquered major without drawing it.
struct column_writer {
  int x;
  int y = first_line_y;
  bool shown;
  void line(const char* format, int a = 0, int b = 0, int c = 0) {
    if (!shown) return;
    char text[64];
    std::snprintf(text, sizeof text, format, a, b, c);
    platform::text_print(x, y, text);
    y += line_height;
  }
};

void draw_base_frame() {
  draw_bevel_box(0, 639, 86, 341, 0, 7);
  // A font number of 0 means not loaded yet, so the file is read once and the number reused.
  if (title_font == 0) title_font = play_ui.load_font("regal18.fgf");
  platform::text_select_font(title_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(-1, -1);
  platform::text_print(135, 105, "Yearly Start Sequence Base Calculations");
}

// Besides the flag, this selects info_font, the colour and the alignment for the text that
// follows. Without it, the first column would be written in the title font left by
// draw_base_frame.
void draw_base_flag(int n, int x) {
  const std::uint8_t* flag = flag_pictures[static_cast<std::size_t>(n - 1)];
  if (flag != nullptr) platform::video_put_image4(x, 170, flag, 28, 40);
  platform::text_select_font(info_font);
  platform::video_set_colour(0);
  platform::text_set_alignment(-1, -1);
}

// The BRPs the conquests of others give to major n; marks each counted nation's conqueror.
int credit_conquests(int n) {
  int sum = 0;
  for (int j = 1; j < nation_count; ++j) {
    if (j == n) continue;
    nation_record& other = nation(j);
    if (other.status != status_conquered && other.status != status_intervened &&
        other.status != status_minor_ally) {
      continue;
    }
    // The exclusion list applies to conquered nations only; intervened nations and minor allies
    // count for their controller regardless of it.
    if (other.status == status_conquered && conquest_excluded(j, n) != 0) continue;
    const auto index = static_cast<std::size_t>(j);
    // A minor whose capital its protector is to recapture counts for the protector alone.
    const bool counts = minor_recapture_state[index] == 3 ? minor_protector[index] == n
                                                          : other.controller == n;
    if (!counts) continue;
    int gain = other.brp_base;
    if (j > major_count) {
      // State 3 is kept because it redirects the credit to the protector; any other state of a
      // conquered minor becomes 1 once it has been counted.
      if (other.status == status_conquered && minor_recapture_state[index] != 3) {
        minor_recapture_state[index] = 1;
      }
    } else {
      // A conquered major with a base of 75 gives 37, as the half is rounded down.
      gain /= 2;
    }
    add_brps(n, gain, brp_cause::base_conquests);
    sum += gain;
    other.conqueror = static_cast<std::uint8_t>(n);
  }
  return sum;
}

constexpr int leningrad_col = 29, leningrad_row = 3;
constexpr int moscow_col = 34, moscow_row = 7;

// Replaces the nation's BRP total with its base plus growth, then adds conquests and city
// adjustments. BRPs left over from the old year are not kept themselves: they count only through
// the growth they produce. Conquered majors go through the same steps unseen, so their base
// changes too.
void base_column(int n, int x) {
  nation_record& r = nation(n);
  column_writer out{x + 3, first_line_y, !conquered(n)};
  if (out.shown) draw_base_flag(n, x + 20);
  if (out.shown) {
    platform::text_print(out.x, out.y, nation_name(n));
    out.y += line_height;
  }
  out.line("Previous Base:%d", r.brp_base);
  out.line("Current BRPS:%d", r.brp_total);
  // Up to turn 12 the USA shows its figures and leaves before any change, so its total and base
  // stay as they are.
  if (n == usa && turn_number <= 12) return;
  const int deficit = loss_of(n);
  int grown_on = 0;
  int carry = 0;
  // A total of 0 or more pays the SW deficit first and grows on what is left. A total already
  // below 0 is set aside in carry, and the deficit alone becomes the basis, so the old debt is
  // charged to the new total but never to the base.
  if (r.brp_total >= 0) {
    add_brps(n, -deficit, brp_cause::base_deficit);
    grown_on = r.brp_total;
  } else {
    grown_on = -deficit;
    carry = r.brp_total;
  }
  out.line("-SW Brp Deficit:%d", deficit);
  int growth = grown_on;
  // Only a positive remainder is scaled by the rate: 80 left at a rate of 40 gives 32. A remainder
  // of -12 stays -12 and comes off in full.
  if (growth > 0) growth = growth * r.growth_rate / 100;
  if (growth >= 0) {
    out.line("+%d x %d%% = %d", grown_on, r.growth_rate, growth);
  } else {
    out.line("%d SW Base losses", growth);
  }
  int total = 0;
  // Up to turn 7 growth raises this year's total but is not written into brp_base; from turn 8 it
  // changes the base for good.
  if (turn_number / 4 <= 1) {
    total = r.brp_base + growth;
  } else {
    r.brp_base = static_cast<std::int16_t>(r.brp_base + growth);
    total = r.brp_base;
  }
  // For a base of 150, a debt of 10 and no SW losses, growth is 0 and the new total is 140.
  set_brps(n, total + carry, brp_cause::base_growth);
  int sum = credit_conquests(n);
  // The two 15 BRP deductions apply only while the USSR has setup_order 1 and is unconquered. They
  // are also taken out of sum, so the conquest line on the panel agrees with the total.
  if (n == ussr && r.setup_order == 1 && !conquered(ussr)) {
    if (controller_at(leningrad_col, leningrad_row) != ussr) {
      if (out.shown) platform::text_print(150, 250, "Due to the Axis control of Leningrad Russia loses 15 BRPS");
      add_brps(ussr, -15, brp_cause::base_conquests);
      sum -= 15;
    }
    if (controller_at(moscow_col, moscow_row) != ussr) {
      if (out.shown) platform::text_print(150, 260, "Due to the Axis control of Moscow Russia loses 15 BRPS");
      add_brps(ussr, -15, brp_cause::base_conquests);
      sum -= 15;
    }
  }
  if (n == germany || n == 6) {
    const std::array<std::array<int, 2>, 2> cities = {{{leningrad_col, leningrad_row}, {moscow_col, moscow_row}}};
    for (const auto& city : cities) {
      // The city pays 15 BRPs to the nation that controls it, and only while no nation 0 ground
      // unit stands there.
      if (controller_at(city[0], city[1]) == n && has_nation0_ground_unit(city[0], city[1]) == 0) {
        add_brps(n, 15, brp_cause::base_conquests);
        sum += 15;
      }
    }
  }
  out.line("+Conquests %d", sum);
  out.line("------------------------------");
  // The floor comes last, so conquest income can first work off a carried debt. Flooring earlier
  // would wipe the debt out.
  if (r.brp_total < 0) set_brps(n, 0, brp_cause::base_floor);
  out.line("Total: %d", r.brp_total);
}

// ---- The purchase.

std::array<std::uint8_t*, 2> sw_pictures{};

void free_sw_pictures() {
  for (std::uint8_t*& picture : sw_pictures) {
    if (picture != nullptr) free_bytes(picture, counter_picture_size);
  }
}

void load_pictures(int set) {
  free_sw_pictures();
  load_sw_counters(sw_pictures, set);
}

int buyer_side() { return sw_purchase_nation == germany ? 2 : 1; }
// These four helpers make one purchase panel serve all buyers. Germany buys interceptors and
// submarines at 2 BRPs a factor; the others buy ASW and SAC at 3.
int factor_cost() { return sw_purchase_nation == germany ? 2 : 3; }
// Returns a reference, as second_kind does, so on_sw_button can change the right counter without
// knowing the buyer.
std::int32_t& first_kind() { return sw_purchase_nation == germany ? sw_bought_interceptors : sw_bought_asw; }
std::int32_t& second_kind() { return sw_purchase_nation == germany ? sw_bought_submarines : sw_bought_sac; }

// The divisor is ten times the factor cost, which limits spending to a tenth of the BRPs: Britain
// with 150 may buy 150 / 30 = 5 factors for 15 BRPs.
void begin_buyer(int n, int divisor) {
  sw_start_brps = nation(n).brp_total;
  sw_purchase_limit = nation(n).brp_total / divisor;
  sw_purchase_nation = static_cast<std::uint8_t>(n);
}

void finish_purchase() {
  free_sw_pictures();
  // For submarines this restores the whole pool, since next_sw_purchase has moved the old ones
  // into the bought count.
  sw_asw += sw_bought_asw;
  sw_sac += sw_bought_sac;
  sw_submarines += sw_bought_submarines;
  sw_interceptors += sw_bought_interceptors;
  sw_bought_asw = sw_bought_sac = sw_bought_submarines = sw_bought_interceptors = 0;
  if (sw_asw > 0) {
    if (computer_plays(1)) play_hooks.post_done_key();
    const int k = choose("%d ASW factors currently in Murmansk", murmansk_asw,
                         "Move up to %d ASW factors to Murmansk", sw_asw, sw_asw);
    sw_asw -= k;
    murmansk_asw += k;
  }
  for (int id = 4; id >= 1; --id) remove_button(panel_window, id);
  // Has to follow the purchase, because the factors have already been paid for out of brp_total
  // and the limits are half of what remains.
  set_spending_limits_of_majors();
  start_game_turn();
}

// After Britain, or after Germany with Britain conquered.
void after_britain() {
  // Opens the American purchase from turn 12 and returns to wait for the player. The next call
  // finds the USA as buyer and goes on to finish_purchase.
  if (turn_number >= 12 && sw_purchase_nation != usa) {
    sw_purchase_nation = usa;
    sw_start_brps = nation(usa).brp_total;
    if (computer_plays(1)) play_hooks.ai_us_buy_sw();
    // Earlier purchases go into the pools and the counters back to zero, as on_sw_button would
    // otherwise count them against the American limit.
    sw_asw += sw_bought_asw;
    sw_sac += sw_bought_sac;
    sw_bought_asw = sw_bought_sac = 0;
    sw_purchase_limit = nation(usa).brp_total / 30;
    play_ui.draw_window(panel_window);
    return;
  }
  finish_purchase();
}

}  // namespace

void run_year_start() {
  set_phase(phase_year_start, 0);
  resolve_strategic_warfare();
  reset_grant_records(0);
  platform::mouse_set_visible(false);
  play_ui.play_sound("yss.raw");
  year_start_base();
  platform::mouse_set_visible(true);
  // After turn 24 there is no purchase, so finish_purchase never runs and the spending limits must
  // be set here.
  if (turn_number > 24) {
    set_spending_limits_of_majors();
    start_game_turn();
  } else {
    start_sw_purchase();
  }
}

// Settles submarines against ASW first, then SAC against interceptors. In each contest the losing
// pool drops to 0 and the winner keeps its surplus, and a tie goes to the defending ASW or
// interceptors.
void resolve_strategic_warfare() {
  sw_brp_loss = {};
  const int halves = multiplier_halves();
  const int year = turn_number / 4;
  // With 10 submarines against 5 ASW on turn 16, 5 * 3 / 2 = 7 are stopped; the 3 that remain cost
  // 9 BRPs.
  const int stopped = sw_asw * halves / 2;
  if (sw_submarines > stopped) {
    sw_submarines -= stopped;
    sw_asw = 0;
    int left = sw_submarines;
    if (turn_number > 24) left /= 4;
    const int loss = 3 * left;
    // Before year 4 the loss falls on Britain alone, and on nobody once Britain is conquered. From
    // year 4 the USA takes all of it if Britain is conquered; otherwise the Axis player decides
    // how it is split.
    if (year < 4) {
      if (!conquered(britain)) {
        loss_of(britain) = loss;
        message("German Submarines Inflict %d of British BRP losses", loss);
      }
    } else {
      message("German Submarines Inflict %d of Allied BRP losses", loss);
      if (conquered(britain)) {
        loss_of(usa) = loss;
      } else {
        if (computer_plays(2)) play_hooks.post_done_key();
        const int k = choose(
            "The allies have lost %d BRP(s).Axis player, Select how much of this to deduct from U.S. BRP Total",
            loss, "Current U.S. BRP Total:%d", nation(usa).brp_total, loss);
        loss_of(usa) = k;
        loss_of(britain) = loss - k;
      }
    }
  } else {
    // Takes off only the ASW needed to stop the submarines: 7 submarines at 3 halves use 14 / 3 =
    // 4. The rounding down never uses more than the pool holds.
    sw_asw -= sw_submarines * 2 / halves;
    sw_submarines = 0;
    if (turn_number >= 8) play_ui.show_message("Axis Sub Warfare is ineffective");
  }

  if (sw_interceptors >= sw_sac) {
    sw_interceptors -= sw_sac;
    sw_sac = 0;
    if (turn_number >= 8) play_ui.show_message("Allied SAC Warfare is ineffective");
    if (sac_air_removed > 0) {
      // Never more comes back than was taken.
      const int back = std::min(5, sac_air_removed);
      sac_air_removed -= back;
      nation(germany).air_left = clamp_allowance(nation(germany).air_left + back);
    }
    return;
  }
  sw_sac -= sw_interceptors;
  sw_interceptors = 0;
  // Each surviving SAC factor costs Germany 2 BRPs; after turn 24 the result is quartered and
  // rounded down.
  int bombing = 2 * sw_sac;
  if (turn_number > 24) bombing /= 4;
  loss_of(germany) = bombing;
  message("SAC inflicts %d BRP losses on Germany", bombing);
  if (turn_number >= 26 && turn_number <= 28) return;
  // d is the part of 30 factors found in neither air_left nor sac_air_removed. With 10 and 5 it is
  // 15, so factors are picked off the map; with d at 2, the remaining 3 are noted in
  // sac_air_to_remove.
  const int d = 30 - (nation(germany).air_left + sac_air_removed);
  if (d > 5) {
    remove_german_air();
  } else if (d == 5) {
    sw_interceptors = 5;
    sac_air_removed += 5;
    lower_air_left(5);
  } else {
    sac_air_to_remove = 5 - d;
  }
}

void click_remove_air_factors(int, int col, int row, int) {
  if (!removal_open || sac_factors_pending <= 0 || !is_map_position(col, row)) return;
  const unit_node* top = hex_at(col, row).units;
  // Only the top unit of the stack is looked at, and it must be a German air unit that still has
  // factors.
  if (top == nullptr || top->kind != kind_air || top->nationality != germany || counter_factors(top) <= 0) return;
  const int most = std::min(counter_factors(top), sac_factors_pending);
  int chosen = most;
  // The dialog is skipped when there is only one factor to take or the computer plays the Axis;
  // both then take the most allowed.
  if (most != 1 && !computer_plays(2)) {
    chosen = choose("Attacker may select up to %d Factors to Eliminate", most,
                    "Total Factors Attacker must Eliminate %d", sac_factors_pending, most);
  }
  // The counters below follow the number the hook reports as removed, not the number chosen. Each
  // removed factor becomes an interceptor and also lowers the German air allowance.
  const int removed = chosen > 0 ? play_hooks.reduce_top_air_unit(col, row, chosen) : 0;
  data_hooks.redraw_hex(col, row);
  sac_air_removed += removed;
  sw_interceptors += removed;
  sac_factors_pending = std::max(0, sac_factors_pending - removed);
  lower_air_left(removed);
  // With 5 pending and a unit of 4 taken, 1 is still due and the loop goes on. It also ends when
  // no German air factors are left, or the player could never finish.
  if (sac_factors_pending > 0 && german_air_on_map() > 0) {
    prompt("Axis Player remove %d more air factors", sac_factors_pending);
  } else {
    quit_flag = 1;
  }
}

void year_start_base() {
  // Old marks are cleared before any column runs, because credit_conquests only sets conqueror and
  // never resets it.
  for (nation_record& n : nation_table) n.conqueror = 0;
  save_restore_screen(0);
  draw_base_frame();
  // The order of the columns matters: each may change its own brp_base, so a higher-numbered major
  // is credited with the already updated base of a conquered lower one.
  for (int n = 1; n <= major_count; ++n) base_column(n, (n - 1) * column_width);
  play_ui.wait_key_or_click();
  save_restore_screen(1);
  open_brp_books();
  // Runs after all columns are done, since set_brps in base_column would overwrite a transfer made
  // earlier.
  divide_cooperative_conquests();
}

// Returns 1 when conquered nation n gives no BRPs to this controller. The lists for 2, 5 and 6
// depend on the scenario, the list for 1 does not, and controllers not named here have no
// exclusions.
int conquest_excluded(int n, int controller) {
  auto listed = [n](std::initializer_list<int> nations) {
    return std::find(nations.begin(), nations.end(), n) != nations.end();
  };
  switch (controller) {
    case 1:
      return listed({28, 33, 37, 38}) ? 1 : 0;
    case 2:
      if (scenario == 2) return n >= 30 && n <= 34 ? 1 : 0;
      if (scenario == 3) return (n >= 28 && n <= 34) || n == 37 || n == 38 ? 1 : 0;
      return listed({30, 31, 32, 34}) ? 1 : 0;
    case 5:
      if (scenario == 2) return listed({1, 7, 9, 11, 13, 14, 15, 20, 21, 39}) ? 1 : 0;
      if (scenario == 3) return listed({1, 6, 7, 9, 11, 13, 14, 15, 20, 21, 35, 39}) ? 1 : 0;
      return 0;
    case 6:
      return scenario != 3 && listed({29, 35}) ? 1 : 0;
    default:
      return 0;
  }
}

// Scans country j column by column and compares every later special hex with the controller of the
// first one found. The pair is reported when the controllers differ but share a setup_order. The
// outputs may be null and are left untouched when 0 is returned.
int find_cooperative_conquest(int j, int* first, int* second) {
  constexpr std::uint32_t special = terrain_capital | terrain_objective | terrain_port | terrain_city |
                                    terrain_dual_city | terrain_dual_port;
  int x = -1;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      const hex_record& hex = hex_at(col, row);
      if (hex_owner(hex) != j || (hex.terrain & special) == 0) continue;
      const int k = hex_controller(hex);
      if (x < 0) {
        x = k;
        continue;
      }
      if (k != x && k < nation_count && nation(k).setup_order == nation(x).setup_order) {
        if (first != nullptr) *first = x;
        if (second != nullptr) *second = k;
        return 1;
      }
    }
  }
  return 0;
}

void divide_cooperative_conquests() {
  for (int c = 1; c < nation_count; ++c) {
    for (int j = major_count + 1; j < nation_count; ++j) {
      if (j == c) continue;
      const nation_record& minor = nation(j);
      if (minor.status != status_conquered && minor.status != status_intervened &&
          minor.status != status_minor_ally) {
        continue;
      }
      if (minor.controller != c || minor.held_from_start == 0) continue;
      int x = 0;
      int y = 0;
      if (find_cooperative_conquest(j, &x, &y) == 0) continue;
      // Makes x the controller c, the nation that gives. If c was found second, the two are
      // swapped; if c is not in the pair at all, the nation found first becomes the receiver.
      if (x != c) {
        if (y == c) {
          std::swap(x, y);
        } else {
          y = x;
          x = c;
        }
      }
      if (x < 1 || x >= nation_count || y < 1 || y >= nation_count) continue;
      if (get_side(x) != get_side(y) || mutually_at_war(x, y)) continue;
      // Never more than the giver holds.
      const int most = std::max(0, std::min<int>(minor.brp_base, nation(x).brp_total));
      if (computer_plays(get_side(x))) play_hooks.post_done_key();
      char title[120];
      char line[120];
      std::snprintf(title, sizeof title, "Divide the BRPs from the cooperative conquest of %s ", nation_name(j));
      std::snprintf(line, sizeof line, "Choose the number of BRPS that %s will give %s", nation_name(x),
                    nation_name(y));
      const int k = std::clamp(play_ui.choose_number(title, line, most), 0, most);
      add_brps(x, -k, brp_cause::cooperative_conquest);
      add_brps(y, k, brp_cause::cooperative_conquest);
    }
  }
}

void start_sw_purchase() {
  if (computer_plays(2)) play_hooks.ai_axis_buy_sw();
  set_phase(0, 1);
  // Buttons 1 and 2 raise and lower the first kind, 3 and 4 the second; on_sw_button relies on
  // this numbering.
  add_image_button(panel_window, 1, 99, 17, 119, 38, 7, "plusbut.img", 9, 18, 0, on_sw_button);
  add_image_button(panel_window, 2, 99, 41, 119, 62, 7, "minbut.img", 9, 18, 0, on_sw_button);
  add_image_button(panel_window, 3, 204, 17, 224, 38, 7, "plusbut.img", 9, 18, 0, on_sw_button);
  add_image_button(panel_window, 4, 204, 41, 224, 62, 7, "minbut.img", 9, 18, 0, on_sw_button);
  if (title_font == 0) title_font = play_ui.load_font("regal18.fgf");
  load_pictures(germany);
  begin_buyer(germany, 20);
  sw_bought_interceptors = sw_bought_submarines = sw_bought_asw = sw_bought_sac = 0;
  if (!(scenario == 2 && turn_number == 12)) play_ui.draw_window(panel_window);
}

void on_sw_button(int button_id, int) {
  if (phase != phase_year_start || step != 1) return;
  const int n = sw_purchase_nation;
  const int cost = factor_cost();
  // Both kinds share one limit, so factors of one kind use up room for the other.
  const bool room = first_kind() + second_kind() < sw_purchase_limit;
  std::int32_t* counter = button_id <= 2 ? &first_kind() : &second_kind();
  if (button_id == 1 || button_id == 3) {
    if (!room) return;
    ++*counter;
    add_brps(n, -cost, brp_cause::sw_purchase);
  } else if (button_id == 2 || button_id == 4) {
    // Only factors bought in this purchase can be handed back, never those already in the pool.
    // The refund equals the price, so plus and minus cancel out.
    if (*counter <= 0) return;
    --*counter;
    add_brps(n, cost, brp_cause::sw_purchase);
  } else {
    return;
  }
  if (!computer_plays(buyer_side())) play_ui.draw_window(panel_window);
}

void draw_sw_purchase_panel() {
  data_hooks.show_prompt("Purchase any desired SW factors for this nation");
  if (sw_pictures[0] != nullptr) platform::video_put_image4(254, 417, sw_pictures[0], 15, 30);
  if (sw_pictures[1] != nullptr) platform::video_put_image4(357, 417, sw_pictures[1], 15, 30);
  const int n = sw_purchase_nation;
  char text[96];
  std::snprintf(text, sizeof text, "%s -- BRPs left: %d", nation_name(n), sw_purchase_brps_left());
  // The right part of the panel (the hex information keeps the left): the title, the two
  // kinds with their buttons and counts, the pools in two columns at the foot.
  platform::video_set_colour(0);
  platform::text_select_font(info_font);
  platform::text_set_alignment(-1, -1);
  platform::text_print(218, 376, text);
  show_turn_indicator(n);
  std::array<char[48], 4> lines{};
  int count = 0;
  if (n == germany) {
    std::snprintf(lines[0], sizeof lines[0], "Current Interceptors: %d", sw_interceptors);
    std::snprintf(lines[1], sizeof lines[1], "Current SAC: %d", sw_sac);
    std::snprintf(lines[2], sizeof lines[2], "Current Submarines: %d", sw_submarines);
    std::snprintf(lines[3], sizeof lines[3], "Current ASW: %d", sw_asw);
    count = 4;
  } else {
    std::snprintf(lines[0], sizeof lines[0], "Current Allied ASW: %d", sw_asw);
    std::snprintf(lines[1], sizeof lines[1], "Current SAC: %d", sw_sac);
    count = 2;
  }
  for (int i = 0; i < count; ++i) {
    // Even entries go to the left column and odd ones to the right, two to a row: entry 2 lands at
    // x 218, y 461.
    platform::text_print(i % 2 == 0 ? 218 : 322, 451 + 10 * (i / 2), lines[static_cast<std::size_t>(i)]);
  }
  std::snprintf(text, sizeof text, "%d", first_kind());
  platform::text_print(230, 440, text);
  std::snprintf(text, sizeof text, "%d", second_kind());
  platform::text_print(335, 440, text);
}

int sw_purchase_brps_left() {
  // What is left is a tenth of the starting BRPs less what has been spent since: starting at 150
  // and now at 141 leaves 15 - 9 = 6.
  return sw_start_brps / 10 - (sw_start_brps - nation(sw_purchase_nation).brp_total);
}

void next_sw_purchase() {
  if (sw_purchase_nation == germany) {
    free_sw_pictures();
    // Pool, purchase and Murmansk box are put together so the player can divide them afresh. With
    // 4 in the pool, 2 bought and 3 in the box, 9 are offered; sending 5 leaves 4 for
    // finish_purchase to return to the pool.
    sw_bought_submarines += sw_submarines;
    sw_submarines = 0;
    if (sw_bought_submarines > 0) {
      // Kept before the box is emptied, because the dialog reports how many came back.
      const int in_box = murmansk_convoy;
      sw_bought_submarines += murmansk_convoy;
      murmansk_convoy = 0;
      if (computer_plays(2)) play_hooks.post_done_key();
      const int k = choose("%d sub-factors reassigned from Murmansk to Germany", in_box,
                           "Move up to %d sub factors to Murmansk from Germany", sw_bought_submarines,
                           sw_bought_submarines);
      // The submarines sent to the box leave the bought count, so they are counted once.
      murmansk_convoy += k;
      sw_bought_submarines -= k;
    }
    load_pictures(britain);
    if (!conquered(britain)) {
      if (computer_plays(1)) play_hooks.ai_britain_buy_sw();
      begin_buyer(britain, 30);
      play_ui.draw_window(panel_window);
      return;
    }
  }
  after_britain();
}

// Returns 1 when the garrison of a conquered Russia is too small and 0 when it suffices or the
// test does not apply. It needs 45 aligned factors, at least 30 of them ground.
int check_russian_garrison() {
  if (nation(ussr).setup_order == 1 || nation(ussr).status != status_conquered) return 0;
  const int all = aligned_factors_in_russia(2, 0);
  const int ground = aligned_factors_in_russia(2, 1);
  if (all >= 45 && ground >= 30) return 0;
  // The fine is charged once a turn, however often the test is called; the placing of a unit below
  // is not limited in this way.
  if (garrison_penalty_turn != turn_number || garrison_penalty_given == 0) {
    garrison_penalty_turn = turn_number;
    garrison_penalty_given = 1;
    play_ui.show_message(ground >= 30 ? "Russian Garrison is below 45 factors, -15 BRPs"
                                      : "Russian Garrison does not have 30 ground units, -15 BRPs");
    add_brps(nation(ussr).controller, -15, brp_cause::penalty);
  }
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      hex_record& hex = hex_at(col, row);
      if (hex_owner(hex) != ussr || (hex.terrain & terrain_objective) == 0) continue;
      if (has_nation0_ground_unit(col, row) != 0) continue;
      // A reference to the head of the list, so assigning to it unlinks the unit. At most one unit
      // is placed in each call, and the result is 1 even when the slot is empty.
      unit_node*& slot = nation(ussr).slots[3];
      if (slot != nullptr) {
        unit_node* garrison = slot;
        // The slot must take over the rest of the list before garrison->next is pointed at the
        // hex's stack, or the remaining units would be lost.
        slot = garrison->next;
        garrison->nationality = 0;
        garrison->nation = 0;
        garrison->next = hex.units;
        hex.units = garrison;
        data_hooks.redraw_hex(col, row);
      }
      return 1;
    }
  }
  return 1;
}

// Returns 1 when a surrender is accepted, 2 when no Soviet factors are left on the map and 0
// otherwise. The 2 is only reached once the offer has been made or when side 1 is not phasing.
int check_soviet_surrender(int* p) {
  if (nation(ussr).setup_order != 1) return 0;
  if (soviet_surrender_asked != 4 && phasing_side == 1) {
    if (sum_nation_factors(ussr) >= 50) return 0;
    const int s = factors_in_russia(ussr);
    // The offer needs fewer than 50 Soviet factors on the map and at least 1.5 times as many Axis
    // factors in Russia: against 20 Soviet factors, 30 are enough.
    const int x = aligned_factors_in_russia(2, 0);
    // The ratio x / s is compared exactly: below 1.5 means no offer.
    if (x == 0 || (s > 0 && 2 * x < 3 * s)) return 0;
    // With *p at 1 the call only asks for a figure, so no offer is made or recorded. It is how
    // many more Soviet factors would bring the ratio down to 1.5, at most 50 - s: for s 20 and x
    // 36, (72 - 60) / 3 = 4.
    if (p != nullptr && *p == 1) {
      *p = std::min((2 * x - 3 * s) / 3, 50 - s);
      return 1;
    }
    int accepted = 0;
    if (computer_plays(2)) {
      accepted = scenario == 1 ? 0 : 1;
    } else {
      accepted = play_ui.ask_yes_no("The U.S.S.R offers surrender. Does the Axis accept?") ? 1 : 0;
    }
    // Recorded whatever the answer, so a refused offer is not repeated.
    soviet_surrender_asked = 4;
    return accepted;
  }
  return sum_nation_factors(ussr) == 0 ? 2 : 0;
}

int factors_in_russia(int n) {
  return sum_factors(soviet_hex, [n](const unit_node* u) { return u->nation == n; });
}

int sum_nation_factors(int n) {
  return sum_factors([](int col, int row) { return is_valid_hex(col, row) != 0; },
                     [n](const unit_node* u) { return u->nation == n; });
}

// Mode 1 counts ground units alone; any other mode adds air. The nation number is checked before
// it is used as an index into the nation table.
int aligned_factors_in_russia(int alignment, int mode) {
  return sum_factors(soviet_hex, [alignment, mode](const unit_node* u) {
    if (mode == 1 && u->kind != kind_ground) return false;
    return u->nation < nation_count && nation(u->nation).setup_order == alignment;
  });
}

// Draws a guess at the SAC to be met, up to what the Allies hold and could buy, and subtracts the
// interceptors in hand. The result is cut to what a tenth of the German BRPs buys at 2 each: a
// need of 6 with 100 BRPs becomes 5.
int estimate_axis_interceptors() {
  int a = 0;
  if (turn_number >= 12) a += nation(usa).brp_total / 30;
  if (!conquered(britain)) a += nation(britain).brp_total / 30;
  const int range = std::clamp(a + sw_sac + 1, 1, 32767);
  const int b = std::max(0, random_below(range) - sw_interceptors);
  const int tenth = nation(germany).brp_total / 10;
  return 2 * b > tenth ? tenth / 2 : b;
}

namespace {
bool no_sw_builds() {
  return (scenario == 1 && turn_number == 12) || (scenario == 2 && turn_number == 20) ||
         (scenario == 4 && turn_number == 24);
}
}  // namespace

// Submarines get whatever the interceptors leave of a tenth of the German BRPs: from 10 with 3
// interceptors, (10 - 6) / 2 = 2.
void ai_axis_sw_builds(int* subs, int* interceptors) {
  if (no_sw_builds()) {
    *subs = *interceptors = 0;
    return;
  }
  *interceptors = estimate_axis_interceptors();
  *subs = (nation(germany).brp_total / 10 - 2 * *interceptors) / 2;
}

void ai_allied_sw_builds(int* sac, int* asw, int*) {
  if (no_sw_builds()) {
    *sac = *asw = 0;
    return;
  }
  // The computer guesses how many submarines Germany can buy, sets ASW against them and puts the
  // rest into SAC. With 120 German BRPs g is 6; a draw of 5 at 3 halves makes e 3, and 1 ASW in
  // hand leaves f at (6 - 3) / 2 = 1. If the Allies can spend 24, that gives 1 ASW and (24 - 3) /
  // 3 = 7 SAC.
  const int halves = multiplier_halves();
  const int g = (nation(germany).brp_total / 10) / 2;
  int a = 0;
  if (turn_number >= 12) a += nation(usa).brp_total / 10;
  if (!conquered(britain)) a += nation(britain).brp_total / 10;
  const int e = g > 0 ? random_below(std::min(g + 1, 32767)) * 2 / halves : 0;
  // f = trunc(e - asw x m), worked in halves so that 1.5 stays exact.
  const int f = std::max(0, (2 * e - sw_asw * halves) / 2);
  // When the budget cannot cover the ASW wanted, all of it goes into ASW and no SAC is bought.
  if (a / 3 < f) {
    *asw = a / 3;
    *sac = 0;
  } else {
    *asw = f;
    *sac = (a - 3 * f) / 3;
  }
}

}  // namespace game

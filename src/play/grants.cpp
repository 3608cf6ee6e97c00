// BRP grants, lend-lease and the Murmansk convoy.
#include "play/grants.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "data/brp_books.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/messages.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/shared_rules.h"
#include "data/state.h"
#include "play/diplomacy.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/redeploy.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/supply.h"
#include "play/ui_calls.h"
#include "play/war.h"
#include "ui/game_screen.h"
#include "ui/status_figures.h"

namespace game {

namespace {

// Carries a BRP grant from the choice of nations to its payment. click_brp_grant picks granter,
// recipient and amount, and then either pays at once overland or leaves a state in grant_work
// telling click_grant_fleet which fleets are wanted. Sea grants and lend-lease are charged there,
// while a convoy is charged and later fought out by end_grant_step. Lend-lease waits in
// murmansk_grants until a later Allied grant step delivers or freezes it. An abandoned choice must
// go through reset_selection, which returns fleets and strategic redeployments already taken.
constexpr int ussr = 4;
constexpr int panel_window = 4;
// Chosen escorts wait on (4, 1), and the Axis air and naval counters that meet the convoy stand on
// (5, 1).
constexpr int escort_col = 4, escort_row = 1;
constexpr int box_col = 5, box_row = 1;
constexpr int no_flag = 99;

nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
// Entry 0 of a nation's pool additions also carries its grant books: the total it has granted and
// the bits of its recipients.
pool_addition& first_set(int n) { return pool_additions[static_cast<std::size_t>(n)][0]; }
hex_record& hex_at(int col, int row) {
  return hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}
int alignment_of(int n) { return n >= 0 && n < nation_count ? nation(n).setup_order : 0; }
int controller_alignment(int col, int row) { return alignment_of(hex_controller(hex_at(col, row))); }
bool allied(int a, int b) {
  return (nation(a).relations[static_cast<std::size_t>(b)] & relation_mask) == relation_allied;
}
bool is_major(int n) { return n >= 1 && n <= major_count; }
std::int32_t& srs_of(int n) { return srs_left[static_cast<std::size_t>(n)]; }
std::int32_t& granted_pair(int granter, int recipient) {
  return grant_work.granted[static_cast<std::size_t>(grant_pair_index(granter, recipient))];
}
int counter_factors(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }
// The multiplier is kept in halves to stay in whole numbers. Turns 16 to 19 give 3, for one and a
// half, turns 20 to 27 give 4, for double, and other turns give 2.
int multiplier_halves() {
  const int year = turn_number / 4;
  if (year == 4) return 3;
  if (year == 5 || year == 6) return 4;
  return 2;
}

void prompt_with_name(const char* format, int n) {
  char text[120];
  std::snprintf(text, sizeof text, format, nation_name(n));
  data_hooks.show_prompt(text);
}

void redraw_grant_cells() {
  data_hooks.redraw_hex(0, 5);
  data_hooks.redraw_hex(2, 5);
}

// The escorts of the grant in hand stand on top of the escort hex: each goes back to the hex
// it came from, and the major that paid its redeployment gets it back.
void send_grant_escorts_home() {
  for (; grant_work.escorts > 0; --grant_work.escorts) {
    unit_node* u = hex_at(escort_col, escort_row).units;
    if (u == nullptr || !is_map_position(u->col, u->row)) break;
    // The payer is the controlling nation of the escort, which need not be the granter.
    if (is_major(u->nation)) ++srs_of(u->nation);
    move_top_unit(escort_col, escort_row, u->col, u->row);
  }
  grant_work.escorts = 0;
}

void reset_selection() {
  // A first fleet is still held here only when a grant of two fleets was broken off, so its use
  // and its redeployment are given back. This must happen before the granter is cleared.
  if (grant_work.first_fleet != nullptr) {
    grant_work.first_fleet->used = 0;
    if (is_major(grant_work.granter)) ++srs_of(grant_work.granter);
  }
  send_grant_escorts_home();
  if (grant_work.fleet != nullptr) grant_work.fleet->selected = 0;
  grant_work.first_fleet = nullptr;
  grant_work.fleet = nullptr;
  grant_work.granter = 0;
  grant_work.recipient = 0;
  grant_work.state = 0;
  grant_work.fleets_needed = 0;
  lend_lease_amount = 0;
  show_mess_line(31);
}

// Enough only before any fleet or escort has been taken; after that reset_selection is needed.
void drop_pair() {
  grant_work.granter = 0;
  grant_work.recipient = 0;
}

// A nation for which no capital hex is found is never barred.
bool capital_barred(int n) {
  int col = -1;
  int row = -1;
  get_capital_hex(n, col, row);
  if (col < 0 || row < 0) return false;
  return has_adjacent_enemy_ground(n, col, row, 0) != 0;
}

bool capitals_linked(int granter, int recipient) {
  int gc = -1, gr = -1, rc = -1, rr = -1;
  get_capital_hex(granter, gc, gr);
  get_capital_hex(recipient, rc, rr);
  if (gc < 0 || rc < 0) return false;
  return has_safe_path_between(gc, gr, rc, rr, granter, granter) != 0;
}

// Charges an amount the granter gives away in this step.
void charge_granter(int granter, int recipient, int amount, brp_cause cause) {
  // Four books move together: the total for the pair, the granter's own total, its spending and
  // its BRPs. grant_maximum reads all four, so leaving one out would let a later grant go over a
  // limit.
  granted_pair(granter, recipient) += amount;
  first_set(granter).granted += amount;
  nation(granter).spent += amount;
  add_brps(granter, -amount, cause);
}

// Choice of the granter from the flag under the point.
void choose_granter(int x, int y) {
  const int k = flag_at(x, y);
  if (k == no_flag || k < 0 || k >= grant_work.count) return;
  const int candidate = grant_work.nations[static_cast<std::size_t>(k)];
  if ((candidate == 1 || candidate == 3) && turn_number < 12) {
    show_error(52);
    return;
  }
  // The comparison is strict. With a base of 75 the half is 37, and a nation that has granted
  // exactly 37 passes here but gets a maximum of 0 from grant_maximum.
  if (nation(candidate).brp_base / 2 < first_set(candidate).granted) {
    show_error(53);
    return;
  }
  if (candidate == ussr) {
    show_error(54);
    return;
  }
  if (candidate != 3 && capital_barred(candidate)) {
    prompt_with_name("This grant is barred by the enemy unit(s) adjacent to the Capital of %s", candidate);
    return;
  }
  grant_work.granter = candidate;
  show_mess_line(33);
}

// The recipient; false when none was chosen.
bool choose_recipient(int x, int y) {
  const int k = flag_at(x, y);
  if (k == no_flag || k < 0 || k >= grant_work.count) return false;
  const int r = grant_work.nations[static_cast<std::size_t>(k)];
  const int granter = grant_work.granter;
  if (!allied(granter, r)) {
    grant_work.granter = 0;
    return false;
  }
  // A nation that has itself granted to this granter cannot receive from it, so grants do not run
  // both ways.
  if ((first_set(r).grant_recipients & grant_bit(granter)) != 0) {
    show_error(55);
    grant_work.granter = 0;
    return false;
  }
  // Here the granter stays chosen, so the player can click another recipient straight away.
  if (r != 3 && r != ussr && capital_barred(r)) {
    prompt_with_name("This grant is barred by the enemy unit(s) adjacent to the Capital of %s", r);
    return false;
  }
  grant_work.recipient = r;
  grant_fleet_chosen = 0;
  return true;
}

// The method of a grant to the U.S.S.R.: 1 lend-lease, 2 convoy, 0 refused (selection reset).
int choose_soviet_method() {
  // Refusals reset the selection themselves, so the caller only has to stop when it gets 0.
  const int granter = grant_work.granter;
  if (lacks_fleet_in_country(granter) != 0) {
    char text[120];
    std::snprintf(text, sizeof text, "No Eligible Sea Escort fleet exists in %s; Lend-Lease Grant aborted",
                  nation_name(granter));
    play_ui.show_message(text);
    reset_selection();
    return 0;
  }
  static const char* const columns[] = {"Lend Lease", "Murmansk Convoy"};
  static const char* const rows[] = {"", "Russian BRP Grant"};
  std::array<unsigned char, 1> choice = {1};
  play_ui.choose_grid_one(2, 1, choice.data(), columns, rows, "Choose Method of BRP Grant");
  const int method = choice[0] == 2 ? 2 : 1;
  if (method == 1) {
    const bool overland = overland_route_open() != 0;
    // While the overland route is open lend-lease waits for no delivery: only a grant that
    // goes overland at once is taken.
    if (overland && !capitals_linked(granter, ussr)) {
      data_hooks.show_prompt("The Overland Lend Lease route is open");
      reset_selection();
      return 0;
    }
    // The route is opened once, at the cost of the granter that first needs it. The 25 BRPs are
    // paid now and are not returned if the grant is then abandoned.
    if (!overland && persian_route == 0) {
      if (nation(granter).brp_total < 25) {
        prompt_with_name("%s does not have enough BRPs to open route, aborted", granter);
        reset_selection();
        return 0;
      }
      if (!play_ui.ask_yes_no("Do you wish to open the Persian Lend Lease Route for 25 BRPS?")) {
        reset_selection();
        return 0;
      }
      add_brps(granter, -25, brp_cause::persian_route);
      nation(granter).spent += 25;
      persian_route = granter;
      // Hexes of country 26 that hold counters are settled first, and then control passes to the
      // granter.
      reset_country_control(26);
      transfer_country_control(26, granter);
      play_ui.draw_window(panel_window);
    }
  } else if (convoy_route_open(29, 3) == 0 && convoy_route_open(34, 3) == 0) {
    play_ui.show_message("Murmansk Convoy has been Cut-off");
    reset_selection();
    return 0;
  }
  return method;
}

// Returns the tightest of the limits, which may be zero or less. With 10 already granted to this
// recipient and 10 in all, a base of 75, 60 BRPs and 22 left to spend, the limits are 30, 27, 60
// and 22, so the answer is 22.
int grant_maximum(int method) {
  const int granter = grant_work.granter;
  const int recipient = grant_work.recipient;
  int most = 0;
  if (recipient == ussr) {
    // The U.S.S.R. has a single limit of 40 shared by its three granters, and lend-lease is also
    // held to 20 under way at a time.
    most = 40 - (granted_pair(1, ussr) + granted_pair(2, ussr) + granted_pair(3, ussr));
    if (method == 1) most = std::min(most, 20 - murmansk_grants[0]);
  } else {
    most = 40 - granted_pair(granter, recipient);
  }
  const nation_record& g = nation(granter);
  most = std::min(most, g.brp_base / 2 - first_set(granter).granted);
  most = std::min(most, static_cast<int>(g.brp_total));
  most = std::min(most, g.spending_limit - g.spent);
  return most;
}

void make_overland_grant(int k) {
  const int granter = grant_work.granter;
  const int recipient = grant_work.recipient;
  // One redeployment for each 20 BRPs begun: 20 costs 1, while 21 and 40 cost 2. The amount must
  // be at least 1.
  const int srs = (k - 1) / 20 + 1;
  if (srs_of(granter) < srs) {
    show_mess_line(34);
    drop_pair();
    return;
  }
  charge_granter(granter, recipient, k, brp_cause::grant_out);
  first_set(granter).grant_recipients |= static_cast<std::uint8_t>(grant_bit(recipient));
  add_brps(recipient, k, brp_cause::grant_in);
  srs_of(granter) -= srs;
  drop_pair();
  play_ui.draw_window(panel_window);
  show_mess_line(31);
}

// The fleet click of a convoy whose escorts are all chosen: one more escort.
void add_further_escort(int col, int row, unit_node* t) {
  // An escort beyond the required ones may belong to any major and have any size, but it must
  // stand in a western hex or one owned by nation 3.
  const hex_record& hex = hex_at(col, row);
  const bool western = (water_fronts(hex) & front_west) != 0 || hex_owner(hex) == 3;
  if (t == nullptr || t->kind != kind_naval || !western || !is_major(t->nation)) {
    show_mess_line(37);
    return;
  }
  if (srs_of(t->nation) <= 0) {
    show_mess_line(34);
    return;
  }
  // The hex it leaves is recorded on the counter, since send_grant_escorts_home and end_grant_step
  // both use it to bring the fleet back.
  t->col = static_cast<std::uint8_t>(col);
  t->row = static_cast<std::uint8_t>(row);
  move_top_unit(col, row, escort_col, escort_row);
  --srs_of(t->nation);
  ++grant_work.escorts;
  show_mess_line(38);
}

bool is_britains_excluded_fleet(int col, int row) {
  return (col == 4 && row == 26) || (col == 19 && row == 32);
}

void make_lend_lease_grant(int col, int row, unit_node* t) {
  const int granter = grant_work.granter;
  const int amount = lend_lease_amount;
  // The U.S.S.R. gets nothing yet. The amount waits in murmansk_grants, and pending_grant keeps
  // each granter's share so that recall_grants can pay it back.
  murmansk_grants[0] += amount;
  --srs_of(granter);
  nation(granter).pending_grant += amount;
  charge_granter(granter, ussr, amount, brp_cause::lend_lease_charged);
  lend_lease_amount = 0;
  t->used = 10;
  data_hooks.redraw_hex(col, row);
  data_hooks.redraw_hex(0, 5);
  reset_selection();
  play_ui.draw_window(panel_window);
  show_mess_line(31);
}

// Pays one redeployment and sends one required escort to the escort hex. No BRPs are charged here;
// end_grant_step does that once all the escorts are chosen.
void add_convoy_escort(int col, int row, unit_node* t) {
  t->col = static_cast<std::uint8_t>(col);
  t->row = static_cast<std::uint8_t>(row);
  move_top_unit(col, row, escort_col, escort_row);
  --srs_of(t->nation);
  ++grant_work.escorts;
  if (grant_work.fleets_needed > 0) --grant_work.fleets_needed;
  show_mess_line(grant_work.fleets_needed == 1 ? 39 : 38);
}

void carry_sea_grant(int col, int row, unit_node* t) {
  grant_work.fleet = t;
  t->selected = 1;
  data_hooks.redraw_hex(col, row);
  grant_work.fleet_col = col;
  grant_work.fleet_row = row;
  const hex_record& hex = hex_at(col, row);
  // The fleet must stand in a port or in a hex owned by nation 3. A refusal comes before any cost
  // and lets go of the fleet so that another can be clicked.
  if ((hex.terrain & terrain_port) == 0 && hex_owner(hex) != 3) {
    show_error(61);
    t->selected = 0;
    grant_work.fleet = nullptr;
    data_hooks.redraw_hex(col, row);
    return;
  }
  const int granter = grant_work.granter;
  const int recipient = grant_work.recipient;
  t->used = 10;
  t->selected = 0;
  data_hooks.redraw_hex(col, row);
  --srs_of(granter);
  grant_work.fleet = nullptr;
  // A grant of more than 20 BRPs needs two fleets. The first is already used and paid for, and it
  // is remembered so that an abort can undo it; the BRPs move only with the second.
  if (grant_work.fleets_needed == 2) {
    grant_work.fleets_needed = 1;
    grant_work.first_fleet = t;
    show_mess_line(39);
    return;
  }
  if (grant_amount != 0) {
    charge_granter(granter, recipient, grant_amount, brp_cause::grant_out);
    add_brps(recipient, grant_amount, brp_cause::grant_in);
  }
  first_set(granter).grant_recipients |= static_cast<std::uint8_t>(grant_bit(recipient));
  data_hooks.redraw_hex(0, 5);
  // The pointer is cleared before the reset, because reset_selection would otherwise hand back the
  // use and the redeployment of a fleet that really carried the grant.
  grant_work.first_fleet = nullptr;
  reset_selection();
  play_ui.draw_window(panel_window);
  show_mess_line(31);
}

// Units of a hex taken off into two lists, those passing the test and the others, each in
// stack order.
void split_stack(int col, int row, bool (*take)(const unit_node*), unit_node*& taken, unit_node*& rest) {
  // The tail pointers keep both lists in stack order. A list that receives no counter is not
  // written, so callers must pass heads that are already null.
  unit_node** taken_end = &taken;
  unit_node** rest_end = &rest;
  unit_node* u = hex_at(col, row).units;
  hex_at(col, row).units = nullptr;
  while (u != nullptr) {
    unit_node* next = u->next;
    u->next = nullptr;
    if (take(u)) {
      *taken_end = u;
      taken_end = &u->next;
    } else {
      *rest_end = u;
      rest_end = &u->next;
    }
    u = next;
  }
}

// Puts a list back on top of the hex's stack, in its order.
void put_back(int col, int row, unit_node* list) {
  if (list == nullptr) return;
  unit_node* last = list;
  while (last->next != nullptr) last = last->next;
  last->next = hex_at(col, row).units;
  hex_at(col, row).units = list;
}

bool computer_plays(int side) { return (computer_sides & (side == 2 ? 2 : 1)) != 0; }

}  // namespace

// Each major has its own bit, so several fit in one grant_recipients value. The bits do not follow
// the nation numbers, and any other number gives 0, which matches nothing.
int grant_bit(int n) {
  switch (n) {
    case 1: return 4;
    case 2: return 16;
    case 3: return 8;
    case 4: return 32;
    case 5: return 1;
    case 6: return 2;
    default: return 0;
  }
}

int grant_eligible(int n) {
  const int first = phasing_side == 2 ? 5 : 1;
  const int last = phasing_side == 2 ? 6 : 4;
  for (int m = first; m <= last; ++m) {
    if (allied(n, m)) return 1;
  }
  return 0;
}

// The ratio is Axis naval strength over escort strength, and a value on a boundary falls in the
// higher column: 9 against 18 is 0.5 and gives column 2.
int convoy_column(double ratio) {
  if (ratio < 1.0 / 3.0) return 0;
  if (ratio < 0.5) return 1;
  if (ratio < 1.0) return 2;
  if (ratio < 1.5) return 3;
  return 4;
}

// Clears the whole grant record and lists the phasing majors that can take part.
void start_grant_step() {
  set_phase(0, 2);
  const bool overland = overland_route_open() != 0;
  if (overland && phasing_side == 1) play_ui.show_message("The Overland Lend Lease route is open");
  if (!set_work_buffer(5)) fatal_crit(53);
  grant_work = grant_work_record{};
  grant_work_active = 1;
  grant_amount = 0;
  lend_lease_amount = 0;
  grant_fleet_chosen = 0;
  convoy_pending = 0;
  const int first = phasing_side == 2 ? 5 : 1;
  const int last = phasing_side == 2 ? 6 : 4;
  for (int n = first; n <= last; ++n) {
    if (nation(n).setup_order == phasing_side && grant_eligible(n) != 0 && grant_work.count < grant_nation_count) {
      grant_work.nations[static_cast<std::size_t>(grant_work.count++)] = n;
    }
  }
  // Delivery comes before the count of nations is tested, so lend-lease under way is settled even
  // when no new grant is possible.
  if (phasing_side == 1 && !overland) deliver_lend_lease();
  // A grant takes two nations, so a shorter list ends the step at once.
  if (grant_work.count <= 1) {
    end_grant_step();
    return;
  }
  play_ui.play_sound("cash.raw");
  show_mess_line(31);
}

void draw_grant_list() {
  if (grant_work_active == 0) return;
  // Each flag takes 70, and the row is centred on 148: three flags start at 148 - 105 = 43.
  flag_panel_offset = 148 - (grant_work.count * 70) / 2;
  for (int i = 0; i < grant_work.count; ++i) draw_flag_panel(grant_work.nations[static_cast<std::size_t>(i)], i);
}

// The first click takes the granter, the next the recipient, and the amount is asked for straight
// after that. Once a state is set, clicks here are ignored until the fleets are settled or the
// choice is reset.
void click_brp_grant(int x, int y) {
  if (grant_work_active == 0 || grant_work.state != 0) return;
  grant_amount = 0;
  if (grant_work.granter == 0) {
    choose_granter(x, y);
    return;
  }
  if (grant_work.recipient == 0 && !choose_recipient(x, y)) return;
  if (grant_work.recipient == 0) return;
  int method = 0;
  if (grant_work.recipient == ussr) {
    method = choose_soviet_method();
    if (method == 0) return;
  }
  const int most = grant_maximum(method);
  if (most <= 0) {
    reset_selection();
    return;
  }
  char title[80];
  char line[80];
  std::snprintf(title, sizeof title, "%s Grants to %s", nation_name(grant_work.granter),
                nation_name(grant_work.recipient));
  std::snprintf(line, sizeof line, "Select number of BRPS (%d Maximum)", most);
  const int k = std::clamp(play_ui.choose_number(title, line, most), 0, most);
  grant_amount = k;
  if (k == 0) {
    show_mess_line(31);
    drop_pair();
    return;
  }
  // BRPs under way, frozen BRPs and the new grant together may not pass 40. With 15 under way and
  // 20 frozen, a grant of 5 fits and one of 6 is refused.
  if (method == 1 && (murmansk_grants[0] + murmansk_grants[1] + k > 40 || k > 20)) {
    show_error(56);
    reset_selection();
    return;
  }
  // Linked capitals settle the grant at once without a fleet, whichever method was chosen.
  if (capitals_linked(grant_work.granter, grant_work.recipient)) {
    make_overland_grant(k);
    return;
  }
  if (srs_of(grant_work.granter) < k / 20 + 1) {
    show_mess_line(34);
    drop_pair();
    return;
  }
  grant_work.fleets_needed = static_cast<std::uint8_t>((k - 1) / 20 + 1);
  if (method == 2) {
    grant_work.state = 2;
  } else {
    grant_work.state = 1;
    // The amount is set aside for lend-lease alone; make_lend_lease_grant reads it when the fleet
    // is clicked.
    if (method == 1) lend_lease_amount = k;
  }
  show_mess_line(grant_work.fleets_needed == 1 ? 35 : 36);
}

void click_grant_fleet(int, int col, int row, int) {
  if (grant_work_active == 0 || grant_work.state == 0 || grant_work.fleet != nullptr) return;
  if (!is_map_position(col, row)) return;
  const hex_record& hex = hex_at(col, row);
  if (hex_controller(hex) == 0) return;
  const int granter = grant_work.granter;
  unit_node* t = hex.units;
  if (is_friendly_hex(granter, col, row) == 0) {
    show_error(57);
    return;
  }
  // A convoy that has its required escorts still accepts more, until the player ends the step.
  if (grant_work.state == 2 && grant_work.fleets_needed == 0) {
    add_further_escort(col, row, t);
    return;
  }
  // Every fleet of the grant must be the granter's own, in its own territory.
  if (hex_owner(hex) != granter || t == nullptr || t->nation != granter) {
    show_error(granter == 3 ? 58 : 59);
    return;
  }
  if (granter == 2 && is_britains_excluded_fleet(col, row)) {
    show_error(59);
    return;
  }
  grant_fleet_chosen = 1;
  // Only an unused naval counter of 9 factors will do. Answering yes gives up the grant and
  // returns any fleet or escorts chosen so far, while no keeps it waiting for another click.
  if (t->kind != kind_naval || t->used != 0 || counter_factors(t) != 9) {
    const bool used = t->kind == kind_naval && t->used != 0;
    if (play_ui.ask_yes_no(used ? "This fleet has already been used. Abort grant?"
                                : "Only a 9 factor fleet may be used. Abort grant?")) {
      reset_selection();
    } else {
      show_error(60);
    }
    return;
  }
  if (srs_of(granter) <= 0) {
    show_mess_line(34);
    return;
  }
  if (grant_work.recipient == ussr && grant_work.state == 1) {
    make_lend_lease_grant(col, row, t);
  } else if (grant_work.recipient == ussr && grant_work.state == 2) {
    add_convoy_escort(col, row, t);
  } else {
    carry_sea_grant(col, row, t);
  }
}

// May be called more than once in a step. A convoy with all its escorts is charged and marked
// pending, and the call returns so that more grants can be made; a call with nothing open fights
// the convoy and moves on to redeployment.
void end_grant_step() {
  if (grant_work_active != 0 && grant_work.state == 2 && grant_work.fleets_needed == 0) {
    char title[80];
    char line[80];
    std::snprintf(title, sizeof title, "%d ASW factors currently in Murmansk", murmansk_asw);
    std::snprintf(line, sizeof line, "Move up to %d ASW factors to Murmansk", sw_asw);
    const int asw = std::clamp(play_ui.choose_number(title, line, std::max(0, sw_asw)), 0, std::max(0, sw_asw));
    sw_asw -= asw;
    murmansk_asw += asw;
    const int k = grant_amount;
    charge_granter(grant_work.granter, ussr, k, brp_cause::convoy_charged);
    grant_work.convoy_brps += k;
    play_ui.draw_window(panel_window);
    convoy_pending = 1;
    // With the count still set, reset_selection would send these escorts home and refund their
    // redeployments.
    grant_work.escorts = 0;  // they sail with the convoy
    reset_selection();
    return;
  }
  // A granter has been chosen but no fleets are awaited, so the step stays open whatever the
  // answer is.
  if (grant_work_active != 0 && grant_work.granter != 0 && grant_work.state == 0) {
    if (play_ui.ask_yes_no("Do you wish to abort the grant")) {
      reset_selection();
      play_ui.draw_window(panel_window);
    }
    return;
  }
  // Escorts of a convoy grant that never got all its fleets do not sail with another.
  if (grant_work_active != 0) send_grant_escorts_home();
  if (convoy_pending != 0) resolve_murmansk_convoy();
  convoy_pending = 0;
  while (unit_node* u = hex_at(escort_col, escort_row).units) {
    u->used = 10;
    // Without a usable home hex, or with the escort hex itself as home, the top counter would
    // never leave and the loop would not end.
    if (!is_map_position(u->col, u->row) || (u->col == escort_col && u->row == escort_row)) break;
    move_top_unit(escort_col, escort_row, u->col, u->row);
  }
  set_phase(phase_redeployment, 0);
  set_work_buffer(0);
  grant_work_active = 0;
  start_sr_phase();
}

// Lifts the counters off both hexes, works down the BRPs through naval, air and convoy losses,
// credits what is left and puts the surviving counters back. Strengths are taken before any
// combat, so losses in the sea battle do not change the later sums.
void resolve_murmansk_convoy() {
  const int charged = grant_work.convoy_brps;
  int t = charged;
  unit_node* air = nullptr;
  unit_node* others = nullptr;
  unit_node* escorts = nullptr;
  unit_node* none = nullptr;
  split_stack(box_col, box_row, [](const unit_node* u) { return u->kind == kind_air; }, air, others);
  split_stack(escort_col, escort_row, [](const unit_node*) { return true; }, escorts, none);
  const int axis_naval = stack_strength(others);
  const int escort_factors = stack_strength(escorts);
  const int air_factors = stack_strength(air);
  int margin = escort_factors - (t - 1) / 20 + 1;
  const double ratio = escort_factors == 0 ? 999999.0 : static_cast<double>(axis_naval) / escort_factors;
  const int column = convoy_column(ratio);
  const int d = roll_die();
  int found = 0;
  int fight = 0;
  switch (column) {
    case 1:
      // In this column a roll of 1 finds the convoy without a battle or a direct loss.
      if (d == 1) found = 1;
      break;
    case 2:
      if (d <= 2) {
        found = fight = 1;
        // Finding the convoy costs a tenth here and a fifth or three tenths in the next two
        // columns, rounded down: of 40 BRPs, 36, 32 or 28 remain.
        t -= t / 10;
      }
      break;
    case 3:
      if (d <= 3) {
        found = fight = 1;
        t -= t / 5;
      }
      break;
    case 4:
      if (d <= 4) {
        found = fight = 1;
        t -= t * 3 / 10;
      }
      break;
    default:
      break;
  }
  if (fight != 0) {
    const int a = roll_die();
    const int b = roll_die();
    // The lower roll is asked, and a tie goes to the Axis.
    const int asked = a < b ? 1 : 2;
    if (computer_plays(asked)) {
      const int own = asked == 1 ? escort_factors : axis_naval;
      const int theirs = asked == 1 ? axis_naval : escort_factors;
      // The key is posted before the question so that it is waiting when the question opens. The
      // computer fights only with the greater strength.
      play_hooks.post_yes_no_key(own > theirs ? 1 : 0);
    }
    if (play_ui.ask_yes_no(asked == 1 ? "Axis Fleets Sortie, Do the Allies wish to engage in Naval Combat?"
                                      : "Axis Fleets Sortie, Does the Axis wish to engage in Naval Combat?")) {
      play_hooks.resolve_naval_combat(&others, &escorts, 0, 0);
    }
  }
  if (found != 0) margin = 0;
  int air_loss = 0;
  int air_lost = 0;
  for (int i = 0; i < air_factors; ++i) {
    // Each air factor rolls twice, for damage and for its own loss. Against a found convoy the
    // margin is 0, so a roll of 4 sinks 5 BRPs and only a second roll of 6 loses the factor.
    const int hit = roll_die() + found - margin;
    if (hit > 0) air_loss += hit;
    if (roll_die() + margin >= 6) ++air_lost;
  }
  t -= air_loss;
  if (air_lost > 0) play_hooks.take_air_factor_losses(&air, air_lost);
  const int halves = multiplier_halves();
  // With 5 ASW factors and 3 halves this stops 7. If murmansk_convoy is 10, the 3 left over cost 3
  // BRPs each, or 4 each when the convoy was found, and the ASW factors are used up.
  const int stopped = murmansk_asw * halves / 2;
  if (murmansk_convoy > stopped) {
    murmansk_convoy -= stopped;
    murmansk_asw = 0;
    t -= (found + 3) * murmansk_convoy;
  } else {
    // The unused part is turned back into factors: 7 stopped against 4 leaves 3, and 3 * 2 / 3
    // keeps 2 ASW factors.
    murmansk_asw = (stopped - murmansk_convoy) * 2 / halves;
    murmansk_convoy = 0;
  }
  const int arrived = std::max(0, t);
  if (arrived > 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%d BRPs arrived in the U.S.S.R.", arrived);
    play_ui.show_message(text);
    add_brps(ussr, arrived, brp_cause::convoy_arrived);
  } else {
    play_ui.show_message("No BRPs made it to Russia");
  }
  // The loss is measured against the amount charged, so it covers every cause at once.
  note_convoy_loss(charged - arrived);
  close_convoy_books();
  grant_work.convoy_brps = 0;
  // The escorts must be back on their hex before end_grant_step sends them home. In the box the
  // air units go back first and end up beneath the others.
  put_back(escort_col, escort_row, escorts);
  put_back(box_col, box_row, air);
  put_back(box_col, box_row, others);
  data_hooks.redraw_hex(escort_col, escort_row);
  data_hooks.redraw_hex(box_col, box_row);
}

int overland_route_open() {
  // One of these two hexes must be held by a nation of alignment 1, and after that a single hex of
  // the route is enough if it is also Allied, in supply for the U.S.S.R. and linked to the
  // Mediterranean.
  if (controller_alignment(42, 20) != 1 && controller_alignment(42, 17) != 1) return 0;
  static constexpr std::array<std::array<int, 2>, 4> route = {{{41, 26}, {40, 25}, {40, 24}, {39, 24}}};
  for (const auto& h : route) {
    if (controller_alignment(h[0], h[1]) == 1 && hex_in_supply(h[0], h[1], ussr, ussr) != 0 &&
        allied_med_link(h[0], h[1]) != 0) {
      return 1;
    }
  }
  return 0;
}

int allied_med_link(int col, int row) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& hex = hex_at(c, r);
      if (alignment_of(hex_owner(hex)) != 1 || (hex_landform(hex) & 4) == 0 || (water_fronts(hex) & front_med) == 0) {
        continue;
      }
      const int k = hex_controller(hex);
      if (has_safe_path_between(c, r, col, row, k, k) != 0) return 1;
    }
  }
  return 0;
}

int persian_route_open() { return persian_route_is_open(); }

int convoy_route_open(int col, int row) {
  // The hex must be held by the U.S.S.R. and have a safe path to (34, 7) or to the east edge,
  // whose last column is 50 on even rows and 49 on odd ones.
  if (!is_map_position(col, row) || hex_controller(hex_at(col, row)) != ussr) return 0;
  if (has_safe_path_between(col, row, 34, 7, ussr, ussr) != 0) return 1;
  for (int r = 0; r <= 25; ++r) {
    if (has_safe_path_between(col, row, r % 2 == 0 ? 50 : 49, r, ussr, ussr) != 0) return 1;
  }
  return 0;
}

// Looks only at columns 0 to 16 and rows 0 to 12. A single fleet of the nation in its own
// territory is enough; its size and use are tested later by click_grant_fleet.
int lacks_fleet_in_country(int n) {
  for (int col = 0; col <= 16; ++col) {
    for (int row = 0; row <= 12; ++row) {
      const hex_record& hex = hex_at(col, row);
      if (hex_owner(hex) != n) continue;
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->kind == kind_naval && u->nationality == n) return 0;
      }
    }
  }
  return 1;
}

void deliver_lend_lease() {
  if (nation(ussr).setup_order != 1) {
    // The U.S.S.R. is no longer an Allied major: what was under way is lost with it.
    murmansk_grants = {0, 0};
    for (int n = 1; n <= 4; ++n) nation(n).pending_grant = 0;
    redraw_grant_cells();
    return;
  }
  if (persian_route_is_open() != 0) {
    // Frozen BRPs travel with the new ones once the route is open again.
    const int amount = murmansk_grants[0] + murmansk_grants[1];
    // With 15 under way and 10 frozen, 25 arrive together.
    add_brps(ussr, amount, brp_cause::lend_lease_delivered);
    if (amount > 0) {
      char text[64];
      std::snprintf(text, sizeof text, "Russia receives %d BRPS from Lend Lease", amount);
      play_ui.show_message(text);
    }
    close_delivered_grants();
    murmansk_grants = {0, 0};
  } else {
    const int frozen = murmansk_grants[0];
    // The pending_grant shares are left alone here, so a recall or a later delivery still finds
    // them.
    murmansk_grants[1] += frozen;
    murmansk_grants[0] = 0;
    if (frozen != 0) play_ui.show_message("Axis has cut off lend lease route, BRPs are frozen");
  }
  redraw_grant_cells();
}

void close_delivered_grants() {
  for (int n = 1; n <= 4; ++n) {
    if (nation(n).pending_grant == 0) continue;
    // Each nation with a share in the delivery gives up one redeployment, whatever the size of its
    // share, but never goes below zero.
    if (srs_of(n) > 0) --srs_of(n);
    nation(n).pending_grant = 0;
  }
}

// Pays back frozen amounts too, because pending_grant keeps them until delivery.
void recall_grants() {
  for (int n = 1; n <= 4; ++n) {
    add_brps(n, nation(n).pending_grant, brp_cause::lend_lease_recalled);
    nation(n).pending_grant = 0;
  }
  murmansk_grants = {0, 0};
  redraw_grant_cells();
}

void reset_grant_records(int all) {
  for (int n = 1; n <= major_count; ++n) {
    // The recipient bits are cleared only on request, so the bar on granting back can outlast a
    // reset of the totals.
    if (all != 0) first_set(n).grant_recipients = 0;
    first_set(n).granted = 0;
  }
}

// Whoever holds the city takes its stored BRPs from the U.S.S.R., and the store is then emptied so
// that it pays only once. If 25 are taken from a total of 10, the captor still gets 25 and the
// U.S.S.R. ends at 0.
void capture_russian_brps() {
  struct held {
    int col;
    int row;
    std::int32_t* brps;
  };
  const std::array<held, 2> cities = {{{29, 3, &leningrad_brps}, {34, 7, &moscow_brps}}};
  for (const held& city : cities) {
    const int k = hex_controller(hex_at(city.col, city.row));
    if (k == ussr) continue;
    add_brps(k, *city.brps, brp_cause::city_capture);
    add_brps(ussr, -*city.brps, brp_cause::city_capture);
    if (nation(ussr).brp_total < 0) set_brps(ussr, 0, brp_cause::city_capture);
    *city.brps = 0;
  }
}

}  // namespace game

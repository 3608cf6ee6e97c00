// Diplomacy, minor activation and conquest.
#include "play/diplomacy.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "data/brp_books.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/shared_rules.h"
#include "data/messages.h"
#include "data/path_search.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/supply.h"
#include "play/turn_end.h"
#include "play/ui_calls.h"
#include "play/vichy.h"
#include "play/victory.h"
#include "play/year_start.h"
#include "ui/prompt.h"
#include "ui/state.h"

namespace game {

namespace {

constexpr const char* seize_text = "The Axis Player seizes %d factors of Italian Naval Units";

nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
// Row a, column b is a's view of b, stored apart from b's view of a, so code that changes a mutual
// relation has to write both bytes.
std::uint8_t& relation_byte(int a, int b) { return nation(a).relations[static_cast<std::size_t>(b)]; }
int nibble(int a, int b) { return relation_byte(a, b) & relation_mask; }
bool conquered(int n) { return nation(n).status == status_conquered; }
// In this code 1 and 2 are the two sides, 5 and 7 mark minors leaning to side 1 and side 2, and a
// conquered country gets 3 or 4. A conquered country therefore fails a test for 1 or 2.
int alignment(int n) { return nation(n).setup_order; }
int controller_at(int col, int row) { return hex_controller(hex_map[col][row]); }
bool has_bit13(const hex_record& h) { return (hex_flags(h) & flag_conquered) != 0; }
bool has_region(const hex_record& h) { return (hex_flags(h) & flag_region) != 0; }

void message(const char* text) { play_ui.show_message(text); }

// The hexes of a country as the conquest counts them.
bool is_hex_of(int country, const hex_record& h) {
  // Country 39 is marked by the region flag whatever the owner, so a flagged hex owned by 15
  // counts for 39 and not for 15. Each such hex has one claimant country here.
  if (country == 15) return hex_owner(h) == 15 && !has_region(h);
  if (country == 39) return has_region(h);
  return hex_owner(h) == country;
}

// One corridor claim: the hex's first ground unit or airbase, unless a counter friendly to
// the conqueror stands above it, claims the hexes of the country on its supply path.
void claim_supply_path(int col, int row, int country, int conqueror) {
  const unit_node* claimant = nullptr;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    // The stack is read from the top and this test comes first, so a counter friendly to the
    // conqueror blocks the claim only when it lies above the first ground unit or airbase.
    // Counters below the claimant are not looked at.
    if (is_friendly_nation(conqueror, u->nation, 1) != 0) return;
    if (u->kind == kind_ground || u->kind == kind_airbase) {
      claimant = u;
      break;
    }
  }
  if (claimant == nullptr) return;
  path_node* path = find_supply_path(claimant->nation, claimant->nationality, col, row);
  // The walk uses its own pointer so that the head of the path is still there to be freed. The
  // flag set on each hex keeps transfer_country_control from giving it to the conqueror later.
  for (const path_node* p = path; p != nullptr; p = p->parent) {
    if (!is_map_position(p->col, p->row)) continue;
    hex_record& h = hex_map[p->col][p->row];
    if (!is_hex_of(country, h)) continue;
    set_hex_flags(h, hex_flags(h) | flag_conquered);
    set_hex_controller(h, claimant->nation);
  }
  free_path_copy(path);
}

// Every minor ally under the nation loses its units.
void remove_minor_allies_units(int n) {
  for (int m = 7; m < nation_count; ++m) {
    if (nation(m).status == status_minor_ally && nation(m).controller == n) play_hooks.remove_nation_units(m);
  }
}

// --- Italian seizure ---

constexpr std::array<std::pair<int, int>, 6> southern_list = {{{17, 29}, {18, 29}, {19, 29}, {18, 30}, {19, 30}, {20, 30}}};
constexpr std::array<std::pair<int, int>, 6> central_list = {{{15, 24}, {16, 24}, {14, 25}, {15, 25}, {15, 26}, {16, 26}}};
constexpr std::array<std::pair<int, int>, 2> northern_pair = {{{15, 23}, {16, 22}}};

template <std::size_t n>
bool in_list(const std::array<std::pair<int, int>, n>& list, int col, int row) {
  return std::find(list.begin(), list.end(), std::pair{col, row}) != list.end();
}
template <std::size_t n>
bool list_has_axis_hex(const std::array<std::pair<int, int>, n>& list) {
  // One hex is enough. The test reads the controller's alignment, so a hex held by a conquered
  // country, whose alignment conquer_country set to 3 or 4, does not count.
  for (auto [c, r] : list) {
    if (alignment(controller_at(c, r)) == 2) return true;
  }
  return false;
}

bool has_axis_med_port() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 10; r < map_rows; ++r) {
      const hex_record& h = hex_map[c][r];
      if (is_valid_hex(c, r) != 0 && (water_fronts(h) & front_med) != 0 && (h.terrain & terrain_port) != 0 &&
          get_side(hex_controller(h)) == 2) {
        return true;
      }
    }
  }
  return false;
}

// The most factors a seized fleet may have in the port: the last of its seas decides.
int seizable_factors(int col, int row) {
  const int fronts = water_fronts(hex_map[col][row]);
  int most = 0;
  static constexpr int bits[] = {front_west, front_east, front_med};
  for (int i = 0; i < 3; ++i) {
    // The bits run in the same order as seized_sea_factors, and each match overwrites the last.
    // With 5 factors left, 3 in the east and 8 in the Mediterranean, a port on both gives min(5,
    // 8) = 5. A port on none of these seas gives 0.
    if ((fronts & bits[i]) != 0) most = std::min(seized_factors_left, seized_sea_factors[static_cast<std::size_t>(i)]);
  }
  return most;
}

bool is_german_port(int col, int row) {
  const hex_record& h = hex_map[col][row];
  return hex_controller(h) == 5 && (h.terrain & terrain_port) != 0;
}

// Moves the first counter of Italy's slot onto the hex under German control; its factors.
int place_seized_counter(int slot, int col, int row) {
  // The reference to the slot head lets the unlinking below update the nation record itself. The
  // slot must hold a counter, since the head is read without a test; both callers first get the
  // slot from find_naval_substitute.
  unit_node*& head = nation(6).slots[static_cast<std::size_t>(slot)];
  unit_node* u = head;
  head = u->next;
  // Only the nation changes. The nationality stays as it was, and italian_sea_factors counts by
  // nationality.
  u->nation = 5;
  u->next = hex_map[col][row].units;
  hex_map[col][row].units = u;
  data_hooks.redraw_hex(col, row);
  return u->type_rec != nullptr ? u->type_rec->factors : 0;
}

// A computer-played Axis places its seized fleets itself: the largest counter that fits in
// the first German port (map order) that takes one, until nothing fits.
void place_seized_fleets_by_computer() {
  bool placed = true;
  // Each pass places at most one counter and then starts again from the first hex, because the
  // smaller remainder changes what fits. With 5 left, placing a 4-factor counter leaves 1 for the
  // next pass. A pass that places nothing ends the loop.
  while (seized_factors_left > 0 && placed) {
    placed = false;
    for (int c = 0; c < map_cols && !placed; ++c) {
      for (int r = 0; r < map_rows && !placed; ++r) {
        if (is_valid_hex(c, r) == 0 || !is_german_port(c, r)) continue;
        const int most = seizable_factors(c, r);
        if (most <= 0) continue;
        const int slot = find_naval_substitute(6, most);
        if (slot == no_substitute) continue;
        // Taking off at least 1 makes the remainder shrink even when the counter reports 0
        // factors.
        seized_factors_left -= std::max(1, place_seized_counter(slot, c, r));
        placed = true;
      }
    }
  }
  seized_factors_left = 0;
}

// --- Countries taken by their key hexes ---

enum class test_form { region, list, single };
// A rule for taking a country by holding its key hexes. Only the first count entries of hexes are
// used, and the rest are zero filler. For list and single the first hex names the taker, so its
// place in the table matters.
struct country_test {
  int country;
  test_form form;
  std::array<std::pair<int, int>, 7> hexes;
  int count;
  int failing_holder;  // a key-hex holder that takes nothing (0 none)
};

constexpr std::array<country_test, 12> country_tests = {{
    {39, test_form::region, {{{27, 4}, {26, 5}, {26, 7}, {27, 9}, {26, 13}, {26, 15}, {28, 17}}}, 7, 0},
    {29, test_form::list, {{{26, 36}, {23, 36}, {20, 36}, {18, 34}}}, 4, 0},
    {28, test_form::single, {{{15, 29}}}, 1, 0},
    {38, test_form::list, {{{1, 29}, {1, 30}}}, 2, 0},
    {37, test_form::list, {{{12, 29}, {10, 28}, {7, 28}}}, 3, 0},
    {33, test_form::list, {{{36, 33}, {35, 33}}}, 2, 0},
    {26, test_form::list, {{{44, 28}, {43, 28}}}, 2, 26},
    {34, test_form::list, {{{41, 30}, {39, 33}}}, 2, 0},
    {32, test_form::single, {{{37, 36}}}, 1, 0},
    {27, test_form::single, {{{38, 36}}}, 1, 27},
    {31, test_form::list, {{{36, 36}, {35, 35}}}, 2, 0},
    {30, test_form::list, {{{33, 37}, {31, 37}, {33, 38}, {32, 38}}}, 4, 0},
}};

// Returns the nation that takes the country, or 0 when nobody does. It changes nothing itself;
// check_colony_conquests acts on the answer.
int country_taken_by(const country_test& t) {
  const int holder = nation(t.country).controller;
  if (t.form == test_form::region) {
    if (turn_number == 2 && phasing_side == 2) return 0;
    int first = 0;
    for (int i = 0; i < t.count; ++i) {
      auto [c, r] = t.hexes[static_cast<std::size_t>(i)];
      // Key hexes without the region flag are passed over, so the flagged ones alone must agree.
      // The first of them in table order names the taker, and the others need only be held by the
      // same side, not by the same nation.
      if (!has_region(hex_map[c][r])) continue;
      const int k = controller_at(c, r);
      if (first == 0) first = k;
      if (get_side(k) != get_side(first)) return 0;
    }
    // Nothing is taken if no key hex is flagged, if the present holder is itself conquered, or if
    // the takers are already on the holder's side.
    if (first == 0 || conquered(holder) || get_side(holder) == get_side(first)) return 0;
    return first;
  }
  auto [key_col, key_row] = t.hexes[0];
  const int c = controller_at(key_col, key_row);
  // 42 is what top_controller returns when no counter gives a nation, so it cannot take a country.
  // For 26 and 27 the failing holder is the country itself, which keeps it from taking its own
  // land.
  if (c == 42 || c == t.failing_holder) return 0;
  if (t.form == test_form::single) return c == holder ? 0 : c;
  // A partner on the holder's side takes the country only once the holder has been conquered. The
  // single form above is looser: there a different nation at the key hex is enough, even on the
  // same side.
  if (get_side(c) == get_side(holder) && !conquered(holder)) return 0;
  for (int i = 0; i < t.count; ++i) {
    auto [hc, hr] = t.hexes[static_cast<std::size_t>(i)];
    if (get_side(controller_at(hc, hr)) != get_side(c)) return 0;
  }
  return c;
}

}  // namespace

// --- Activation and alliances ---

void activate_minor_ally(int minor, int major) {
  if (minor <= 0 || minor >= nation_count || major <= 0 || major >= nation_count || conquered(minor)) return;
  nation_record& m = nation(minor);
  m.setup_order = nation(major).setup_order;
  // The minor's row and column both become a copy of the major's row. The entries between the two
  // then hold the major's relation to itself, which is why join_alliance has to run after this
  // loop.
  for (int j = 1; j < nation_count; ++j) {
    const std::uint8_t r = relation_byte(major, j);
    relation_byte(minor, j) = r;
    relation_byte(j, minor) = r;
  }
  const bool axis_major = get_side(major) == 2;
  // 17, 19 and 41 become allies under either side and 40 only under side 2. Other minors need
  // is_axis_minor_ally and a side 2 major. The rest count as intervened and bring the major no
  // BRPs.
  const bool ally = (is_axis_minor_ally(minor) != 0 && axis_major) || minor == 17 ||
                    minor == 19 || minor == 41 || (minor == 40 && axis_major);
  m.status = ally ? status_minor_ally : status_intervened;
  m.controller = static_cast<std::uint8_t>(major);
  set_units_controller(minor, major);
  join_alliance(minor, major);
  char text[150];
  if (ally) {
    std::snprintf(text, sizeof text, "%s is activated as a Minor-Ally of %s", nation_name(minor), nation_name(major));
    set_units_controller(minor, major);
    add_brps(major, m.brp_base, brp_cause::conquest);
    // Remembers who was paid, so that conquer_country can take the sum back. A minor with a base
    // of 20 gives its major 20 here and costs it 20 when it falls.
    m.conqueror = static_cast<std::uint8_t>(major);
  } else {
    std::snprintf(text, sizeof text, "%s has Intervened in %s", nation_name(major), nation_name(minor));
  }
  if (silent_activation == 0 && minor != 15) message(text);
}

// Passes alliances and wars held by one partner on to the other: if a is at war with 4, b is too
// afterwards. Only bytes involving a or b are written, so two third parties gain no link between
// themselves.
void join_alliance(int a, int b) {
  if (a <= 0 || a >= nation_count || b <= 0 || b >= nation_count) return;
  relation_byte(a, b) |= relation_allied;
  relation_byte(b, a) = relation_allied;
  for (int i = 1; i < nation_count; ++i) {
    if (i == a || i == b) continue;
    if (nibble(a, i) == relation_allied || nibble(i, a) == relation_allied) {
      relation_byte(i, b) |= relation_allied;
      relation_byte(b, i) |= relation_allied;
    } else if (relation_byte(b, i) == relation_allied || relation_byte(i, b) == relation_allied) {
      relation_byte(i, a) |= relation_allied;
      relation_byte(a, i) |= relation_allied;
    }
    if (mutually_at_war(a, i)) {
      relation_byte(i, b) |= relation_at_war;
      relation_byte(b, i) |= relation_at_war;
    } else if (mutually_at_war(b, i)) {
      relation_byte(i, a) |= relation_at_war;
      relation_byte(a, i) |= relation_at_war;
    }
  }
}

// Finds, in column order, the first foothold of the side a minor leans to, and activates the minor
// under that nation. Activation gives the minor the major's alignment, so the next call passes it
// by.
void activate_associated_minors() {
  for (int m = 7; m < nation_count; ++m) {
    const int e = alignment(m) == 5 ? 1 : (alignment(m) == 7 ? 2 : 0);
    if (e == 0 || m == 15) continue;
    int major = 0;
    for (int c = 0; c < map_cols && major == 0; ++c) {
      for (int r = 0; r < map_rows && major == 0; ++r) {
        const hex_record& h = hex_map[c][r];
        if (hex_owner(h) != m) continue;
        for (const unit_node* u = h.units; u != nullptr; u = u->next) {
          if (u->kind == kind_airbase || u->kind == kind_bridgehead) continue;
          if (alignment(u->nation) == e) {
            major = u->nation;
            break;
          }
          // This test sits inside the unit loop, so a hex controlled by the right side counts only
          // if some counter other than an airbase or bridgehead stands on it.
          if (alignment(hex_controller(h)) == e) {
            major = hex_controller(h);
            break;
          }
        }
      }
    }
    if (major != 0) activate_minor_ally(m, major);
  }
}

// --- Conquest ---

void conquer_country(int c, int a, int how) {
  if (c <= 0 || c >= nation_count || a <= 0 || a >= nation_count) return;
  nation_record& country = nation(c);
  // The earlier beneficiary pays back the full base for a minor but half for a major, rounded
  // down: a major with a base of 75 costs 37.
  if (country.conqueror != 0) {
    const int loss = c > major_count ? country.brp_base : country.brp_base / 2;
    add_brps(country.conqueror, -loss, brp_cause::conquest);
  }
  // The XOR flips the bit, so it removes the capital only while the mark is set.
  if (c == 40) hex_map[12][17].terrain ^= terrain_capital;
  if (c == 1) {
    file_hooks.clear_french_fortresses();
    choose_colony_sides();
    create_vichy_france();
  } else {
    // Has to come before transfer_country_control, where a ground unit or airbase still on the map
    // and not friendly to the conqueror could claim hexes along its supply path.
    play_hooks.remove_nation_units(c);
  }
  remove_minor_allies_units(c);
  if (c == 1) {
    reset_country_control(1);
    // Whatever nation 1 held or protected passes to the conqueror. State 1 means that the next
    // conquest of such a minor moves it to state 2, which opens the recapture check in
    // check_conquests.
    for (int n = 0; n < nation_count; ++n) {
      if (nation(n).controller == 1) {
        nation(n).controller = static_cast<std::uint8_t>(a);
        minor_recapture_state[static_cast<std::size_t>(n)] = 1;
      }
      if (minor_protector[static_cast<std::size_t>(n)] == 1) {
        minor_protector[static_cast<std::size_t>(n)] = a;
        minor_recapture_state[static_cast<std::size_t>(n)] = 1;
      }
    }
  }
  if (c == 4 && how == 1) place_soviet_garrisons();
  // Must run before the status changes below, because the branch for country 39 hands over hexes
  // only while 39 is not yet conquered.
  transfer_country_control(c, a);
  // Must run before the controller changes, since state 3 charges the BRPs to the nation that held
  // the country until now.
  update_minor_recapture_state(c, a);
  country.controller = static_cast<std::uint8_t>(a);
  // A fallen country joins its conqueror's side: Axis-held 4, Allied-held 3.
  country.setup_order = static_cast<std::uint8_t>(get_side(a) == 2 ? 4 : 3);
  if (c == 2 && alignment(3) != 1) {
    // The share is what gets lost, by turn within a cycle of four. On turn 8 (remainder 0) a value
    // of 40 drops by 30 to 10, while at remainder 3 nothing is lost. Fractions are cut off.
    static constexpr double share[] = {0.75, 0.5, 0.25, 0.0};
    const double k = share[turn_number % 4];
    sw_asw = static_cast<std::int32_t>(sw_asw - sw_asw * k);
  }
  relation_byte(c, c) |= relation_at_war | relation_allied;
  relation_byte(a, c) |= relation_at_war | relation_allied;
  country.status = status_conquered;
  set_brps(c, 0, brp_cause::conquest);
  country.growth_rate = 0;
  // Countries held from the start are announced by give_country instead, with a different last
  // argument, so the fall is not reported twice.
  if (country.held_from_start == 0) {
    const int side = c <= major_count ? other_side(phasing_side) : phasing_side;
    play_ui.announce_fall(nation_name(c), side, c, 0);
  }
  if (c == 1 || c == 40) play_hooks.load_ops_files();
}

// A country held from the start is conquered anew on each call, even if already conquered. Another
// country changes hands here only while its status is not yet conquered, so repeated calls for it
// do nothing.
void give_country(int c, int k) {
  if (c <= 0 || c >= nation_count) return;
  if (nation(c).held_from_start != 0) {
    conquer_country(c, k, 0);
    play_ui.announce_fall(nation_name(c), phasing_side, c, 1);
  }
  if (nation(c).status != status_conquered) conquer_country(c, k, 0);
}

// Works in passes whose order matters: supply paths claim and mark hexes first, then the country's
// other hexes go to the conqueror, and last the hexes it held in other countries are settled. The
// supply maps must exist during the claims, as barred_hexes is cleared for each one.
void transfer_country_control(int c, int a) {
  alloc_supply_maps(1);
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      if (!is_hex_of(c, hex_map[col][row])) continue;
      // Each claim searches on a clean map: the marks of one search would bar the next.
      barred_hexes->fill(0);
      claim_supply_path(col, row, c, a);
    }
  }
  free_supply_maps();

  if (c == 15) {
    for (int col = 0; col < map_cols; ++col) {
      for (int row = 0; row < map_rows; ++row) {
        hex_record& h = hex_map[col][row];
        if (has_bit13(h)) continue;
        // Hexes of the region held by 15 pass to 39 rather than to the conqueror. The other hexes
        // of 15 go to the conqueror whoever held them, unless a supply path has claimed them.
        if (has_region(h) && hex_controller(h) == 15) {
          set_hex_controller(h, 39);
        } else if (hex_owner(h) == 15 && !has_region(h)) {
          set_hex_controller(h, a);
        }
      }
    }
    return;
  }
  const int side = get_side(c);
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      hex_record& h = hex_map[col][row];
      if (c == 39) {
        if (!has_bit13(h) && has_region(h) && !conquered(39)) set_hex_controller(h, a);
        continue;
      }
      if (has_bit13(h)) {
        // For a major the mark is only needed during this transfer, so it is wiped wherever it
        // stands on the map while the claimed controller stays. For a minor the marks remain.
        if (c <= major_count) set_hex_flags(h, hex_flags(h) & ~flag_conquered);
        continue;
      }
      // Hexes that the other side had already taken stay with their holder.
      if (hex_owner(h) != c || get_side(hex_controller(h)) != side) continue;
      // Only the top counter is tested for war with the conqueror. top_controller then skips
      // bridgeheads, so a stack made up of bridgeheads alone leaves the hex at 42.
      if (h.units != nullptr && mutually_at_war(h.units->nation, a)) {
        set_hex_controller(h, top_controller(col, row));
      } else if (c == 2 && ((col == 4 && row == 26) || (col == 19 && row == 32)) && hex_controller(h) == 2) {
        set_hex_controller(h, 42);
      } else {
        set_hex_controller(h, a);
      }
    }
  }
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      hex_record& h = hex_map[col][row];
      // What is left under c now lies mostly in other countries. Unlike the pass above, a hostile
      // counter anywhere in the stack keeps the hex from the conqueror's settlement.
      if (has_bit13(h) || hex_controller(h) != c) continue;
      bool enemy = false;
      for (const unit_node* u = h.units; u != nullptr && !enemy; u = u->next) enemy = mutually_at_war(u->nation, a);
      const int owner = hex_owner(h);
      if (enemy) {
        set_hex_controller(h, top_controller(col, row));
      } else if (c == 1) {
        // Land held by 1 returns to its owner only if the owner is on the conqueror's side,
        // otherwise the conqueror gets it. For other fallen countries it returns to the owner, or
        // goes to 42 if the owner is conquered too.
        set_hex_controller(h, get_side(owner) == get_side(a) ? owner : a);
      } else {
        set_hex_controller(h, conquered(owner) ? 42 : owner);
      }
    }
  }
}

// Hands each occupied hex that 1 still owns and controls to the nation of its top counter,
// bridgeheads included. conquer_country does this before the transfer, whose side test reads the
// new controller.
void reset_country_control(int c) {
  for (auto& column : hex_map) {
    for (hex_record& h : column) {
      if (hex_owner(h) == c && hex_controller(h) == c && h.units != nullptr) set_hex_controller(h, h.units->nation);
    }
  }
}

int top_controller(int col, int row) {
  if (!is_map_position(col, row)) return 42;
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u->kind != kind_bridgehead) return u->nation;
  }
  return 42;
}

// Tracks who must retake a minor. The first conquest only records a protector. Later, state 1
// turns to 2 when the minor is lost and back to 1 when it is retaken, while in state 0 the new
// conqueror simply becomes protector. Majors are ignored.
void update_minor_recapture_state(int m, int n) {
  if (m <= major_count || m >= nation_count) return;
  auto& protector = minor_protector[static_cast<std::size_t>(m)];
  auto& state = minor_recapture_state[static_cast<std::size_t>(m)];
  if (protector == 0) {
    protector = n;
    return;
  }
  // In the last turn of each cycle of four, a conquest by the side without the initiative gets
  // state 3. If the minor falls again in that state, its holder at that moment pays its base.
  if (turn_number % 4 == 3 && phasing_side != initiative_side) {
    state = 3;
    return;
  }
  switch (state) {
    case 0: protector = n; break;
    case 1: state = 2; break;
    case 2: state = 1; break;
    case 3: {
      state = 1;
      add_brps(nation(m).controller, -nation(m).brp_base, brp_cause::conquest);
      break;
    }
    default: break;
  }
}

// --- The end of a combat phase ---

void check_conquests() {
  // Settles conquests for the side whose phase is ending. Majors that lost their capital earlier
  // are judged before new losses are entered, so a major has until the end of its own side's next
  // combat phase to retake it.
  if (in_minor_subturn()) return;
  auto& taken = move_combat_work.capital_taken;
  if (!conquered(6) && phasing_side == 2 && italy_must_surrender() != 0) {
    seize_italian_holdings();
    taken[6] = 5;
    nation(6).status = status_capital_lost;
    nation(6).controller = 5;
  }
  for (int n = 1; n < nation_count; ++n) {
    if (nation(n).status != status_capital_lost || alignment(n) != phasing_side) continue;
    // An entry of 0 means the capital was not retaken, so the country falls. The entry 5 for
    // nation 6 is the one written above on surrender, and makes it fall in the same call.
    if (taken[static_cast<std::size_t>(n)] == 0 || (n == 6 && taken[6] == 5)) {
      if (n == 6) {
        // The fleets must be counted before give_country, which has Italy's counters removed,
        // because italian_sea_factors reads them from the map.
        seized_sea_factors = {italian_sea_factors(front_west), italian_sea_factors(front_east),
                              italian_sea_factors(front_med)};
      }
      give_country(n, nation(n).controller);
      if (n == 6) {
        if ((computer_sides & 2) == 0) {
          offer_fleet_seizure();
        } else if (has_axis_med_port()) {
          const int total = seized_sea_factors[0] + seized_sea_factors[1] + seized_sea_factors[2];
          if (total > 0) {
            // With a roll of 4 and 5 factors in all, min(6, 5) = 5 factors are seized.
            seized_factors_left = std::min(roll_die() + 2, total);
            place_seized_fleets_by_computer();
          }
        }
      }
    } else {
      nation(n).status = status_normal;
      // Clearing the entry stops the next loop from reading the recapture as a fresh loss of the
      // capital.
      taken[static_cast<std::size_t>(n)] = 0;
    }
  }
  for (int n = 0; n < nation_count; ++n) {
    const int k = taken[static_cast<std::size_t>(n)];
    // Nation 4 is left out here because check_soviet_conquest decides its fall. An unconquered
    // major only loses its capital at this point, while other countries at war with the taker fall
    // at once.
    if (n == 4 || k == 0) continue;
    if (n <= major_count && !conquered(n) && mutually_at_war(n, k)) {
      nation(n).status = status_capital_lost;
      nation(n).controller = static_cast<std::uint8_t>(k);
    } else if (mutually_at_war(n, k)) {
      give_country(n, k);
    }
  }
  check_colony_conquests();
  for (int n = 7; n < nation_count; ++n) {
    const int p = minor_protector[static_cast<std::size_t>(n)];
    auto& state = minor_recapture_state[static_cast<std::size_t>(n)];
    if (p <= 0 || p >= nation_count || get_side(p) != phasing_side) continue;
    // The protector's side has ended its phase without the protector holding the minor. Say 2
    // protects a minor in state 1 and 5 takes it: the state becomes 2, then 2 pays the base here,
    // the state returns to 0 and 5 is the new protector. State 3 goes to 1 instead.
    if ((state != 2 && state != 3) || nation(n).controller == p) continue;
    state = state == 3 ? 1 : 0;
    if (!conquered(p)) {
      char text[150];
      std::snprintf(text, sizeof text, "%s has lost %d brps by failing to recapture %s", nation_name(p),
                    nation(n).brp_base, nation_name(n));
      message(text);
      add_brps(p, -nation(n).brp_base, brp_cause::penalty);
    }
    minor_protector[static_cast<std::size_t>(n)] = nation(n).controller;
  }
  check_game_end();
}

// Returns 1 only if all conditions hold: side 1 controls an occupied Italian hex outside the
// southern and central lists, the turn is 16 or later, no side 2 counter stands in 28, 29, 30, 37
// or 38, the listed hexes are not held well enough, and side 1 has the initiative.
int italy_must_surrender() {
  bool invaded = false;
  for (int c = 0; c < map_cols && !invaded; ++c) {
    for (int r = 0; r < map_rows && !invaded; ++r) {
      const hex_record& h = hex_map[c][r];
      if (hex_owner(h) != 6 || in_list(southern_list, c, r) || in_list(central_list, c, r)) continue;
      invaded = hex_has_ground_unit(c, r) != 0 && get_side(hex_controller(h)) == 1;
    }
  }
  if (!invaded || turn_number < 16) return 0;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      switch (hex_owner(hex_map[c][r])) {
        case 28: case 29: case 30: case 37: case 38: break;
        default: continue;
      }
      for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        if (alignment(u->nation) == 2) return 0;
      }
    }
  }
  // Holding out takes a southern hex together with a central or northern one. A southern hex alone
  // does not prevent surrender.
  if (list_has_axis_hex(southern_list) && (list_has_axis_hex(central_list) || list_has_axis_hex(northern_pair))) {
    return 0;
  }
  return initiative_side == 1 ? 1 : 0;
}

// Runs before the fleets are counted, so ports that 6 controlled pass as German ports in
// italian_sea_factors and can receive seized counters.
void seize_italian_holdings() {
  for (auto& column : hex_map) {
    for (hex_record& h : column) {
      if (hex_controller(h) == 6) set_hex_controller(h, 5);
    }
  }
  for (int n = 0; n < nation_count; ++n) {
    if (nation(n).controller == 6) nation(n).controller = 5;
    if (minor_protector[static_cast<std::size_t>(n)] == 6) minor_protector[static_cast<std::size_t>(n)] = 5;
  }
}

// Adds up the Italian naval factors on one sea, or returns 0 if 5 controls no port there. A hex
// touching two seas adds its fleets to the sum of each.
int italian_sea_factors(int w) {
  int sum = 0;
  bool german_port = false;
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& h = hex_map[c][r];
      if ((water_fronts(h) & w) == 0) continue;
      if (is_german_port(c, r)) german_port = true;
      for (const unit_node* u = h.units; u != nullptr; u = u->next) {
        if (u->kind == kind_naval && u->nationality == 6 && u->type_rec != nullptr) sum += u->type_rec->factors;
      }
    }
  }
  return german_port ? sum : 0;
}

void offer_fleet_seizure() {
  if (!has_axis_med_port()) return;
  const int total = seized_sea_factors[0] + seized_sea_factors[1] + seized_sea_factors[2];
  if (total == 0) return;
  seized_factors_left = std::min(roll_die() + 2, total);
  char text[100];
  std::snprintf(text, sizeof text, seize_text, seized_factors_left);
  message(text);
  show_mess_line(13);
  // The phase routes map clicks to the placing, and the nested event loop runs until a click sets
  // quit_flag. The flag is cleared afterwards so that it does not end the outer loop as well.
  push_phase(phase_seized_fleet, 0);
  play_ui.run_event_loop();
  quit_flag = 0;
}

void click_place_seized_fleet(int, int col, int row, int) {
  if (!is_map_position(col, row) || !is_german_port(col, row)) {
    show_error(109);
    return;
  }
  const int most = seizable_factors(col, row);
  char title[100];
  std::snprintf(title, sizeof title, "Axis Player May select up to %d Factors to Place in Hex", most);
  const int n = play_ui.choose_number(title, "Italian naval factors", most);
  const int slot = find_naval_substitute(6, n);
  // Choosing 0, or a number for which no counter is found, ends the whole seizure and gives up the
  // remaining factors. A click on a wrong hex above only shows an error and leaves the phase open.
  if (slot == no_substitute || n <= 0) {
    show_error(108);
    pop_phase();
    quit_flag = 1;
    return;
  }
  // The counter's real factors are taken off, not the number chosen. If 5 are left and a 4-factor
  // counter is placed, 1 remains and the phase stays open.
  seized_factors_left -= place_seized_counter(slot, col, row);
  if (seized_factors_left > 0) {
    char text[100];
    std::snprintf(text, sizeof text, seize_text, seized_factors_left);
    data_hooks.show_prompt(text);
  } else {
    pop_phase();
    quit_flag = 1;
  }
}

void check_colony_conquests() {
  // The table order matters, because a country given away here changes the holders and statuses
  // that later entries read.
  for (const country_test& t : country_tests) {
    const int r = country_taken_by(t);
    if (r != 0) give_country(t.country, r);
  }
  // A bit in britain_penalties makes each of the two losses count once, even if the place is
  // retaken and falls again.
  if ((britain_penalties & 1) == 0 && alignment(controller_at(4, 26)) == 2) {
    message("Britain loses 25 BRPS because the Gibraltar has fallen");
    add_brps(2, -25, brp_cause::penalty);
    britain_penalties |= 1;
  }
  if ((britain_penalties & 2) == 0 && alignment(controller_at(31, 37)) == 2 &&
      alignment(controller_at(33, 38)) == 2 && !conquered(2)) {
    message("Britain loses 25 BRPS because the Suez and Alexandria have fallen");
    // This loss stops at 0: a total of 60 becomes 35, and a total of 15 becomes 0.
    set_brps(2, std::max(0, nation(2).brp_total - 25), brp_cause::penalty);
    britain_penalties |= 2;
  }
}

// Once 4 is conquered its alignment is no longer 1, so later calls stop here. The surrender result
// is passed on as the manner of conquest, and a value of 1 makes conquer_country place garrisons.
void check_soviet_conquest() {
  if (alignment(4) != 1) return;
  int query = 0;
  const int r = check_soviet_surrender(&query);
  if (r != 0) conquer_country(4, alignment(5) == 2 ? 5 : 6, r);
}

// The edge zigzags between odd rows of column 49 and even rows of column 50, and column 49 is
// searched first. If 4 controls none of these hexes the result is 0, and col and row keep their
// old values.
int find_east_urals_hex(int& col, int& row) {
  for (int c : {49, 50}) {
    for (int r = 0; r < map_rows; ++r) {
      const bool edge = (c == 50 && r % 2 == 0) || (c == 49 && r % 2 == 1);
      if (edge && controller_at(c, r) == 4) {
        col = c;
        row = r;
        return 1;
      }
    }
  }
  return 0;
}


}  // namespace game

// Vichy France and the colonies.
#include "play/vichy.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/brp_books.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/line_files.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "play/diplomacy.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/redeploy.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "ui/prompt.h"
#include "ui/state.h"

namespace game {

namespace {

// Nation numbers: they index nation_table and also stand in hex owners, hex controllers and the
// units' nationality, so a change here must match all of those and the map data.
constexpr int vichy = 40;
constexpr int free_french = 41;
constexpr int vichy_col = 12;
constexpr int vichy_row = 17;

nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
bool conquered(int n) { return nation(n).status == status_conquered; }
// The setup_order field doubles as the alignment: 1 and 2 are compared as the two sides, and
// create_vichy_france stores 6 in it for Vichy.
int alignment(int n) { return nation(n).setup_order; }
int controller_at(int col, int row) { return hex_controller(hex_map[col][row]); }
bool allied_major(int n) { return alignment(n) == 1; }
// A counter without a type record counts as 0 factors, so the allowance sums need no null test.
int factors_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }

void message(const char* text) { play_ui.show_message(text); }

// The colony's name in the texts of its choice.
const char* colony_name(int c) {
  switch (c) {
    case 28: return "Tunisia";
    case 33: return "Lebanon-Syria";
    case 37: return "Algeria";
    case 38: return "Morocco";
    default: return "";
  }
}

void announce_colony(int c, bool free) {
  char text[60];
  std::snprintf(text, sizeof text, "%s is %s", colony_name(c), free ? "Free French" : "Vichy French");
  message(text);
}

// A colony rolls for its side while nation 1 still controls it; one already lost to another
// controller is left as it is.
bool takes_part(int c) { return nation(c).controller == 1; }

void eliminate(hex_record& h, unit_node* u, int col, int row) {
  play_hooks.eliminate_unit(&h.units, u);
  data_hooks.make_hex_visible(col, row);
}

// Step 3 of the creation for one hex: the French units inside Vichy's territory turn Vichy,
// every French fleet and the Allied units in Vichy's own land leave the map.
void convert_hex(int col, int row) {
  // Works on one hex and is run over the whole map by create_vichy_france. The owner changes
  // before the units are looked at, so the tests below read the new owner.
  hex_record& h = hex_map[col][row];
  const int owner = hex_owner(h);
  if (owner == 1 && hex_controller(h) == vichy) {
    set_hex_owner(h, vichy);
    data_hooks.redraw_hex(col, row);
  }
  // An elimination changes the list being walked, so the walk starts again from the top instead of
  // following u->next. Nothing is counted twice: a converted air unit no longer has nationality 1
  // when the second walk meets it.
  bool restart = true;
  while (restart) {
    restart = false;
    for (unit_node* u = h.units; u != nullptr; u = u->next) {
      const int nat = u->nationality;
      if (u->kind == kind_naval && (nat == 1 || nat == free_french || nat == vichy)) {
        u->nationality = vichy;
        // The factors must be added before the elimination, while the counter can still be read.
        // clamp_allowance bounds the sum, and create_vichy_france halves the total later.
        nation(vichy).naval_left = clamp_allowance(nation(vichy).naval_left + factors_of(u));
        eliminate(h, u, col, row);
        restart = true;
        break;
      }
      const int o = hex_owner(h);
      const int k = hex_controller(h);
      // Both owner and controller must be France or Vichy. A French unit on a hex that fails
      // either test keeps nationality 1 and is left for place_stray_french_units.
      if (nat == 1 && (o == 1 || o == vichy) && (k == 1 || k == vichy)) {
        u->nationality = u->nation = vichy;
        if (u->kind == kind_air) nation(vichy).air_left = clamp_allowance(nation(vichy).air_left + factors_of(u));
        continue;
      }
      const bool unit_kind = u->kind == kind_ground || u->kind == kind_naval || u->kind == kind_air ||
                             u->kind == kind_airbase;
      if (!unit_kind) continue;
      if (get_side(u->nationality) == 2 || u->nationality == 1 || u->nationality == vichy) continue;
      // Reached by units that are neither on side 2 nor French nor Vichy. They go when the hex
      // lies in the special block, or when Vichy controls it and its owner is marked
      // held_from_start; elsewhere they stay.
      if (in_special_block(col, row) != 0 || (k == vichy && nation(o).held_from_start != 0)) {
        eliminate(h, u, col, row);
        restart = true;
        break;
      }
    }
  }
}

// Step 4: a French unit outside goes to the side of the nearest Free French or Vichy hex.
void place_stray_french_units() {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      // The strays are collected first because move_unit may relink the list while it is walked. A
      // unit moved to a hex further on in the scan is not picked up again, since its nationality
      // is no longer 1.
      std::vector<unit_node*> strays;
      for (unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
        if (u->nationality == 1 && u->kind != kind_bridgehead) strays.push_back(u);
      }
      for (unit_node* u : strays) {
        int best = -1;
        int best_col = 0;
        int best_row = 0;
        for (int c = 0; c < map_cols; ++c) {
          for (int r = 0; r < map_rows; ++r) {
            const int k = controller_at(c, r);
            if (k != free_french && k != vichy) continue;
            // Distance is the plain sum of column and row differences, not hex steps: from (10,
            // 10) to (12, 11) it is 3. The strict comparison below keeps the first hex found on a
            // tie, in column and then row order.
            const int d = std::abs(c - col) + std::abs(r - row);
            if (best < 0 || d < best) {
              best = d;
              best_col = c;
              best_row = r;
            }
          }
        }
        // With no Free French or Vichy hex on the map there is no side to take: the unit stays
        // French and a message is shown for each such unit.
        if (best < 0) {
          message("error:num=1000");
          continue;
        }
        const int side = controller_at(best_col, best_row);
        u->nationality = static_cast<std::uint8_t>(side);
        // A Free French unit is moved to the hex that decided its side. A unit that turns Vichy is
        // not moved here, and create_vichy_france clears Vichy's units from the map right
        // afterwards.
        if (side == free_french) {
          // A Free French unit serves under the Free French's controller.
          const int holder = nation(free_french).controller;
          u->nation = static_cast<std::uint8_t>(holder != 0 ? holder : free_french);
          move_unit(u, col, row, best_col, best_row);
        }
      }
    }
  }
}

// Step 7: every ground slot keeps max(1, n / 2) of its n counters; the rest are destroyed.
void halve_vichy_slots() {
  for (unit_node*& head : nation(vichy).slots) {
    // The first counter's kind stands for the whole slot. The loop variable is a reference to the
    // pointer in the record, not a copy of it.
    if (head == nullptr || head->kind == kind_naval || head->kind == kind_air) continue;
    int n = 0;
    for (const unit_node* u = head; u != nullptr; u = u->next) ++n;
    // Integer division rounds down: 5 counters leave 2, 3 leave 1, and a single counter survives
    // through the max.
    const int keep = std::max(1, n / 2);
    unit_node* last = head;
    for (int i = 1; i < keep; ++i) last = last->next;
    unit_node* rest = last->next;
    // The list is cut before the tail is freed, so the kept counters do not end in a pointer to
    // freed ones.
    last->next = nullptr;
    free_unit_list(rest);
  }
}

}  // namespace

// --- The colonies ---

void choose_colony_sides() {
  bool free_french_units = false;
  if (takes_part(33)) {
    // An odd roll means Free French. Lebanon-Syria has a roll of its own, made only if France
    // still holds it.
    if (roll_die() % 2 == 1) {
      announce_colony(33, true);
      free_french_units |= make_colony_free_french(33) != 0;
    } else {
      announce_colony(33, false);
      make_colony_vichy(33);
    }
  }
  static constexpr int africa[] = {28, 37, 38};
  if (std::any_of(std::begin(africa), std::end(africa), takes_part)) {
    // One roll decides for Tunisia, Algeria and Morocco together. Those no longer held by France
    // are skipped in the loop, but a single remaining one is enough to cause the roll.
    const bool free = roll_die() % 2 == 1;
    for (int c : africa) {
      if (!takes_part(c)) continue;
      if (free) {
        announce_colony(c, true);
        free_french_units |= make_colony_free_french(c) != 0;
      } else {
        make_colony_vichy(c);
        announce_colony(c, false);
      }
    }
  }
  // Activation waits until both rolls are settled, so it happens once however many colonies
  // turned, and not at all if no unit changed sides.
  if (free_french_units) activate_minor_ally(free_french, 2);
}

int make_colony_free_french(int c) {
  if (conquered(c) && alignment(nation(c).controller) == 2) return 1;
  // The colony goes to nation 2 while that is unconquered, otherwise to the Free French. Converted
  // units get nationality 41 in both cases; only the nation they serve under follows the holder.
  int holder = free_french;
  if (!conquered(2)) {
    holder = 2;
    nation(c).controller = 2;
  }
  int changed = 0;
  for (auto& column : hex_map) {
    for (hex_record& h : column) {
      // Only hexes still controlled by France change hands, so parts of the colony taken by others
      // stay with them.
      if (hex_owner(h) != c || hex_controller(h) != 1) continue;
      set_hex_controller(h, holder);
      for (unit_node* u = h.units; u != nullptr; u = u->next) {
        if (u->nationality != 1) continue;
        u->nationality = free_french;
        u->nation = static_cast<std::uint8_t>(holder);
        changed = 1;
      }
    }
  }
  return changed;
}

void make_colony_vichy(int c) {
  for (auto& column : hex_map) {
    for (hex_record& h : column) {
      // Unlike the Free French case, every hex of the colony goes to Vichy, whoever controlled it.
      // Units of other nationalities on those hexes are left unchanged.
      if (hex_owner(h) != c) continue;
      set_hex_controller(h, vichy);
      for (unit_node* u = h.units; u != nullptr; u = u->next) {
        if (u->nationality == 1) u->nationality = u->nation = vichy;
      }
    }
  }
  nation(c).controller = vichy;
  minor_protector[static_cast<std::size_t>(c)] = vichy;
}

// --- Vichy France ---

void create_vichy_france() {
  nation_record& v = nation(vichy);
  v.controller = 0;
  // The control file has to be loaded before the conversion, because convert_hex and the
  // nearest-hex search both decide by the controllers on the map.
  load_control_file(vichy, "vichy.con");
  hex_map[vichy_col][vichy_row].terrain |= terrain_capital;

  // vichy_state holds 77 while hexes are converted and units removed, and gets its old value back
  // afterwards. An early return added between the two would leave 77 behind.
  const std::int32_t saved_state = vichy_state;
  vichy_state = 77;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) convert_hex(col, row);
  }
  // Runs after the whole map is converted, so the units still French are those outside Vichy's
  // territory. Vichy's own units and the fleets are removed after that, once every unit has its
  // side.
  place_stray_french_units();
  play_hooks.remove_nation_units(vichy);
  play_hooks.remove_french_fleets();
  vichy_state = saved_state;

  // The allowances were counted once as the fleets and air units left; half, rounded up.
  halve_vichy_slots();
  // Adding 1 before the division rounds up: 7 factors become 4, 8 become 4. The setup values get
  // the same figure as what is left.
  v.air_left = v.setup_air = static_cast<std::uint8_t>((v.air_left + 1) / 2);
  v.naval_left = v.setup_naval = static_cast<std::uint8_t>((v.naval_left + 1) / 2);

  // France's slots 3 to 12 replace Vichy's, whose counters are freed.
  nation_record& france = nation(1);
  for (std::size_t s = 3; s <= 12; ++s) {
    free_unit_list(v.slots[s]);
    // The chains change owner by pointer. Clearing France's slot keeps one owner per counter, so a
    // later freeing of France's lists cannot reach them.
    v.slots[s] = france.slots[s];
    france.slots[s] = nullptr;
  }
  // While this count is 0 neither offer can be made: offer_vichy_change wants at least 1 for
  // Germany and 2 for Britain.
  france_fall_turns = 0;
  v.setup_order = 6;
  auto make_vichy = [](unit_node* head) {
    for (unit_node* u = head; u != nullptr; u = u->next) {
      u->nationality = u->nation = vichy;
      u->col = 0;
      u->row = 0;
    }
  };
  // Done after the exchange of slots, so the counters taken over from France are relabelled too.
  for (unit_node* head : v.slots) make_vichy(head);
  make_vichy(v.airbases);
  hex_map[vichy_col][vichy_row].terrain |= terrain_capital;
}

// --- The offers ---

void offer_vichy_change() {
  data_hooks.show_prompt("");
  phase_title = "BUILD UNITS PHASE";
  play_ui.draw_window(11);
  char question[100];
  // Every path in this branch returns. The British offer below is therefore reached when side 2 is
  // not phasing, or when it is and vichy_state is already 2.
  if (phasing_side == 2 && vichy_state != 2) {
    nation_record& germany = nation(5);
    if (france_fall_turns < 1 || germany.brp_total < 5) return;
    const int m = vichy_die_modifier();
    // The computer's answer is queued before the question is asked, so that ask_yes_no finds it
    // waiting. It accepts when the modifier is above 0.
    if ((computer_sides & 2) != 0) play_hooks.post_yes_no_key(m > 0 ? 1 : 0);
    std::snprintf(question, sizeof question, "Does Germany wish to attempt Vichy Activation( %d) for 5 BRPS?", m);
    if (!play_ui.ask_yes_no(question)) return;
    // Success needs 6 or more after the modifier: with +2 a roll of 4 is enough. The 5 BRPs are
    // paid whether the attempt succeeds or fails, but not when the question is declined.
    const int r = roll_die() + m;
    set_brps(5, std::max(0, germany.brp_total - 5), brp_cause::vichy);
    if (r >= 6) {
      activate_minor_ally(vichy, 5);
      vichy_state = 2;
    } else {
      message("Vichy Activation Failed");
    }
    return;
  }
  nation_record& britain = nation(2);
  // The capital flag is part of the test because deactivate_vichy removes it, which closes this
  // offer after a success.
  if (france_fall_turns < 2 || britain.brp_total < 5 || alignment(2) != 1 || conquered(2) ||
      (hex_map[vichy_col][vichy_row].terrain & terrain_capital) == 0) {
    return;
  }
  const int m = vichy_die_modifier();
  // The computer tries from a modifier of -2 downwards, where a roll of 3 or less succeeds.
  if ((computer_sides & 1) != 0) play_hooks.post_yes_no_key(m < -1 ? 1 : 0);
  std::snprintf(question, sizeof question, "Does Britain wish to attempt Vichy Deactivation( %d) for 5 BRPS?", m);
  if (!play_ui.ask_yes_no(question)) return;
  // Low totals succeed here, the reverse of the German attempt: with modifier 0 only a 1 will do,
  // while +1 or more rules success out on a die that starts at 1.
  const int r = roll_die() + m;
  set_brps(2, std::max(0, britain.brp_total - 5), brp_cause::vichy);
  if (r <= 1) {
    deactivate_vichy();
    message("Vichy France Deactivated");
    vichy_state = 1;
  } else {
    message("Vichy Deactivation Failed");
  }
}

// One modifier serves both offers: positive terms help Germany's activation, negative ones
// Britain's deactivation. The terms add up independently, from -6 to +7 at the extremes. If just
// the first and third apply, m is 3 and Germany needs a roll of 3.
int vichy_die_modifier() {
  struct term {
    bool (*applies)();
    int change;
  };
  // The lambdas capture nothing, so they convert to plain function pointers and the table can be
  // constant; each condition still reads the live game state on every call.
  static constexpr term terms[] = {
      {[] { return !allied_major(controller_at(19, 32)); }, 1},
      {[] { return !allied_major(controller_at(31, 37)) || !allied_major(controller_at(33, 38)); }, 2},
      {[] { return !allied_major(controller_at(4, 26)); }, 2},
      {[] { return alignment(17) == 1 || alignment(17) == 4 || alignment(17) == 5; }, -2},
      {[] { return mutually_at_war(3, 5); }, -1},
      {[] {
         // All four colonies must be controlled from side 1; a single one elsewhere loses the
         // whole -1.
         return get_side(nation(28).controller) == 1 && get_side(nation(38).controller) == 1 &&
                get_side(nation(33).controller) == 1 && get_side(nation(37).controller) == 1;
       },
       -1},
      {[] { return axis_in_north_africa() == 0; }, -1},
      {[] { return allied_near_vichy() != 0; }, -1},
      {[] { return mutually_at_war(3, vichy) || mutually_at_war(2, vichy); }, 2},
  };
  int m = 0;
  for (const term& t : terms) {
    if (t.applies()) m += t.change;
  }
  return m;
}

int axis_in_north_africa() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (is_north_africa_country(c, r) == 0) continue;
      for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        // Tests the nation a unit serves under, not its nationality.
        if (u->nation == vichy || get_side(u->nation) == 2) return 1;
      }
    }
  }
  return 0;
}

int allied_near_vichy() {
  // The box is the capital's hex (12, 17) plus and minus 6 each way, so hex_distance is worked out
  // for these candidates and not for the whole map.
  for (int c = 6; c <= 18; ++c) {
    for (int r = 11; r <= 23; ++r) {
      if (is_valid_hex(c, r) == 0 || hex_owner(hex_map[c][r]) == 2) continue;
      if (hex_distance(c, r, vichy_col, vichy_row) > 6) continue;
      for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        if (u->nationality != 2 && u->nationality != 3) continue;
        // A ground unit without a type record cannot be recognised as airborne and counts as a
        // unit nearby.
        const bool airborne = u->kind == kind_ground && u->type_rec != nullptr &&
                              u->type_rec->ground_class == class_airborne;
        if (!airborne) return 1;
      }
    }
  }
  return 0;
}

void deactivate_vichy() {
  // XOR clears the flag only if it is set on entry, which offer_vichy_change has checked. A second
  // call would set it again.
  hex_map[vichy_col][vichy_row].terrain ^= terrain_capital;
  play_hooks.remove_nation_units(vichy);
  play_hooks.remove_french_fleets();
  for (auto& column : hex_map) {
    for (hex_record& h : column) {
      if (hex_owner(h) != vichy) continue;
      // Home hexes must be settled before the next pass, which handles whatever Vichy still
      // controls elsewhere. In the other order, empty home hexes would get controller 42 there.
      set_hex_owner(h, 1);
      set_hex_controller(h, 5);
    }
  }
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      hex_record& h = hex_map[c][r];
      if (hex_controller(h) != vichy) continue;
      // Vichy's units are already gone, so a unit found here belongs to someone else. Air and
      // naval units hold the hex as ground units do.
      bool held = hex_has_ground_unit(c, r) != 0;
      for (const unit_node* u = h.units; u != nullptr && !held; u = u->next) {
        held = u->kind == kind_air || u->kind == kind_naval;
      }
      set_hex_controller(h, held ? top_controller(c, r) : 42);
    }
  }
}

// --- Neutral garrisons ---

void place_neutral_garrison(int col, int row) {
  // A reference to the slot itself, so that taking the first counter below shortens the pool. An
  // empty pool or a position off the map leaves everything unchanged.
  unit_node*& head = nation(4).slots[3];
  if (head == nullptr || !is_map_position(col, row)) return;
  unit_node* u = head;
  head = u->next;
  u->nationality = 0;
  u->nation = 0;
  // The old link may be overwritten because the slot's head has already moved on to the next
  // counter.
  u->next = hex_map[col][row].units;
  hex_map[col][row].units = u;
  data_hooks.redraw_hex(col, row);
}

void place_soviet_garrisons() {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& h = hex_map[c][r];
      // Hexes are served in column and then row order; once the slot is empty, the remaining
      // objectives get no garrison.
      if (hex_controller(h) == 4 && (h.terrain & terrain_objective) != 0) place_neutral_garrison(c, r);
    }
  }
}

}  // namespace game

// Attrition combat: entries, the two tables, the caps, the sub-step machine and its clicks.
#include "combat/attrition.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <string>

#include "combat/combat_steps.h"
#include "combat/displacement.h"
#include "combat/elimination.h"
#include "combat/hooks.h"
#include "combat/state.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/state.h"
#include "platform/picture.h"
#include "play/diplomacy.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/placement.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "ui/game_screen.h"
#include "ui/state.h"

namespace game {

// Called once no attrition entry is left to resolve, or when there is none to start with. It is
// the only way control passes back to the combat phase from here, so whatever replaces the default
// must carry the phase on.
void (*after_attrition)() = continue_combat_phase;

namespace {

// Rows die 1..6, columns 1-10, 11-20, ..., 61 and more factors.
constexpr std::array<std::array<std::uint8_t, 7>, 6> units_table = {{
    {1, 2, 3, 4, 5, 6, 7},
    {1, 2, 3, 4, 5, 6, 7},
    {0, 1, 3, 4, 5, 6, 7},
    {0, 1, 2, 3, 4, 5, 6},
    {0, 1, 2, 3, 3, 4, 5},
    {0, 0, 1, 2, 3, 4, 4},
}};
// Same rows and columns as units_table, and one die reads both. In each cell the hex loss is no
// larger than the unit loss, so a roll without unit losses has no hex losses either, and sub-step
// 1 may end the entry on zero units alone.
constexpr std::array<std::array<std::uint8_t, 7>, 6> hexes_table = {{
    {0, 1, 2, 3, 4, 4, 4},
    {0, 0, 1, 2, 3, 3, 3},
    {0, 1, 0, 1, 2, 2, 2},
    {0, 0, 1, 1, 1, 2, 2},
    {0, 0, 0, 0, 1, 1, 2},
    {0, 0, 0, 0, 0, 1, 2},
}};

constexpr const char* done_prompt_units = "Defender must select %d ground unit(s) to eliminate";
constexpr const char* pick_prompt =
    "Attacker: Select up to %d adjacent hex(es) that the defender must retreat from";
constexpr const char* advance_prompt =
    "Attacker: Select one or two adjacent red-outlined units to advance";
constexpr const char* retreat_prompt = "Defender: Select a marked ground unit to retreat";
constexpr const char* minor_ally_refusal = "This minor allied unit cannot advance into this hex";
constexpr const char* minor_refusal = "Minor country units cannot leave their country";

nation_record& nation_at(int n) { return nation_table[static_cast<std::size_t>(n)]; }

// The relation as nation a records it towards b; the reverse direction is a separate field and is
// not looked at. Numbers outside 1..nation_count-1 give 0, so callers can pass a hex's controller
// without testing it first.
int relation_nibble(int a, int b) {
  if (a <= 0 || a >= nation_count || b <= 0 || b >= nation_count) return 0;
  return nation_at(a).relations[static_cast<std::size_t>(b)] & relation_mask;
}

// Guards the table range before asking for a war that both sides record. A nation number of 0 or
// below is at war with nobody.
bool at_war(int a, int b) {
  if (a <= 0 || a >= nation_count || b <= 0 || b >= nation_count) return false;
  return mutually_at_war(a, b);
}

const char* nation_adjective(int n) {
  return n > 0 && n < nation_count ? nation_adjectives[static_cast<std::size_t>(n)].data() : "";
}

int alignment_of(int n) { return n > 0 && n < nation_count ? nation_at(n).setup_order : 0; }

// The option a nation holds on a front, 0 when the nation or the front is out of range.
int option_of(int n, int front) {
  if (n <= 0 || n >= nation_count || front < 0 || front > 2) return 0;
  return nation_at(n).front_options[static_cast<std::size_t>(front)];
}

int factors_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->factors : 0; }
int class_of(const unit_node* u) { return u->type_rec != nullptr ? u->type_rec->ground_class : 0; }

// The minor nation whose sub-turn is running, or 0 outside one. Callers read 0 as "no restriction"
// and otherwise limit units and hexes to that nation.
int subturn_nation() {
  if (!in_minor_subturn()) return 0;
  return move_combat_work.minor_list[static_cast<std::size_t>(move_combat_work.minor_index)];
}

bool computer_plays(int side) { return (computer_sides & side) != 0; }

hex_record& hex_at(int col, int row) { return hex_map[col][row]; }

// Once set, the flag bars a hex from being picked. It goes on hexes that hold no ground unit when
// an entry starts and on hexes emptied by eliminations, so a unit retreating into such a hex later
// does not turn it into a target.
bool attacked(const hex_record& h) { return (hex_flags(h) & flag_attacked) != 0; }
void set_attacked(hex_record& h) { set_hex_flags(h, hex_flags(h) | flag_attacked); }
// Bit 0 of marks means the hex was picked for retreat. The other bits are left alone here, which
// is why setting and clearing use masks.
bool marked(int col, int row) { return (hex_at(col, row).marks & 1) != 0; }

// The neighbour of (col, row) in direction d when the hexside is land or a crossing.
bool land_neighbour(int col, int row, int d, int& c, int& r, bool crossings = true) {
  // The hexside is read from the starting hex only. c and r are written before the map test, so on
  // a false return they may hold a position off the map and must not be used.
  const hex_record& h = hex_at(col, row);
  const int sides = land_sides(h) | (crossings ? crossing_sides(h) : 0);
  if (!has_side(sides, d)) return false;
  c = col;
  r = row;
  step_hex(c, r, d);
  return is_map_position(c, r) != 0;
}

bool hex_has_ground(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground) return true;
  }
  return false;
}

int ground_count(int col, int row) {
  int n = 0;
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground) ++n;
  }
  return n;
}

bool hex_has_bridgehead_unit(int col, int row) {
  for (const unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
    if (u->kind == kind_bridgehead) return true;
  }
  return false;
}

// After the last entry the index equals the entry count, which can be one past the array when it
// is full. The clamp keeps the read inside the array.
const attrition_entry& current_entry() {
  const int i = std::clamp(move_combat_work.attrition_index, 0, attrition_entry_count - 1);
  return move_combat_work.attrition_entries[static_cast<std::size_t>(i)];
}

// A hex of the current entry's defender: on the entry's front, held by a nation at war with
// the entry nation, with a ground unit and a unit of the other side.
bool defending_hex(int col, int row) {
  // The final loop takes any kind of unit, so the ground unit and the unit of the other side need
  // not be the same one.
  const hex_record& h = hex_at(col, row);
  if (h.units == nullptr) return false;
  const attrition_entry& e = current_entry();
  if ((land_fronts(h) & front_bit_of(e.front)) == 0) return false;
  if (!at_war(hex_controller(h), e.nation)) return false;
  if (!hex_has_ground(col, row)) return false;
  for (const unit_node* u = h.units; u != nullptr; u = u->next) {
    if (get_side(u->nation) != phasing_side) return true;
  }
  return false;
}

// Relies on the selected flag standing only on attackers while it is asked. Eliminations count
// attackers across crossings and out of supply, while a hex pick needs a land hexside and a
// supplied unit, hence the two switches.
bool selected_attacker_next_to(int col, int row, bool crossings, bool need_supply) {
  for (int d = 1; d <= 6; ++d) {
    int c = 0, r = 0;
    if (!land_neighbour(col, row, d, c, r, crossings)) continue;
    for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
      if (u->selected != 0 && (!need_supply || u->supply != supply_unsupplied)) return true;
    }
  }
  return false;
}

// A ground unit of a minor country next to the hex that could enter it.
bool enemy_minor_next_to(int col, int row) {
  // The war test uses the hex's owner, not its controller. Units of minor allies are passed over,
  // as are unsupplied units, units of the owner itself, and units that the minor-ally or
  // Anglo-French rules keep out of the hex.
  const int owner = hex_owner(hex_at(col, row));
  for (int d = 1; d <= 6; ++d) {
    int c = 0, r = 0;
    if (!land_neighbour(col, row, d, c, r)) continue;
    for (const unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
      if (u->kind != kind_ground || u->nationality <= major_count) continue;
      if (u->nationality < nation_count && nation_at(u->nationality).status == status_minor_ally)
        continue;
      if (!at_war(u->nation, owner) || u->supply == supply_unsupplied) continue;
      if (minor_ally_hex_ok(col, row, u->nationality) == 0) continue;
      if (anglo_french_allows(col, row, u->nationality) == 0) continue;
      if (u->nationality == owner) continue;
      return true;
    }
  }
  return false;
}

// A defending hex that may be given up: no capital, objective, fortress or bridgehead, no
// enemy minor next to it; during a sub-turn only the sub-turn nation's own hexes.
bool hex_may_be_given_up(int col, int row) {
  // Shared by the cap on hex losses, the search for a hex to pick and the click that picks it, so
  // a change here shifts all three together.
  const hex_record& h = hex_at(col, row);
  if ((h.terrain & (terrain_capital | terrain_objective)) != 0) return false;
  const int form = hex_landform(h);
  if (form == landform_fortress || form == landform_island_fort) return false;
  if (hex_has_bridgehead_unit(col, row)) return false;
  if (enemy_minor_next_to(col, row)) return false;
  const int minor = subturn_nation();
  return minor == 0 || hex_owner(h) == minor;
}

// Visits the whole map column by column and cannot stop early. Searches built on it carry a found
// flag to skip further work.
template <class Visit>
void each_hex(Visit visit) {
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) visit(col, row);
  }
}

// Drops the selected flag from the units of both sides. start_entry needs this done beforehand,
// because it passes over units already selected and would leave their factors out of the total.
void clear_selection() {
  each_hex([](int col, int row) {
    for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) u->selected = 0;
  });
}

void clear_hex_marks_bit() {
  each_hex([](int col, int row) { hex_at(col, row).marks &= static_cast<std::uint8_t>(~1u); });
}

void prompt_count(const char* format, int n) {
  std::array<char, 120> text{};
  std::snprintf(text.data(), text.size(), format, n);
  data_hooks.show_prompt(text.data());
}

void refuse(const char* text) { data_hooks.bad_click(text); }

// A ground unit of the defender stands in a defending hex next to a selected attacker.
bool defenders_next_to_attackers() {
  // When this is false the defender has nothing left to lose next to an attacker, and the step
  // machine moves on even if unit losses are still owed.
  bool found = false;
  each_hex([&](int col, int row) {
    if (!found && defending_hex(col, row) && selected_attacker_next_to(col, row, true, false))
      found = true;
  });
  return found;
}

// Answers whether click_pick_hex would accept at least one new hex. Its tests must match that
// click's, or the attacker would be asked for a pick that cannot be made, or denied one that can.
bool hex_available_to_pick() {
  bool found = false;
  each_hex([&](int col, int row) {
    if (found || !defending_hex(col, row) || attacked(hex_at(col, row)) || marked(col, row)) return;
    if (selected_attacker_next_to(col, row, false, true) && hex_may_be_given_up(col, row))
      found = true;
  });
  return found;
}

// True while a retreat is unfinished. Units of any kind count, so aircraft, fleets and bases must
// leave a marked hex as well as ground units.
bool marked_hex_with_units() {
  bool found = false;
  each_hex([&](int col, int row) {
    if (marked(col, row) && hex_at(col, row).units != nullptr) found = true;
  });
  return found;
}

bool marked_hex_empty() {
  bool found = false;
  each_hex([&](int col, int row) {
    if (marked(col, row) && hex_at(col, row).units == nullptr) found = true;
  });
  return found;
}

void start_entry();

// Closes the current entry and goes on to the next one chosen. Units still outlined took part and
// become used; attackers dropped during the adjustment are no longer outlined and stay free for
// other combat. The marking loop must run before clear_selection, which wipes the flag it reads.
void end_entry() {
  auto& work = move_combat_work;
  each_hex([](int col, int row) {
    for (unit_node* u = hex_at(col, row).units; u != nullptr; u = u->next) {
      if (u->selected != 0) u->used = 1;
    }
  });
  clear_selection();
  clear_hex_marks_bit();
  work.selected_unit = nullptr;
  // Bit k of front_mask stands for entry k. With mask 101 in binary and three entries, entry 0 is
  // followed by entry 2, and after entry 2 the index becomes 3 and attrition is over.
  int next = work.attrition_index + 1;
  while (next < work.attrition_count && (work.front_mask & (1u << next)) == 0) ++next;
  work.attrition_index = next;
  if (next >= work.attrition_count) {
    after_attrition();
    return;
  }
  work.attrition_substep = 1;
  start_entry();
}

// Tells whether an outlined unit may be held back from attrition: it must touch a hex with ground
// units, held by an enemy, on a front where its nation chose the offensive option. A hex can lie
// on several fronts, so all three are tried.
bool attacker_has_offensive_target(const unit_node* u, int col, int row) {
  for (int d = 1; d <= 6; ++d) {
    int c = 0, r = 0;
    if (!land_neighbour(col, row, d, c, r)) continue;
    const hex_record& h = hex_at(c, r);
    if (!hex_has_ground(c, r) || !at_war(hex_controller(h), u->nation)) continue;
    for (int f = 0; f < 3; ++f) {
      if ((land_fronts(h) & front_bit_of(f)) != 0 && option_of(u->nation, f) == option_offensive)
        return true;
    }
  }
  return false;
}

// Announces the entry by the nation in a minor sub-turn, otherwise by the alliance. When the turn
// has a single entry outside a sub-turn, nothing is shown.
void show_entry_message(int entry_count) {
  const attrition_entry& e = current_entry();
  static constexpr std::array<const char*, 3> front_of = {"Eastern", "Western", "Mediterranean"};
  const char* front = front_of[static_cast<std::size_t>(std::clamp(e.front, 0, 2))];
  std::array<char, 120> text{};
  if (in_minor_subturn()) {
    std::snprintf(text.data(), text.size(), "%s Attrition of the %s Front",
                  nation_adjective(e.nation), front);
  } else if (entry_count >= 2) {
    const char* form = "Allied";
    const char* link = "of";
    if (phasing_side == 1) {
      if (e.nation == 4 && relation_nibble(4, 2) != relation_allied) form = "Russian", link = "on";
    } else {
      form = "Axis";
      if (e.nation == 6 && relation_nibble(6, 5) != relation_allied) form = "Italian", link = "on";
    }
    std::snprintf(text.data(), text.size(), "%s Attrition %s the %s Front", form, link, front);
  } else {
    return;
  }
  play_ui.show_message(text.data());
}

// Outlines the attackers of the current entry and adds up their factors. It expects a cleared
// selection. With no attacker it passes straight to end_entry, which may call it again; that chain
// ends because the entry index grows each time.
void start_entry() {
  auto& work = move_combat_work;
  const attrition_entry& e = current_entry();
  const int bit = front_bit_of(e.front);
  const int minor = subturn_nation();
  work.attrition_factors = 0;
  // Records which hexes were without ground units before any loss or retreat, so that units
  // arriving there later do not make them eligible for a pick.
  each_hex([](int col, int row) {
    if (!hex_has_ground(col, row)) set_attacked(hex_at(col, row));
  });
  bool any = false;
  each_hex([&](int col, int row) {
    hex_record& h = hex_at(col, row);
    if (h.units == nullptr || (land_fronts(h) & bit) == 0) return;
    const int defender = hex_controller(h);
    if (!at_war(defender, e.nation)) return;
    bool enemy_ground = false;
    for (const unit_node* u = h.units; u != nullptr; u = u->next) {
      if (u->kind == kind_ground && at_war(u->nation, e.nation)) enemy_ground = true;
    }
    if (!enemy_ground) return;
    for (int d = 1; d <= 6; ++d) {
      int c = 0, r = 0;
      if (!land_neighbour(col, row, d, c, r)) continue;
      // A unit beside two enemy hexes is reached twice. The selected test lets it count once, so a
      // unit of 5 factors adds 5 and not 10.
      for (unit_node* u = hex_at(c, r).units; u != nullptr; u = u->next) {
        const int n = u->nation;
        if (n != e.nation && relation_nibble(e.nation, n) != relation_allied) continue;
        if (option_of(n, e.front) != option_attrition) continue;
        if (u->kind != kind_ground || class_of(u) == class_replacement || u->used != 0 ||
            u->selected != 0)
          continue;
        if (minor != 0 && u->nationality != minor) continue;
        // Taking part in attrition clears the attacker's "declared this turn" bit against the
        // hex's controller, and leaves the rest of the relation as it was.
        nation_at(n).relations[static_cast<std::size_t>(defender)] &=
            static_cast<std::uint8_t>(~relation_declared_this_turn);
        work.attrition_factors += factors_of(u);
        u->selected = 1;
        any = true;
        data_hooks.redraw_hex(c, r);
      }
    }
  });
  if (!any) {
    end_entry();
    return;
  }
  show_entry_message(work.attrition_count);
  // The roll waits only if some outlined unit could be held back for an offensive. The entry then
  // stays in sub-step 1, where click_adjust changes the selection until do_attrition_step is
  // called; otherwise the die is rolled at once.
  bool adjust = false;
  each_hex([&](int col, int row) {
    for (const unit_node* u = hex_at(col, row).units; u != nullptr && !adjust; u = u->next) {
      if (u->selected != 0 && attacker_has_offensive_target(u, col, row)) adjust = true;
    }
  });
  if (adjust) {
    show_mess_line(46);
    return;
  }
  do_attrition_step();
}

// Entries beyond the array's size are dropped without notice, so attrition_count stays a valid
// bound for the array.
void add_entry(int nation, int front, int kind) {
  auto& work = move_combat_work;
  if (work.attrition_count >= attrition_entry_count) return;
  work.attrition_entries[static_cast<std::size_t>(work.attrition_count++)] = {nation, front, kind};
}

bool attrition_on(int n, int front) { return option_of(n, front) == option_attrition; }

// Lists the attrition fights of the turn, front by front. Nations fighting together share one
// entry of kind 1 under a lead nation, whose wars and alliances decide who attacks whom; kind 0 is
// a nation fighting on its own. The order matters: the bits of front_mask refer to positions in
// this list, and it is rebuilt for steps 19 and 20.
void build_entries() {
  const int minor = subturn_nation();
  for (int f = 0; f < 3; ++f) {
    if (minor != 0) {
      if (attrition_on(minor, f)) add_entry(minor, f, 0);
      continue;
    }
    if (phasing_side == 1) {
      // The lead is the first eligible nation in the order 2, 1, 4, 3. Nation 4 can lead only when
      // allied with nation 2; without that alliance it gets an entry of its own, so one front can
      // yield two entries.
      const bool soviet_allied = relation_nibble(4, 2) == relation_allied;
      int lead = 0;
      if (alignment_of(2) != 4 && attrition_on(2, f))
        lead = 2;
      else if (alignment_of(1) != 3 && attrition_on(1, f))
        lead = 1;
      else if (alignment_of(4) != 4 && attrition_on(4, f) && soviet_allied)
        lead = 4;
      else if (attrition_on(3, f) && relation_nibble(3, 2) == relation_allied)
        lead = 3;
      if (lead != 0) add_entry(lead, f, 1);
      if (!soviet_allied && alignment_of(4) != 4 && attrition_on(4, f)) add_entry(4, f, 0);
    } else {
      int lead = 0;
      if (alignment_of(5) != 3 && attrition_on(5, f))
        lead = 5;
      else if (alignment_of(6) != 3 && attrition_on(6, f))
        lead = 6;
      if (lead != 0) add_entry(lead, f, 1);
      // Nation 6 gets a separate entry when it is not allied with nation 5, unless it already
      // leads the front. Without the lead test the same attack would be listed twice.
      if (relation_nibble(5, 6) != relation_allied && alignment_of(6) != 3 && attrition_on(6, f) &&
          lead != 6) {
        add_entry(6, f, 0);
      }
    }
  }
}

// The grid's labels, rebuilt for each choice.
std::array<std::string, attrition_entry_count> entry_labels;

// The strings live in entry_labels because the choice grid is handed bare pointers into them. They
// must not be rebuilt while those pointers are in use.
void make_labels() {
  static constexpr std::array<const char*, 3> front_of = {"East", "West", "Med"};
  for (int k = 0; k < move_combat_work.attrition_count; ++k) {
    const attrition_entry& e = move_combat_work.attrition_entries[static_cast<std::size_t>(k)];
    std::string label;
    if (e.kind == 0) {
      label = std::string(nation_name(e.nation)) + " ";
    } else if (e.nation <= 4) {
      label = "Allied ";
    } else if (e.nation == 5 || relation_nibble(5, 6) == relation_allied) {
      label = "Axis ";
    } else {
      label = std::string(nation_name(6)) + " ";
    }
    label += front_of[static_cast<std::size_t>(std::clamp(e.front, 0, 2))];
    entry_labels[static_cast<std::size_t>(k)] = label;
  }
}

unit_node* top_unit(int col, int row) { return hex_at(col, row).units; }

bool friendly_to(int nation, int controller) {
  return controller == nation || relation_nibble(nation, controller) == relation_allied;
}

// Does nothing unless the hex's controller is at war with the nation, so moving into a friendly
// hex leaves its control unchanged.
void take_control(int nation, int col, int row) {
  if (at_war(hex_controller(hex_at(col, row)), nation)) take_hex_control(nation, col, row);
}

// The advance into (16, 14) gives the advancing nation the control of nation 21. When the
// control change of the hex has handed nation 21 over already (it was conquered), its
// recapture state has moved on there and does not move twice.
void advance_into_special(int nation, int col, int row, bool single, int previous_controller) {
  // previous_controller has to be read before take_control runs, since that call may change it.
  // single is true for a unit that had one marked hex to go to, and then more is required: nation
  // 21 must have been under someone else and its capital recorded as taken.
  if (col != 16 || row != 14) return;
  if (previous_controller != nation && nation_at(21).controller == nation) return;
  if (single && !(previous_controller != nation && move_combat_work.capital_taken[21] != 0)) return;
  update_minor_recapture_state(21, nation);
  nation_at(21).controller = static_cast<std::uint8_t>(nation);
}

// Clearing selected keeps the unit from advancing a second time, and used is set here because
// end_entry marks only units that are still outlined.
void move_in(unit_node* u, int from_col, int from_row, int col, int row) {
  u->selected = 0;
  u->used = 1;
  move_unit(u, from_col, from_row, col, row);
  data_hooks.redraw_hex(from_col, from_row);
  data_hooks.redraw_hex(col, row);
}

bool has_room(int col, int row) {
  const int controller = hex_controller(hex_at(col, row));
  return stacking_unit_count(col, row) < ground_stack_limit(controller, col, row);
}

// Runs after each unit leaves a marked hex and does nothing until they are all empty. Then the
// attacker picks again if hexes are still owed, or the advance begins. With 2 hexes owed, the
// first pick leaves 1 and its retreat leads back to sub-step 3; the second leaves 0 and leads to
// sub-step 5.
void after_retreat() {
  auto& work = move_combat_work;
  if (marked_hex_with_units()) return;
  work.attrition_substep = work.hexes_lost > 0 ? 3 : 5;
  data_hooks.show_prompt(advance_prompt);
}

// Works on the top unit of the stack. An outlined unit can be taken out only if it has an
// offensive target; one that is not outlined can be put in if it is an unused ground unit beside
// an enemy hex on the entry's front. attrition_factors changes with each toggle, because the roll
// uses the total as it stands.
void click_adjust(int col, int row) {
  auto& work = move_combat_work;
  unit_node* u = top_unit(col, row);
  if (u == nullptr) return;
  if (u->selected != 0) {
    if (attacker_has_offensive_target(u, col, row)) {
      u->selected = 0;
      work.attrition_factors -= factors_of(u);
      data_hooks.redraw_hex(col, row);
    }
    return;
  }
  const int minor = subturn_nation();
  const bool own = minor != 0 ? u->nationality == minor : alignment_of(u->nation) == phasing_side;
  if (!own) {
    show_mess_line(50);
    return;
  }
  if (u->kind != kind_ground || u->used != 0) return;
  const attrition_entry& e = current_entry();
  for (int d = 1; d <= 6; ++d) {
    int c = 0, r = 0;
    if (!land_neighbour(col, row, d, c, r)) continue;
    const hex_record& h = hex_at(c, r);
    if (h.units == nullptr || (land_fronts(h) & front_bit_of(e.front)) == 0) continue;
    if (!at_war(hex_controller(h), e.nation)) continue;
    u->selected = 1;
    work.attrition_factors += factors_of(u);
    data_hooks.redraw_hex(col, row);
    return;
  }
}

void click_eliminate(int col, int row) {
  auto& work = move_combat_work;
  // defending_hex must be tested first: it guarantees that the hex holds a unit, so the top unit
  // can be read.
  if (!defending_hex(col, row) || top_unit(col, row)->kind != kind_ground) {
    refuse("Select a ground unit for attrition resolution");
    return;
  }
  hex_record& h = hex_at(col, row);
  // The list head is passed by address because the unit removed may be the top one. The hex is
  // checked for ground units only afterwards.
  eliminate_unit_at(&h.units, 1);
  if (!hex_has_ground(col, row)) set_attacked(h);
  data_hooks.redraw_hex(col, row);
  --work.units_lost;
  if (work.units_lost > 0) {
    prompt_count(done_prompt_units, work.units_lost);
    return;
  }
  prompt_count(pick_prompt, work.hexes_lost);
  // The last loss was taken, so the step machine runs with units_lost at 0 and moves on to the hex
  // picks, or ends the entry if there are none to make.
  do_attrition_step();
}

void click_pick_hex(int col, int row) {
  auto& work = move_combat_work;
  hex_record& h = hex_at(col, row);
  // Clicking a marked hex takes the pick back and returns it to the number still owed.
  if (marked(col, row)) {
    h.marks &= static_cast<std::uint8_t>(~1u);
    ++work.hexes_lost;
    data_hooks.redraw_hex(col, row);
    prompt_count(pick_prompt, work.hexes_lost);
    return;
  }
  if (!defending_hex(col, row)) {
    refuse("Select an enemy-occupied hex that is adjacent to a red-outlined unit, or press Done");
    return;
  }
  if (attacked(h)) {
    refuse("This hex was empty before attrition and is ineligble for attrition hex selection");
    return;
  }
  // The same test runs twice, first without and then with the supply condition, so that the player
  // learns whether the hex lacks an adjacent attacker or just a supplied one.
  if (!selected_attacker_next_to(col, row, false, false)) {
    refuse("Select an enemy-occupied hex that is adjacent to a red-outlined unit, or press Done");
    return;
  }
  if (!selected_attacker_next_to(col, row, false, true)) {
    refuse("You must have a unit in supply that is adjacent to the enemy occupied hex");
    return;
  }
  if (!hex_may_be_given_up(col, row) || work.hexes_lost <= 0) {
    show_error(97);
    return;
  }
  // One hex is picked at a time, and its retreat is played before the next pick. The mark stays on
  // after the hex is empty, as the advance needs it.
  h.marks |= 1;
  --work.hexes_lost;
  work.attrition_substep = 4;
  data_hooks.redraw_hex(col, row);
  data_hooks.show_prompt(retreat_prompt);
}

// Takes two clicks per ground unit: the first chooses the top unit of a marked hex, the second
// names where it goes. A click on the starting hex cancels the choice, and a refused destination
// keeps it so that another can be tried.
void click_retreat(int col, int row) {
  auto& work = move_combat_work;
  unit_node* chosen = work.selected_unit;
  if (chosen == nullptr) {
    if (!marked(col, row)) {
      show_mess_line(52);
      return;
    }
    unit_node* u = top_unit(col, row);
    if (u == nullptr) return;
    // Naval, air and airbase units on top are displaced by kind instead of being walked out. This
    // may be what empties the hex, so the end of the retreat is checked here too.
    if (u->kind == kind_naval || u->kind == kind_air || u->kind == kind_airbase) {
      displace_kind(u->kind, col, row);
      data_hooks.redraw_hex(col, row);
      after_retreat();
      return;
    }
    if (u->kind != kind_ground) return;
    u->selected = 1;
    work.selected_unit = u;
    work.from_col = col;
    work.from_row = row;
    data_hooks.redraw_hex(col, row);
    show_mess_line(51);
    return;
  }
  const int fc = work.from_col, fr = work.from_row;
  if (col == fc && row == fr) {
    chosen->selected = 0;
    work.selected_unit = nullptr;
    data_hooks.redraw_hex(col, row);
    data_hooks.show_prompt("Choose a marked hex to retreat from.");
    return;
  }
  const hex_record& dest = hex_at(col, row);
  const int n = chosen->nation;
  const int controller = hex_controller(dest);
  // The direction is used only further down, once the hexes are known to be one apart.
  const int d = direction_to(fc, fr, col, row);
  if (hex_distance(fc, fr, col, row) != 1) {
    show_error(98);
    return;
  }
  if (anglo_french_may_enter(col, row, chosen->nationality) == 0) {
    refuse("Anglo-French cooperation prohibits this attrition retreat.");
    return;
  }
  if (!friendly_to(n, controller) && !at_war(controller, n)) {
    refuse("You may only retreat into a friendly or enemy hex");
    return;
  }
  if (!has_side(land_sides(hex_at(fc, fr)) | crossing_sides(hex_at(fc, fr)), d)) {
    show_error(98);
    return;
  }
  // Ground given up by the enemy may be entered, but not a hex where any unit at war with the
  // retreating nation stands.
  for (const unit_node* u = dest.units; u != nullptr; u = u->next) {
    if (at_war(u->nation, n)) {
      show_error(99);
      return;
    }
  }
  // Entering another marked hex would fill a hex that has to be emptied.
  if (marked(col, row)) {
    show_error(100);
    return;
  }
  const int nationality = chosen->nationality;
  // Nationalities above major_count are minor countries. A minor ally follows the minor-ally hex
  // rule, while any other minor unit may not leave hexes its own country owns.
  if (nationality > major_count && nationality < nation_count) {
    if (nation_at(nationality).status == status_minor_ally) {
      if (minor_ally_hex_ok(col, row, nationality) == 0) {
        refuse(minor_ally_refusal);
        return;
      }
    } else if (hex_owner(dest) != nationality) {
      refuse(minor_refusal);
      return;
    }
  }
  if (alignment_of(n) > 2 && controller != n) {
    show_error(101);
    return;
  }
  if (!at_war(controller, n) && relation_nibble(n, controller) != relation_allied &&
      controller != n) {
    show_error(102);
    return;
  }
  move_unit(chosen, fc, fr, col, row);
  // The flag must go before the attacker acts again: a defender left selected would count as an
  // adjacent attacker and would be marked used at the end of the entry.
  chosen->selected = 0;
  work.selected_unit = nullptr;
  // Retreating into an enemy hex takes it, with what hangs on it (capitals, Suez, fortresses).
  take_control(n, col, row);
  data_hooks.redraw_hex(fc, fr);
  data_hooks.redraw_hex(col, row);
  after_retreat();
}

// Why a minor country's unit may not advance into the hex (nullptr when it may).
const char* minor_advance_refusal(const unit_node* u, int col, int row) {
  const int nationality = u->nationality;
  if (nationality <= major_count || nationality >= nation_count) return nullptr;
  if (nation_at(nationality).status == status_minor_ally) {
    return minor_ally_hex_ok(col, row, nationality) == 0 ? minor_ally_refusal : nullptr;
  }
  return hex_owner(hex_at(col, row)) != nationality ? minor_refusal : nullptr;
}

bool advance_minor_rules(const unit_node* u, int col, int row) {
  if (const char* refusal = minor_advance_refusal(u, col, row)) {
    refuse(refusal);
    return false;
  }
  return true;
}

// The marked hexes beside (col, row) across a land hexside.
int marked_land_neighbours(int col, int row) {
  // Crossings are left out because the advance, like the pick, goes over land hexsides only.
  int count = 0;
  for (int d = 1; d <= 6; ++d) {
    int c = 0, r = 0;
    if (land_neighbour(col, row, d, c, r, false) && marked(c, r)) ++count;
  }
  return count;
}

// True when an outlined attacker could still advance into the empty marked hex (col, row) by
// the clicks of the advance: from an unmarked hex beside it across a land hexside, by the
// same tests as those clicks (a unit with one marked hex beside it goes there at once, one
// with several chooses). Any outlined unit of its stack counts, not only the top one.
bool attacker_could_enter(int col, int row) {
  for (int d = 1; d <= 6; ++d) {
    int fc = col, fr = row;
    step_hex(fc, fr, d);
    if (is_map_position(fc, fr) == 0 || marked(fc, fr)) continue;
    // The hexside as the attacker's hex has it.
    bool back = false;
    // Looks back from the neighbour in all six directions, since click_advance starts from the
    // unit's hex and reads the hexside there.
    for (int e = 1; e <= 6 && !back; ++e) {
      int c = 0, r = 0;
      back = land_neighbour(fc, fr, e, c, r, false) && c == col && r == row;
    }
    if (!back) continue;
    // A unit with one marked hex beside it is held to the Anglo-French rule, one with several to
    // the minor-country and ownership rules. If these tests drift from those in click_advance,
    // Done could wait for an advance that is refused, or pass over one that is allowed.
    const bool single = marked_land_neighbours(fc, fr) == 1;
    for (const unit_node* u = hex_at(fc, fr).units; u != nullptr; u = u->next) {
      if (u->selected == 0 || u->kind != kind_ground) continue;
      if (u->supply == supply_unsupplied || !has_room(col, row)) continue;
      if (single) {
        if (anglo_french_may_enter(col, row, u->nationality) == 0) continue;
      } else {
        if (minor_advance_refusal(u, col, row) != nullptr) continue;
        if (alignment_of(u->nation) == 0 && hex_owner(hex_at(col, row)) != u->nation) continue;
      }
      return true;
    }
  }
  return false;
}

// True while a marked hex stands empty that an outlined attacker could still enter: the
// advance's Done waits for it. A hex no attacker may enter does not hold the Done.
bool marked_hex_awaits_advance() {
  bool found = false;
  each_hex([&](int col, int row) {
    if (!found && marked(col, row) && hex_at(col, row).units == nullptr) found = attacker_could_enter(col, row);
  });
  return found;
}

// With one marked hex beside the unit the first click moves it; with several, the first click
// stores the unit and a second names the hex. After a refusal the stored unit stays chosen, so
// another marked hex can be clicked.
void click_advance(int col, int row) {
  auto& work = move_combat_work;
  unit_node* chosen = work.selected_unit;
  if (chosen == nullptr) {
    unit_node* u = top_unit(col, row);
    if (u == nullptr || u->selected == 0) {
      refuse("Choose a marked unit");
      return;
    }
    int count = 0, tc = 0, tr = 0;
    for (int d = 1; d <= 6; ++d) {
      int c = 0, r = 0;
      if (!land_neighbour(col, row, d, c, r, false) || !marked(c, r)) continue;
      ++count;
      tc = c;
      tr = r;
    }
    if (count == 0) {
      show_error(103);
      return;
    }
    if (count >= 2) {
      work.selected_unit = u;
      work.from_col = col;
      work.from_row = row;
      data_hooks.show_prompt("Select which adjacent marked hex you want the unit to advance to");
      return;
    }
    if (!has_room(tc, tr)) {
      show_error(104);
      return;
    }
    if (marked(col, row)) return;
    if (u->supply == supply_unsupplied) {
      show_error(105);
      return;
    }
    if (anglo_french_may_enter(tc, tr, u->nationality) == 0) {
      show_error(106);
      return;
    }
    // Read before take_control, which can itself hand nation 21 over; advance_into_special
    // compares the two states to avoid moving the recapture state twice.
    const int previous = nation_at(21).controller;
    take_control(u->nation, tc, tr);
    move_in(u, col, row, tc, tr);
    advance_into_special(u->nation, tc, tr, true, previous);
    return;
  }
  if (!marked(col, row) || hex_distance(work.from_col, work.from_row, col, row) != 1) return;
  if (!advance_minor_rules(chosen, col, row)) return;
  if (chosen->supply == supply_unsupplied) {
    show_error(105);
    return;
  }
  if (!has_room(col, row)) {
    show_error(104);
    data_hooks.show_prompt("No advance allowed. Stacking Limits");
    return;
  }
  if (alignment_of(chosen->nation) == 0 && hex_owner(hex_at(col, row)) != chosen->nation) {
    show_error(107);
    return;
  }
  const int previous = nation_at(21).controller;
  take_control(chosen->nation, col, row);
  data_hooks.show_prompt(advance_prompt);
  move_in(chosen, work.from_col, work.from_row, col, row);
  work.selected_unit = nullptr;
  advance_into_special(chosen->nation, col, row, false, previous);
}

// Empties every marked hex from the top of its stack down, whatever the kind of unit. It serves
// the case where the retreat is declared finished with units still in place.
void eliminate_all_in_marked_hexes() {
  each_hex([](int col, int row) {
    if (!marked(col, row)) return;
    hex_record& h = hex_at(col, row);
    while (h.units != nullptr) {
      unit_node* before = h.units;
      eliminate_unit_at(&h.units, 1);
      if (h.units == before) break;  // an elimination that kept the unit would never end
    }
    data_hooks.redraw_hex(col, row);
  });
}

}  // namespace

// Front numbers outside 0..2 give 0, a mask that matches no hex.
int front_bit_of(int front) {
  switch (front) {
    case 0:
      return front_east;
    case 1:
      return front_west;
    case 2:
      return front_med;
    default:
      return 0;
  }
}

// Columns are ten factors wide: 1 to 10 give column 0, 11 to 20 column 1, and 61 or more column 6.
// A 4 on the die with 25 factors reads column 2, which is 2 units here and 1 hex in the other
// table. An invalid die or no factors gives 0.
int attrition_units_result(int die, int factors) {
  if (die < 1 || die > 6 || factors < 1) return 0;
  const int column = std::min((factors - 1) / 10, 6);
  return units_table[static_cast<std::size_t>(die - 1)][static_cast<std::size_t>(column)];
}

int attrition_hexes_result(int die, int factors) {
  if (die < 1 || die > 6 || factors < 1) return 0;
  const int column = std::min((factors - 1) / 10, 6);
  return hexes_table[static_cast<std::size_t>(die - 1)][static_cast<std::size_t>(column)];
}

// One die serves both tables, and with no factors none is rolled. The message shows the table's
// results, before do_attrition_step limits them to what the defender has.
void roll_attrition(int factors, int& hexes, int& units) {
  hexes = 0;
  units = 0;
  if (factors <= 0) return;
  const int die = roll_die();
  units = attrition_units_result(die, factors);
  hexes = attrition_hexes_result(die, factors);
  std::array<char, 80> text{};
  std::snprintf(text.data(), text.size(), "Attrition: Defender loses %d ground unit(s) %d hex(es)",
                units, hexes);
  play_ui.show_message(text.data());
}

// Counts over the whole front of the entry, not just next to attackers. Adjacency is left to
// defenders_next_to_attackers, which lets the step end when no loss can be taken there.
int attrition_unit_cap() {
  int n = 0;
  each_hex([&](int col, int row) {
    if (defending_hex(col, row)) n += ground_count(col, row);
  });
  return n;
}

// Also counted over the whole front, so it can exceed what the attackers can reach;
// hex_available_to_pick covers that difference.
int attrition_hex_cap() {
  int n = 0;
  each_hex([&](int col, int row) {
    if (defending_hex(col, row) && hex_may_be_given_up(col, row)) ++n;
  });
  return n;
}

// Starts attrition in both places it can occur. Step 19 lets the player choose entries to resolve
// now, and step 20 resolves those left over. If no entry exists or none is chosen, control goes
// straight to after_attrition.
void start_attrition_choice() {
  auto& work = move_combat_work;
  if (step == 20) work.front_mask = attrition_fronts_now;
  clear_selection();
  if (step == 19) {
    attrition_all_now = 0;
    work.front_mask = 0;  // nothing chosen yet, whatever the naval missions left in it
  }
  work.attrition_count = 0;
  build_entries();
  if (work.attrition_count == 0) {
    after_attrition();
    return;
  }
  phase_title = "ATTRITION COMBAT";
  play_ui.draw_window(phase_window);
  // One bit for each entry built. Three entries give 111 in binary; at step 20, if 001 was already
  // resolved, the inverted mask limited to these bits leaves 110, so entries 1 and 2 follow.
  const auto existing = static_cast<std::uint8_t>((1u << work.attrition_count) - 1u);
  if (step == 20) {
    // Only the entries that exist and were not resolved before the offensive steps.
    work.front_mask = static_cast<std::uint8_t>(~work.front_mask & existing);
  } else if (step == 19) {
    make_labels();
    std::array<const char*, attrition_entry_count> labels{};
    for (int k = 0; k < work.attrition_count; ++k)
      labels[static_cast<std::size_t>(k)] = entry_labels[static_cast<std::size_t>(k)].c_str();
    std::array<const char*, 2> rows = {"", ""};  // the header label and the one row
    if (computer_plays(phasing_side)) combat_hooks.ai_accept_attrition_fronts();
    show_mess_line(45);
    play_ui.choose_grid_many(work.attrition_count, 1, &work.front_mask, labels.data(), rows.data(),
                             " Select which Front(s) to resolve now ");
    work.front_mask &= existing;
  }
  // attrition_all_now remembers that step 19 took all entries, so step 20 has nothing to do and
  // resets it.
  if (work.front_mask == 0 || (attrition_all_now != 0 && step != 19)) {
    attrition_all_now = 0;
    after_attrition();
    return;
  }
  // The lowest chosen bit is the first entry. The mask is known not to be 0 here; with 0 the
  // result would lie outside the entries.
  work.attrition_index = std::countr_zero(static_cast<unsigned>(work.front_mask));
  if (std::popcount(static_cast<unsigned>(work.front_mask)) >= work.attrition_count)
    attrition_all_now = 1;
  work.attrition_substep = 1;
  clear_selection();
  start_entry();
}

// Moves the current entry forward when a sub-step is finished, either by the player or by the code
// itself. The sub-steps are 1 adjust and roll, 2 eliminate units, 3 pick a hex, 4 retreat, 5
// advance. A case that needs input sets the sub-step, shows a prompt and returns, and
// click_attrition sends the clicks on by the same number.
void do_attrition_step() {
  auto& work = move_combat_work;
  switch (work.attrition_substep) {
    case 1: {
      int hexes = 0, units = 0;
      roll_attrition(work.attrition_factors, hexes, units);
      // A roll of 5 units against 3 ground units on the front is cut to 3, so the defender is not
      // asked for losses that do not exist.
      work.units_lost = std::min(units, attrition_unit_cap());
      work.hexes_lost = std::min(hexes, attrition_hex_cap());
      work.attrition_substep = 2;
      if (work.units_lost > 0 && defenders_next_to_attackers()) {
        prompt_count(done_prompt_units, work.units_lost);
        return;
      }
      end_entry();
      return;
    }
    case 2:
      // Owed losses cannot be skipped while a defender stands next to an attacker; the prompt is
      // simply repeated.
      if (work.units_lost > 0 && defenders_next_to_attackers()) {
        prompt_count(done_prompt_units, work.units_lost);
        return;
      }
      work.attrition_substep = 3;
      if (work.hexes_lost > 0 && hex_available_to_pick()) {
        prompt_count(pick_prompt, work.hexes_lost);
        return;
      }
      end_entry();
      return;
    case 3:
      // Finishing here with hexes still owed gives them up. Hexes emptied by earlier picks can
      // still be advanced into, so the entry ends at once only if nothing is marked.
      if (work.hexes_lost > 0) {
        work.hexes_lost = 0;
        work.attrition_substep = 5;
        if (!marked_hex_empty() && !marked_hex_with_units()) {
          end_entry();
          return;
        }
        do_attrition_step();
        return;
      }
      work.attrition_substep = 4;
      work.selected_unit = nullptr;
      show_mess_line(47);
      return;
    case 4:
      // A unit chosen but not yet moved is released first, because the elimination below may
      // remove it and leave the pointer behind.
      if (work.selected_unit != nullptr) {
        work.selected_unit->selected = 0;
        work.selected_unit = nullptr;
      }
      if (marked_hex_with_units()) {
        // A computer defender is not asked; its remaining units are destroyed.
        const bool yes =
            computer_plays(other_side(phasing_side)) ||
            play_ui.ask_yes_no("You have not finished retreating. Destroy all units left?");
        if (!yes) {
          show_mess_line(47);
          return;
        }
        eliminate_all_in_marked_hexes();
      }
      work.attrition_substep = 5;
      show_mess_line(48);
      return;
    case 5:
      // The marks are kept until no attacker can use them. After they are cleared, hexes still
      // owed lead back to sub-step 3, provided one can be picked.
      if (marked_hex_awaits_advance()) {
        show_mess_line(49);
        return;
      }
      clear_hex_marks_bit();
      work.selected_unit = nullptr;
      if (work.hexes_lost > 0) {
        work.attrition_substep = 3;
        if (hex_available_to_pick()) {
          data_hooks.show_prompt("Attacker select a hex for attrition combat");
          return;
        }
      }
      end_entry();
      return;
    default:
      return;
  }
}

// The map test comes first because the handlers index the map directly with col and row.
void click_attrition(int, int col, int row, int) {
  if (!is_map_position(col, row)) return;
  switch (move_combat_work.attrition_substep) {
    case 1:
      click_adjust(col, row);
      break;
    case 2:
      click_eliminate(col, row);
      break;
    case 3:
      click_pick_hex(col, row);
      break;
    case 4:
      click_retreat(col, row);
      break;
    case 5:
      click_advance(col, row);
      break;
    default:
      break;
  }
}

void redraw_interface() {
  // The background picture goes first, since the windows are drawn over it.
  platform::pcx_show("ReInter.pcx", 494, 415, false);
  for (int id : {small_map_window, odds_window, prompt_window, phase_window, calendar_window})
    play_ui.draw_window(id);
}

}  // namespace game

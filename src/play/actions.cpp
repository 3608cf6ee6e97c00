// The operations of the actions menu: entry points the menu and the hot keys reach.
#include "play/actions.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "data/hooks.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/grants.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/turn_end.h"
#include "play/ui_calls.h"
#include "play/unit_ops.h"
#include "ui/state.h"

namespace game {

namespace {

// Starts the unit operations of the menu: placing airbases, breaking up or combining air units,
// combining naval units and removing bridgeheads. Each start function first refuses while a nested
// step stands, then tests its own conditions, and ends in enter_unit_operation with an operation
// number from 1 to 5 and the prompt for the player. Airbase placement does more, since it must
// settle on a nation before the step opens. Refusals leave the current step as it was.
// install_action_hooks puts the functions into ui_hooks, through which the interface reaches them.
nation_record& nation_at(int n) { return nation_table[static_cast<std::size_t>(n)]; }

// Walks the nation's airbase chain, so an empty chain gives 0. start_place_airbase shows the
// number in its list.
int airbase_count(int nation) {
  int n = 0;
  for (const unit_node* u = nation_at(nation).airbases; u != nullptr; u = u->next) ++n;
  return n;
}

bool conquered(int nation) { return nation_at(nation).status == status_conquered; }

// A nested step stands already: its saved outer step would be lost under a second one.
bool nested_step_open() {
  // Either value being nonzero is enough to count as a saved outer step; only when both are 0 may
  // a new operation begin.
  if (saved_phase == 0 && saved_step == 0) return false;
  data_hooks.bad_click("Finish the current step before starting another action");
  return true;
}

// Searches whole stacks, not just the top units, because an outlined air unit may lie under
// others.
bool outlined_air_unit() {
  for (const auto& column : hex_map) {
    for (const hex_record& hex : column) {
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->kind == kind_air && u->selected != 0) return true;
      }
    }
  }
  return false;
}

bool airbase_phase() {
  return phase == phase_setup || phase == phase_construction || phase == phase_redeployment ||
         (phase == phase_movement && step == 4);
}

void no_airbase_left(int nation, bool box) {
  char text[80];
  std::snprintf(text, sizeof text, "%s has no airbase left to place", nation_name(nation));
  if (box) play_ui.show_message(text);
  else data_hooks.bad_click(text);
}

// The chosen nation is handed on in last_air_col, which is set before the step opens.
void open_airbase_step(int nation) {
  last_air_col = nation;
  char text[100];
  std::snprintf(text, sizeof text, "%s: Select hex to place airbase in", nation_name(nation));
  enter_unit_operation(3, text);
}

}  // namespace

// The nation comes from one of two sources: during setup it is the one being built for, otherwise
// the player picks from a list of eligible nations. Both ways end in open_airbase_step, and only
// for a nation whose airbase chain is not empty.
void start_place_airbase() {
  if (nested_step_open()) return;
  if (!airbase_phase()) {
    data_hooks.bad_click("You cannot Place Airbases during this phase");
    return;
  }
  // Zero stands for no nation when no build is active; the setup branch then returns without a
  // message.
  const int building = build_work_active != 0 ? build_work.nation : 0;
  if (phase == phase_player_turn && step == 2) {
    if (building != 40) data_hooks.show_prompt("Minor countries cannot place airbases.");
    return;
  }
  if (phase == phase_setup) {
    // Setup admits nations up to major_count, plus nation 40 as long as it is not conquered.
    if ((building > major_count && building != 40) || (building == 40 && conquered(40))) {
      data_hooks.show_prompt("Minor countries cannot place airbases.");
      return;
    }
    // Must come before nation_at, which indexes the table without a range check.
    if (building < 1 || building >= nation_count) return;
    if (nation_at(building).airbases == nullptr) {
      no_airbase_left(building, false);
      return;
    }
    open_airbase_step(building);
    return;
  }
  std::vector<int> nations;
  // A nation is offered only if it is aligned with the given side, unconquered and still has an
  // airbase to place.
  auto offer = [&nations](int n, int of_alignment) {
    if (nation_at(n).setup_order == of_alignment && !conquered(n) && nation_at(n).airbases != nullptr) nations.push_back(n);
  };
  if (phasing_side == 2) {
    offer(5, 2);
    offer(6, 2);
    // Nation 40 joins the list only once nation 1 is conquered, and without the alignment test
    // that offer applies.
    if (conquered(1) && !conquered(40) && nation_at(40).airbases != nullptr) nations.push_back(40);
  } else {
    offer(1, 1);
    offer(2, 1);
    // Nation 3 is left out before turn 12, whatever its alignment.
    if (turn_number >= 12) offer(3, 1);
    offer(4, 1);
  }
  if (nations.empty()) {
    no_airbase_left(phase == phase_construction && building != 0 ? building : lead_nation(phasing_side), true);
    return;
  }
  // Sized once and never grown, because entries keeps pointers into these buffers until the list
  // closes.
  std::vector<std::array<char, 40>> lines(nations.size());
  std::vector<const char*> entries;
  for (std::size_t i = 0; i < nations.size(); ++i) {
    std::snprintf(lines[i].data(), lines[i].size(), "%s, Airbases: %d\n", nation_name(nations[i]), airbase_count(nations[i]));
    entries.push_back(lines[i].data());
  }
  const int chosen = play_ui.choose_from_list("Place an airbase for which nation?", entries.data(),
                                              static_cast<int>(entries.size()));
  // The list counts from 1, so a choice of 2 opens the step for nations[1]; a value outside the
  // list abandons the operation.
  if (chosen < 1 || chosen > static_cast<int>(nations.size())) return;
  open_airbase_step(nations[static_cast<std::size_t>(chosen - 1)]);
}

void start_break_up_air() {
  if (nested_step_open()) return;
  // Units outlined beforehand would mix with the selection this operation asks for, so the player
  // must clear them first.
  if (outlined_air_unit()) {
    data_hooks.bad_click("Please deselect all units before attempting to break up air units.");
    play_ui.beep(200, 100);
    return;
  }
  enter_unit_operation(1, "Select the air unit you wish to break up, or press Done to abort");
}

void start_combine_air() {
  if (nested_step_open()) return;
  if (outlined_air_unit()) {
    data_hooks.bad_click("Please deselect all units before attempting to combine air units.");
    play_ui.beep(200, 100);
    return;
  }
  enter_unit_operation(2, "Select two same-nationality air units in the same hex to combine");
}

void start_combine_naval() {
  if (nested_step_open()) return;
  const bool allowed = phase == phase_setup || phase == phase_construction || phase == phase_redeployment ||
                       (phase == phase_movement && step == 4);
  // The phase limit binds human sides only: computer_sides is a bit mask, and a phasing side found
  // in it may combine in any phase.
  if ((computer_sides & phasing_side) == 0 && !allowed) {
    data_hooks.bad_click("You cannot combine Naval units during this phase");
    return;
  }
  enter_unit_operation(4, "Select two same-nationality partial naval units in the same hex to combine");
}

void start_remove_bridgehead() {
  if (nested_step_open()) return;
  enter_unit_operation(5, "Select a BridgeHead unit to remove");
}

// The lambda reads play_hooks.set_spending_limits when it is called, not here, so that entry may
// be filled in after this function has run.
void install_action_hooks() {
  ui_hooks.start_place_airbase = start_place_airbase;
  ui_hooks.start_break_up_air = start_break_up_air;
  ui_hooks.start_combine_air = start_combine_air;
  ui_hooks.start_combine_naval = start_combine_naval;
  ui_hooks.start_remove_bridgehead = start_remove_bridgehead;
  ui_hooks.recall_grants = recall_grants;
  // The BRP-base editor sets the computer's spending limits again through the table the
  // computer opponent fills.
  ui_hooks.set_spending_limits = [] { play_hooks.set_spending_limits(); };
}

}  // namespace game

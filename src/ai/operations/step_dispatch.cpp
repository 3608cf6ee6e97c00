// The computer opponent's step dispatcher: one table of the phases and steps in which the
// computer acts, with the side that acts and the handler that answers.
#include "ai/operations/step_dispatch.h"

#include <array>
#include <span>
#include <type_traits>

#include "ai/operations/deployment_scripts.h"
#include "ai/operations/handlers.h"
#include "ai/operations/minor_scripts.h"
#include "ai/operations/setup_placement.h"
#include "ai/strategy/allied_strategy.h"
#include "ai/strategy/axis_strategy.h"
#include "ai/strategy/allied_turn_plan.h"
#include "ai/strategy/axis_turn_plan.h"
#include "ai/strategy/spending_limits.h"
#include "data/state.h"
#include "platform/input.h"
#include "play/phases.h"
#include "play/state.h"
#include "ui/hooks.h"
#include "ui/state.h"

namespace game {

namespace {

using routine = ai_routine;

constexpr std::array<const char*, static_cast<std::size_t>(routine::count)> routine_names{
#define AI_ROUTINE_NAME(name) #name,
    AI_STEP_ROUTINES(AI_ROUTINE_NAME)
#undef AI_ROUTINE_NAME
};

// Every routine is run with the nation of the step; only those that take a nation read it.
template <typename... Args>
void call_routine(void (*f)(Args...), int nation) {
  if constexpr (sizeof...(Args) == 1) {
    f(nation);
  } else {
    (void)nation;
    f();
  }
}

constexpr int allies = 1;
constexpr int axis = 2;

bool side_played(int side) { return (computer_sides & side) != 0; }
bool allies_played() { return side_played(allies); }
bool axis_played() { return side_played(axis); }
bool phasing_played() { return (computer_sides & phasing_side) != 0; }
int non_phasing_side() { return phasing_side == allies ? axis : allies; }
bool non_phasing_played() {
  return (allies_played() && phasing_side == axis) || (axis_played() && phasing_side == allies);
}

void run(routine r, int nation = 0) { ai_routine_runner(r, nation); }

// The nation at the palette of the set-up or construction screen.
int work_record_nation() { return build_work_active != 0 ? build_work.nation : 0; }

// Planners of a computer side's player turn, run before its first step.
void plan_allied_player_turn() {
  run(routine::rechoose_allied_strategy);
  run(routine::set_spending_limits);
  run(routine::update_allied_priorities);
  run(routine::plan_allied_turn);
}
void plan_axis_player_turn() {
  run(routine::rechoose_axis_strategy);
  run(routine::set_spending_limits);
  run(routine::update_axis_priorities);
  run(routine::plan_axis_turn);
}

// The side a row's handler acts for: 1, 2 or 0 none.
int acting_phasing() { return phasing_played() ? phasing_side : 0; }
int acting_non_phasing() { return non_phasing_played() ? non_phasing_side() : 0; }
int acting_axis() { return axis_played() ? axis : 0; }
int acting_intercepting() {
  const int side = work_buffer_kind == 4 ? move_combat_work.intercept_side : 0;
  return (side == allies || side == axis) && side_played(side) ? side : 0;
}

// --- The initial set-up, nation by nation ---

struct nation_row {
  int nation;
  routine allied;  // routine::count: none
  routine axis;
};
constexpr routine none = routine::count;

// A nation's script runs once per entry of the set-up list. A refused Done asks for a
// computer step again; that step places what the script left with the leftover placer.
bool script_ran_for_entry() {
  const int entry = build_work.index + 1;
  if (build_work.ai_script_entry == entry) return true;
  build_work.ai_script_entry = entry;
  return false;
}

void run_script_once(routine script, int nation) {
  run(script_ran_for_entry() ? routine::ai_place_leftover_units : script, nation);
}

void dispatch_setup() {
  const int n = work_record_nation();
  ai_step_arg = n;
  setup_axis_goal = n;
  static constexpr std::array<nation_row, 13> rows{{
      {1, routine::ai_setup_france, none},
      {2, routine::ai_setup_britain, none},
      {3, routine::ai_setup_united_states, none},
      {4, routine::ai_setup_russia, none},
      {5, none, routine::ai_setup_germany},
      {6, none, routine::ai_setup_italy},
      {8, none, routine::ai_setup_nation8},
      {10, none, routine::ai_setup_nation10},
      {12, none, routine::ai_setup_nation12},
      {15, routine::ai_setup_nation15, none},
      {16, none, routine::ai_setup_nation16},
      {40, none, routine::ai_setup_nation40},
      {41, routine::ai_setup_nation41, none},
  }};
  for (const nation_row& row : rows) {
    if (row.nation != n) continue;
    // The United States sets up at the start only in 1944.
    if (n == 3 && scenario != 3) return;
    if (row.allied != none && allies_played()) run_script_once(row.allied, n);
    if (row.axis != none && axis_played()) run_script_once(row.axis, n);
    return;
  }
}

// --- Step 4.1: declarations of war ---

void dispatch_declarations() {
  if (phasing_side == axis) {
    // The set-up already planned the Axis's first player turn.
    const bool first_turn = (turn_number == 2 && (scenario == 1 || scenario == 4)) ||
                            (turn_number == 12 && scenario == 2);
    if (!first_turn) plan_axis_player_turn();
    run(routine::ai_axis_declare_war);
  } else {
    plan_allied_player_turn();
    run(routine::ai_allied_declare_war);
  }
}

// --- Step 4.2: the set-up of a newly activated minor ---

constexpr int turn_nine = 9;

bool minor_with_turn_nine_rule(int n) { return n == 8 || n == 10 || n == 12 || n == 16; }

bool minor_without_script(int n) { return n == 15 || (n >= 21 && n <= 39) || n == 41 || n == 42; }

void dispatch_minor_setup() {
  const int n = work_record_nation();
  ai_step_arg = n;
  setup_axis_goal = n;
  static constexpr std::array<nation_row, 14> rows{{
      {7, routine::ai_setup_minor_7_allied, routine::ai_setup_minor_7_axis},
      {8, routine::ai_setup_minor_8_allied, routine::ai_setup_minor_8_axis},
      {9, routine::ai_setup_minor_9, routine::ai_setup_minor_9},
      {10, routine::ai_setup_minor_10_allied, routine::ai_setup_minor_10_axis},
      {11, routine::ai_setup_minor_11_allied, routine::ai_setup_minor_11_axis},
      {12, routine::ai_setup_minor_12_allied, routine::ai_setup_minor_12_axis},
      {13, routine::ai_setup_minor_13, routine::ai_setup_minor_13},
      {14, routine::ai_setup_minor_14_allied, routine::ai_setup_minor_14_axis},
      {16, routine::ai_setup_minor_16_allied, routine::ai_setup_minor_16_axis},
      {17, routine::ai_setup_minor_17_allied, routine::ai_setup_minor_17_axis},
      {18, routine::ai_setup_minor_18_allied, routine::ai_setup_minor_18_axis},
      {19, routine::ai_setup_minor_19_allied, routine::ai_setup_minor_19_axis},
      {20, routine::ai_setup_minor_20_allied, routine::ai_setup_minor_20_axis},
      {40, none, routine::ai_setup_minor_40_axis},
  }};
  if (n == 40) {
    // Nation 40 joins the Axis whoever is phasing.
    if (axis_played()) run_script_once(routine::ai_setup_minor_40_axis, n);
    return;
  }
  if (minor_without_script(n)) {
    // A minor without a script of its own, joining a computer side, is placed by the
    // generic placer rather than left to the person at the screen.
    const int alignment = nation_table[static_cast<std::size_t>(n)].setup_order;
    const int side = alignment == allies || alignment == axis ? alignment : non_phasing_side();
    if (side_played(side)) run(routine::ai_place_leftover_units, n);
    return;
  }
  for (const nation_row& row : rows) {
    if (row.nation != n) continue;
    bool axis_runs = axis_played() && phasing_side == allies;
    bool allied_runs = allies_played() && phasing_side == axis;
    if (minor_with_turn_nine_rule(n)) {
      axis_runs = axis_played() && (phasing_side == allies || turn_number == turn_nine);
      allied_runs = !axis_runs && allies_played() && phasing_side == axis && turn_number != turn_nine;
    }
    if (axis_runs) {
      run_script_once(row.axis, n);
    } else if (allied_runs) {
      run_script_once(row.allied, n);
    }
    return;
  }
}

// --- Step 4.3: front options, nation by nation ---

void dispatch_front_options() {
  if (phasing_side == axis && scenario == 3) plan_axis_player_turn();
  if (work_buffer_kind != 3) return;
  const int index = front_option_work.index;
  if (index < 0 || index >= front_option_work.count ||
      index >= static_cast<int>(front_option_work.nations.size())) {
    return;
  }
  const int n = front_option_work.nations[static_cast<std::size_t>(index)];
  switch (n) {
    case 1: if (allies_played()) run(routine::ai_options_france, n); return;
    case 2: if (allies_played()) run(routine::ai_options_britain, n); return;
    case 3:
      if (!allies_played()) return;
      if (scenario == 3 && phasing_side == allies) plan_allied_player_turn();
      run(routine::ai_options_united_states, n);
      return;
    case 4: if (allies_played()) run(routine::ai_options_russia, n); return;
    case 5: if (axis_played()) run(routine::ai_options_germany, n); return;
    case 6: if (axis_played()) run(routine::ai_options_italy, n); return;
    default:
      if (phasing_side == allies) run(routine::ai_allied_select_options, n);
      if (phasing_side == axis) run(routine::ai_axis_select_options, n);
      return;
  }
}

// --- Step 7.10: combat resolution ---

// True when the current attack asks the defender to remove losses.
bool defender_removes_losses();

void dispatch_combat(routine axis_handler, routine allied_handler) {
  if (phasing_played()) run(phasing_side == axis ? axis_handler : allied_handler);
  // Read after the attacker's answer, which may have resolved the attack.
  if (!defender_removes_losses()) return;
  if (allies_played() && phasing_side == axis) {
    run(allied_handler);
  } else if (axis_played() && phasing_side == allies) {
    run(axis_handler);
  }
}

void dispatch_normal_combat() { dispatch_combat(routine::ai_axis_combat, routine::ai_allied_combat); }
void dispatch_exploit_combat() {
  dispatch_combat(routine::ai_axis_exploit_combat, routine::ai_allied_exploit_combat);
}

// --- Step 8.1: construction, nation by nation ---

void dispatch_construction() {
  const int n = work_record_nation();
  switch (n) {
    case 1: if (allies_played()) run(routine::ai_build_units_france, n); return;
    case 2: if (allies_played()) run(routine::ai_build_units_britain, n); return;
    case 3: if (allies_played()) run(routine::ai_build_units_united_states, n); return;
    case 4: if (allies_played()) run(routine::ai_build_units_russia, n); return;
    case 5: if (axis_played()) run(routine::ai_build_units_germany, n); return;
    case 6: if (axis_played()) run(routine::ai_build_units_italy, n); return;
    default:
      if (phasing_side == allies && allies_played()) run(routine::ai_allied_build_units, n);
      if (phasing_side == axis && axis_played()) run(routine::ai_axis_build_units, n);
      return;
  }
}

// --- The table ---

// A row either names the handler of each side, chosen by `side` (which side acts, 0 none),
// or runs its own routine that reads the work record.
struct dispatch_row {
  int phase;
  int step;              // any_step: every step of the phase
  bool gate;             // nothing unless the phasing side is computer-played
  int (*side)();         // the side whose handler runs; null: `own` decides
  routine axis_handler;
  routine allied_handler;
  void (*own)();
};

constexpr dispatch_row by_side(int phase, int step, bool gate, int (*side)(), routine axis_handler,
                               routine allied_handler) {
  return {phase, step, gate, side, axis_handler, allied_handler, nullptr};
}
constexpr dispatch_row own_row(int phase, int step, bool gate, void (*own)()) {
  return {phase, step, gate, nullptr, none, none, own};
}

constexpr bool gate = true;
constexpr bool open = false;

const std::array<dispatch_row, 39> dispatch_table{{
    own_row(phase_setup, any_step, open, dispatch_setup),
    own_row(phase_player_turn, 1, gate, dispatch_declarations),
    own_row(phase_player_turn, 2, open, dispatch_minor_setup),
    own_row(phase_player_turn, 3, gate, dispatch_front_options),
    by_side(phase_player_turn, 4, gate, acting_phasing, routine::ai_axis_skip_destruction,
            routine::ai_allied_skip_destruction),
    by_side(phase_movement, 1, gate, acting_phasing, routine::ai_axis_skip_fleet_moves,
            routine::ai_allied_skip_fleet_moves),
    by_side(phase_movement, 2, open, acting_intercepting, routine::ai_axis_intercept,
            routine::ai_allied_intercept),
    by_side(phase_movement, 4, gate, acting_phasing, routine::ai_axis_movement,
            routine::ai_allied_movement),
    by_side(phase_movement, 5, gate, acting_phasing, routine::ai_axis_fleet_supply,
            routine::ai_allied_fleet_supply),
    by_side(phase_movement, 6, open, acting_axis, routine::ai_axis_africa_supply, none),
    by_side(phase_movement, 7, open, acting_axis, routine::ai_axis_africa_supply_end, none),
    by_side(phase_movement, 8, gate, acting_phasing, routine::ai_axis_murmansk_step,
            routine::ai_allied_murmansk_step),
    by_side(phase_combat, 1, gate, acting_phasing, routine::ai_axis_offensive_missions,
            routine::ai_allied_offensive_missions),
    by_side(phase_combat, 4, open, acting_non_phasing, routine::ai_axis_defensive_air,
            routine::ai_allied_defensive_air),
    by_side(phase_combat, 5, gate, acting_phasing, routine::ai_axis_intercept_das,
            routine::ai_allied_intercept_das),
    by_side(phase_combat, 9, gate, acting_phasing, routine::ai_axis_airborne_drops,
            routine::ai_allied_airborne_drops),
    own_row(phase_combat, 10, open, dispatch_normal_combat),
    by_side(phase_combat, 11, gate, acting_phasing, routine::ai_axis_exploit_moves,
            routine::ai_allied_exploit_moves),
    by_side(phase_combat, 12, gate, acting_phasing, routine::ai_axis_exploit_missions,
            routine::ai_allied_exploit_missions),
    by_side(phase_combat, 13, open, acting_non_phasing, routine::ai_axis_exploit_defensive_air,
            routine::ai_allied_exploit_defensive_air),
    by_side(phase_combat, 14, gate, acting_phasing, routine::ai_axis_exploit_intercept_das,
            routine::ai_allied_exploit_intercept_das),
    by_side(phase_combat, 17, gate, acting_phasing, routine::ai_axis_exploit_airborne,
            routine::ai_allied_exploit_airborne),
    // The defender's answer follows the attacker's as in normal combat, so that a computer
    // defender also removes its exploitation losses (a person's attack too).
    own_row(phase_combat, 18, open, dispatch_exploit_combat),
    own_row(phase_combat, 19, open, [] { run(routine::ai_combat_choice_step); }),
    own_row(phase_combat, 20, open, [] { run(routine::ai_attrition_step); }),
    by_side(phase_combat, 21, open, acting_intercepting, routine::ai_axis_intercept,
            routine::ai_allied_intercept),
    own_row(phase_construction, 1, gate, dispatch_construction),
    by_side(phase_construction, 2, gate, acting_phasing, routine::ai_axis_grants,
            routine::ai_allied_grants),
    by_side(phase_redeployment, 1, gate, acting_phasing, routine::ai_axis_redeploy,
            routine::ai_allied_redeploy),
    by_side(phase_redeployment, 2, gate, acting_phasing, routine::ai_axis_end_sr,
            routine::ai_allied_end_sr),
    own_row(phase_redeployment, any_step, open, nullptr),
    own_row(phase_year_start, 1, open, [] { run(routine::ai_answer_sw_purchase); }),
    own_row(phase_year_start, any_step, open, nullptr),
    by_side(phase_final_supply, 1, gate, acting_phasing, routine::ai_axis_fleet_supply,
            routine::ai_allied_fleet_supply),
    own_row(phase_final_supply, any_step, open, nullptr),
    by_side(phase_overstack, any_step, open, acting_phasing, routine::ai_eliminate_overstacked,
            routine::ai_eliminate_overstacked),
    by_side(phase_italian_fleet, any_step, open, acting_axis, routine::ai_place_italian_fleet, none),
    // Seized Italian factors and the Suez fleet are answered by the rule code itself.
    by_side(phase_seized_fleet, any_step, open, acting_axis, routine::ai_italian_fleet_seizure, none),
    by_side(phase_suez_fleet, any_step, open, acting_axis, routine::ai_suez_blockade_step, none),
}};

const dispatch_row* find_row(int the_phase, int the_step) {
  for (const dispatch_row& row : dispatch_table) {
    if (row.phase == the_phase && row.step == the_step) return &row;
  }
  for (const dispatch_row& row : dispatch_table) {
    if (row.phase == the_phase && row.step == any_step) return &row;
  }
  return nullptr;
}

bool defender_removes_losses() {
  const combat_record* combat = work_buffer_kind == 4 ? move_combat_work.combat : nullptr;
  return combat != nullptr && combat->casualties_pending != 0 && combat->removing_side == 1;
}

}  // namespace

const char* ai_routine_name(ai_routine r) {
  const auto i = static_cast<std::size_t>(r);
  return i < routine_names.size() ? routine_names[i] : "";
}

void run_ai_routine(ai_routine r, int nation) {
  switch (r) {
#define AI_ROUTINE_CALL(name) \
  case routine::name:         \
    call_routine(name, nation); \
    return;
    AI_STEP_ROUTINES(AI_ROUTINE_CALL)
#undef AI_ROUTINE_CALL
    case routine::count: return;
  }
}

void (*ai_routine_runner)(ai_routine, int) = run_ai_routine;

bool ai_step_has_row(int the_phase, int the_step) {
  const dispatch_row* row = find_row(the_phase, the_step);
  return row != nullptr && (row->own != nullptr || row->side != nullptr);
}

void run_ai_step() {
  // Cleared first, so that the event loop calls the dispatcher once per pending step.
  ai_step_pending = 0;
  if (computer_sides == 0) return;
  const dispatch_row* row = find_row(phase, step);
  if (row == nullptr) return;
  if (row->gate && !phasing_played()) return;
  if (row->own != nullptr) {
    row->own();
  } else if (row->side != nullptr) {
    const int side = row->side();
    const routine r = side == axis ? row->axis_handler : side == allies ? row->allied_handler : none;
    if (r != none) run(r, work_record_nation());
  }
  platform::mouse_set_visible(true);
}

void register_ai_step_dispatch() { ui_hooks.run_ai_step = run_ai_step; }

}  // namespace game

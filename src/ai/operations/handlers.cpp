// The computer opponent's step handlers.
#include "ai/operations/handlers.h"

#include <algorithm>
#include <array>

#include "ai/operations/air_missions.h"
#include "ai/operations/attack_planner.h"
#include "ai/operations/attrition.h"
#include "ai/operations/combat_answers.h"
#include "ai/operations/defensive_air.h"
#include "ai/operations/exploitation.h"
#include "ai/operations/input.h"
#include "ai/operations/invasions.h"
#include "ai/operations/loss_choice.h"
#include "ai/operations/messages.h"
#include "ai/operations/movement_planner.h"
#include "ai/operations/redeploy_planner.h"
#include "ai/operations/supply_runs.h"
#include "ai/strategy/allied_strategy.h"
#include "ai/strategy/axis_strategy.h"
#include "ai/strategy/allied_turn_plan.h"
#include "ai/strategy/axis_turn_plan.h"
#include "ai/strategy/build_planners.h"
#include "ai/strategy/spending_limits.h"
#include "data/geometry.h"
#include "data/plans.h"
#include "data/records.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "play/front_options.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/unit_ops.h"
#include "play/year_start.h"
#include "ui/event_loop.h"
#include "ui/state.h"

namespace game {

constinit std::array<std::int32_t, 3> ai_builds_done{};
constinit std::int32_t ai_sac_wanted = 0;
constinit std::int32_t ai_asw_wanted = 0;

namespace {

constexpr int allied = 1;
constexpr int axis = 2;

// Turn 0 never is a game turn, so the mark 0 is clear.
void mark_builds_done(int side) { ai_builds_done[static_cast<std::size_t>(side)] = turn_number; }
void clear_builds_done(int side) { ai_builds_done[static_cast<std::size_t>(side)] = 0; }

// The options the rules refused are asked for again: each further try gives up one more
// offensive (the Mediterranean's first, then the West's, then the East's) for a pass, and
// once none is left every front passes, so a refused choice is never posted twice.
void post_fewer_offensives(int nation, int tries) {
  const auto& picked = nation_table[static_cast<std::size_t>(nation)].front_options;
  std::array<int, 3> options{picked[front_row_east], picked[front_row_west], picked[front_row_med]};
  int dropped = 0;
  for (int front : {2, 1, 0}) {
    if (dropped < tries && options[static_cast<std::size_t>(front)] == option_offensive) {
      options[static_cast<std::size_t>(front)] = option_pass;
      ++dropped;
    }
  }
  if (dropped < tries) options = {option_pass, option_pass, option_pass};
  post_front_option_clicks(options[0], options[1], options[2]);
}

// The nation whose front options were asked last, and how often they were asked again.
struct front_option_asking {
  int turn = -1, side = -1, nation = -1, tries = 0;
};
front_option_asking asked;

void front_options(int message, int nation, void (*answer)(int)) {
  if (asked.turn == turn_number && asked.side == phasing_side && asked.nation == nation) {
    ++asked.tries;
  } else {
    asked = {turn_number, phasing_side, nation, 0};
  }
  if (asked.tries == 0) {
    show_ai_message(message);
    answer(nation);
  } else {
    post_fewer_offensives(nation, asked.tries);
  }
  post_done_unless_debug();
}

void done_then_yes() {
  post_done_unless_debug();
  // The question after Done is answered only when Done was posted.
  if (debug_mode == 0) post_yes_no_key(1);
}

void plan_builds(int side) {
  if (builds_done_this_turn(side)) return;
  free_all_unit_plans();
  if (side == allied) {
    plan_allied_builds();
  } else {
    plan_axis_builds();
  }
  mark_builds_done(side);
}

void build_units(int message, int nation, int side) {
  show_ai_message(message);
  plan_builds(side);
  show_ai_spending_limit(nation);
  place_ai_builds(nation, side);
  post_done_unless_debug();
}

void build_units_for_minor(const char* notice, int nation, int side) {
  show_ai_notice(notice, nation_name(nation));
  plan_builds(side);
  const int controller =
      nation >= 0 && nation < nation_count ? nation_table[static_cast<std::size_t>(nation)].controller : 0;
  show_ai_spending_limit(controller);
  place_ai_builds(nation, side);
  post_done_unless_debug();
}

void grants(int message, int side) {
  show_ai_message(message);
  if (!builds_done_this_turn(side)) {
    if (side == allied) {
      update_allied_priorities();
    } else {
      update_axis_priorities();
    }
    mark_builds_done(side);
  }
  ai_brp_grants();
  post_done_unless_debug();
}

void only_done(int message) {
  show_ai_message(message);
  post_done_unless_debug();
}

}  // namespace

bool builds_done_this_turn(int side) {
  if (side < 1 || side > 2) return false;
  const int mark = ai_builds_done[static_cast<std::size_t>(side)];
  return mark != 0 && mark == turn_number;
}

void ai_allied_declare_war() {
  show_ai_message(33);
  execute_allied_dows();
  post_done_unless_debug();
}
void ai_axis_declare_war() {
  show_ai_message(34);
  execute_axis_dows();
  post_done_unless_debug();
}

void ai_options_france() { front_options(81, 1, answer_allied_front_options); }
void ai_options_britain() { front_options(83, 2, answer_allied_front_options); }
void ai_options_united_states() { front_options(82, 3, answer_allied_front_options); }
void ai_options_russia() { front_options(84, 4, answer_allied_front_options); }
void ai_options_germany() { front_options(85, 5, answer_axis_front_options); }
void ai_options_italy() { front_options(86, 6, answer_axis_front_options); }
void ai_allied_select_options(int nation) {
  show_ai_notice("The AI, acting for the allies, selects options for %s", nation_name(nation));
  answer_allied_front_options(nation);
  post_done_unless_debug();
}
void ai_axis_select_options(int nation) {
  show_ai_notice("The AI, acting for the axis, selects options for %s", nation_name(nation));
  answer_axis_front_options(nation);
  post_done_unless_debug();
}

void ai_allied_skip_destruction() { only_done(99); }
void ai_axis_skip_destruction() { only_done(100); }

// A fleet a person had in hand when the side was handed to the computer keeps the step's
// Done from ending it: the fleet is put down first, as a person would, by a click on its own
// hex (no destination yet) or on its path's last hex, whose "abort move?" is answered Yes.
namespace {
void put_down_fleet_in_hand() {
  const auto& work = move_combat_work;
  if (work_buffer_kind != 4 || work.selected_unit == nullptr) return;
  if (work.move_col == 255) {
    post_hex_click(work.fleet_col, work.fleet_row);
  } else if (const fleet_move_record* m = work.fleet_move; m != nullptr && m->length > 0) {
    const auto& last = m->path[static_cast<std::size_t>(m->length - 1)];
    post_hex_click(last[0], last[1]);
    post_yes_no_key(1);
  }
}
}  // namespace

void ai_allied_skip_fleet_moves() {
  show_ai_message(103);
  put_down_fleet_in_hand();
  done_then_yes();
}
void ai_axis_skip_fleet_moves() {
  show_ai_message(104);
  put_down_fleet_in_hand();
  done_then_yes();
}
void ai_allied_intercept() {
  show_ai_message(105);
  ai_intercept_moves();
  post_done_unless_debug();
}
void ai_axis_intercept() {
  show_ai_message(106);
  ai_intercept_moves();
  post_done_unless_debug();
}
void ai_allied_movement() {
  show_ai_message(35);
  ai_plan_movement();
  clear_builds_done(allied);
  done_then_yes();
}
void ai_axis_movement() {
  show_ai_message(36);
  ai_plan_movement();
  clear_builds_done(axis);
  done_then_yes();
}
void ai_allied_fleet_supply() {
  show_ai_message(107);
  ai_fleet_supply();
}
void ai_axis_fleet_supply() {
  show_ai_message(108);
  ai_fleet_supply();
}
void ai_axis_africa_supply() {
  show_ai_message(109);
  ai_supply_africa();
}
void ai_axis_africa_supply_end() {
  show_ai_message(110);
  ai_africa_supply_done();
}
void ai_allied_murmansk_step() { show_ai_message(101); }
void ai_axis_murmansk_step() { show_ai_message(102); }

void ai_allied_offensive_missions() {
  show_ai_message(37);
  ai_plan_attacks();
  // The Allies' first possible invasion turn of 1939 is left to bombardment.
  if (!(scenario == 1 && turn_number == 13)) execute_invasion_plans();
  clear_attacked_marks();
  ai_move_air_missions();
  done_then_yes();
}
void ai_axis_offensive_missions() {
  show_ai_message(38);
  ai_plan_attacks();
  execute_invasion_plans();
  clear_attacked_marks();
  ai_move_air_missions();
  done_then_yes();
}
void ai_allied_defensive_air() {
  show_ai_message(111);
  ai_assign_air_missions();
  ai_intercept_moves();
  post_done_unless_debug();
}
void ai_axis_defensive_air() {
  show_ai_message(112);
  ai_assign_air_missions();
  ai_intercept_moves();
  post_done_unless_debug();
}
void ai_allied_intercept_das() {
  show_ai_message(67);
  ai_air_interceptions();
  ai_move_air_missions();
  ai_intercept_moves();
  post_done_unless_debug();
}
void ai_axis_intercept_das() {
  show_ai_message(74);
  ai_air_interceptions();
  ai_move_air_missions();
  ai_intercept_moves();
  post_done_unless_debug();
}
void ai_allied_airborne_drops() {
  show_ai_message(69);
  ai_execute_airborne_orders();
  post_done_unless_debug();
}
void ai_axis_airborne_drops() {
  show_ai_message(76);
  ai_execute_airborne_orders();
  post_done_unless_debug();
}
void ai_allied_combat() {
  show_ai_message(71);
  // Losses are answered by the side that removes them, in its own handler's call.
  if (ai_answer_combat_losses(allied) != 0) return;
  if (phasing_side == allied) ai_combat_step();
}
void ai_axis_combat() {
  show_ai_message(78);
  // Losses are answered by the side that removes them, in its own handler's call.
  if (ai_answer_combat_losses(axis) != 0) return;
  if (phasing_side == axis) ai_combat_step();
}
void ai_allied_exploit_moves() {
  show_ai_message(72);
  ai_move_exploiters();
  post_done_unless_debug();
}
void ai_axis_exploit_moves() {
  show_ai_message(79);
  ai_move_exploiters();
  post_done_unless_debug();
}
void ai_allied_exploit_missions() {
  show_ai_message(39);
  ai_plan_attacks();
  clear_attacked_marks();
  post_done_unless_debug();
}
void ai_axis_exploit_missions() {
  show_ai_message(40);
  ai_plan_attacks();
  clear_attacked_marks();
  post_done_unless_debug();
}
void ai_allied_exploit_defensive_air() {
  show_ai_message(113);
  ai_assign_air_missions();
  post_done_unless_debug();
}
void ai_axis_exploit_defensive_air() {
  show_ai_message(114);
  ai_assign_air_missions();
  post_done_unless_debug();
}
void ai_allied_exploit_intercept_das() {
  show_ai_message(68);
  ai_air_interceptions();
  ai_move_air_missions();
  post_done_unless_debug();
}
void ai_axis_exploit_intercept_das() {
  show_ai_message(75);
  ai_air_interceptions();
  ai_move_air_missions();
  post_done_unless_debug();
}
void ai_allied_exploit_airborne() {
  show_ai_message(70);
  ai_execute_airborne_orders();
  post_done_unless_debug();
}
void ai_axis_exploit_airborne() {
  show_ai_message(77);
  ai_execute_airborne_orders();
  post_done_unless_debug();
}
void ai_allied_exploit_combat() {
  show_ai_message(73);
  // Losses are answered by the side that removes them, in its own handler's call.
  if (ai_answer_combat_losses(allied) != 0) return;
  if (phasing_side == allied) ai_combat_step();
}
void ai_axis_exploit_combat() {
  show_ai_message(80);
  // Losses are answered by the side that removes them, in its own handler's call.
  if (ai_answer_combat_losses(axis) != 0) return;
  if (phasing_side == axis) ai_combat_step();
}
void ai_combat_choice_step() {
  show_ai_message(116);
  ai_attrition_substep();
}
void ai_attrition_step() { ai_attrition_substep(); }

void ai_build_units_france() { build_units(117, 1, allied); }
void ai_build_units_britain() { build_units(128, 2, allied); }
void ai_build_units_united_states() { build_units(118, 3, allied); }
void ai_build_units_russia() { build_units(129, 4, allied); }
void ai_build_units_germany() { build_units(130, 5, axis); }
void ai_build_units_italy() { build_units(131, 6, axis); }
void ai_allied_build_units(int nation) {
  build_units_for_minor("The AI, acting for the allies, builds units for %s", nation, allied);
}
void ai_axis_build_units(int nation) {
  build_units_for_minor("The AI, acting for the axis, builds units for %s", nation, axis);
}
void ai_allied_grants() { grants(119, allied); }
void ai_axis_grants() { grants(120, axis); }

void ai_allied_redeploy() {
  ai_merge_air_units();
  show_ai_message(121);
  if (turn_number >= 12) ai_allied_redeploy_late();
  ai_plan_redeployment();
  free_all_unit_plans();
  break_up_air_units(1);
  done_then_yes();
}
void ai_axis_redeploy() {
  ai_merge_air_units();
  show_ai_message(122);
  ai_plan_redeployment();
  free_all_unit_plans();
  break_up_air_units(2);
  done_then_yes();
}
void ai_allied_end_sr() { only_done(123); }
void ai_axis_end_sr() { only_done(124); }

int raise_selected_unit(int unit_class, int col, int row, int factors) {
  if (is_valid_hex(col, row) == 0) return 0;
  for (unit_node* u = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units;
       u != nullptr; u = u->next) {
    if (u->kind == kind_naval || u->selected == 0 || u->type_rec == nullptr) continue;
    if (u->type_rec->ground_class != unit_class || u->type_rec->factors != factors) continue;
    bring_unit_to_top(u, col, row);
    return 1;
  }
  return 0;
}

void ai_remove_marked_unit(int col, int row) {
  int factors = 0;
  // Index 10 keeps the factors of index 9: a selected 5-factor air counter is the last try.
  for (int i = 0; i <= 10; ++i) {
    const int unit_class = base_loss_order(i, &factors);
    if (raise_selected_unit(unit_class, col, row, factors) == 1) return;
  }
  // A size outside the order: the smallest outlined counter, so that the removal never waits.
  unit_node* smallest = nullptr;
  for (unit_node* u = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units; u != nullptr;
       u = u->next) {
    if (u->kind == kind_naval || u->selected == 0 || u->type_rec == nullptr) continue;
    if (smallest == nullptr || u->type_rec->factors < smallest->type_rec->factors) smallest = u;
  }
  if (smallest != nullptr) bring_unit_to_top(smallest, col, row);
}

void ai_eliminate_overstacked() {
  show_ai_message(96);
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      for (const unit_node* u = hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)].units;
           u != nullptr; u = u->next) {
        // The rules outline the ground units of the hex to clear; a fleet outlined by an
        // earlier step is no candidate.
        if (u->selected == 0 || u->kind != kind_ground) continue;
        ai_remove_marked_unit(col, row);
        post_hex_click(col, row);
        return;
      }
    }
  }
}

void ai_italian_fleet_seizure() { show_ai_message(97); }
void ai_suez_blockade_step() { show_ai_message(98); }

namespace {

// The Strategic Warfare buyer the computer answered last, so that a buyer whose side was
// handed to the computer while the purchase screen stood open is answered, and once only.
struct sw_answer {
  std::int32_t turn = 0;
  int nation = 0;
};
sw_answer sw_answered;

void note_sw_answer(int nation) { sw_answered = {turn_number, nation}; }

}  // namespace

void ai_answer_sw_purchase() {
  if (phase != phase_year_start || step != 1) return;
  const int n = sw_purchase_nation;
  if (sw_answered.turn == turn_number && sw_answered.nation == n) return;
  if (n == 5 && (computer_sides & axis) != 0) {
    ai_axis_buy_sw();
  } else if (n == 2 && (computer_sides & allied) != 0) {
    ai_britain_buy_sw();
  } else if (n == 3 && (computer_sides & allied) != 0) {
    ai_us_buy_sw();
  }
}

void ai_axis_buy_sw() {
  note_sw_answer(5);
  int submarines = 0, interceptors = 0;
  ai_axis_sw_builds(&submarines, &interceptors);
  show_ai_notice("The Ai builds SW for the Axis- %d interceptors and -%d submarines", interceptors,
                 submarines);
  post_axis_sw_purchase_clicks(interceptors, submarines);
  post_done_unless_debug();
}

void ai_britain_buy_sw() {
  note_sw_answer(2);
  show_ai_message(125);
  int unused = 0;
  ai_allied_sw_builds(&ai_sac_wanted, &ai_asw_wanted, &unused);
  show_ai_notice("Allies build %d SAC and %d ASW", ai_sac_wanted, ai_asw_wanted);
  int sac = 0, asw = 0;
  britain_sw_amounts(nation_table[2].brp_total, ai_sac_wanted, ai_asw_wanted, sac, asw);
  show_ai_notice("Britain builds %d SAC and %d ASW", sac, asw);
  post_sw_purchase_clicks(asw, sac);
  post_done_unless_debug();
}

void britain_sw_amounts(int brp_total, std::int32_t& sac_wanted, std::int32_t& asw_wanted, int& sac,
                        int& asw) {
  const int budget = std::max(0, brp_total / 10);
  sac = std::clamp(std::min(sac_wanted, budget / 3), 0, budget);
  sac_wanted -= sac;
  asw = std::clamp(std::min(asw_wanted, (budget - 3 * sac) / 3), 0, budget);
  asw_wanted -= asw;
}

void ai_us_buy_sw() {
  note_sw_answer(3);
  show_ai_message(132);
  show_ai_notice("The US buys %d ASW  %d SAC", ai_asw_wanted, ai_sac_wanted);
  post_sw_purchase_clicks(ai_asw_wanted, ai_sac_wanted);
  post_done_unless_debug();
}

namespace {

// The first German air counter in map order.
unit_node* first_german_air(int& col, int& row) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      for (unit_node* u = hex_map[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].units;
           u != nullptr; u = u->next) {
        if (u->kind == kind_air && u->nationality == 5) {
          col = c;
          row = r;
          return u;
        }
      }
    }
  }
  return nullptr;
}

}  // namespace

void ai_remove_german_air() {
  show_ai_message(127);
  const int removal_phase = phase;
  // Each click is carried out before the next counter is looked for: the rule may have
  // freed or exchanged counters, so the map is scanned afresh every time.
  while (quit_flag == 0 && phase == removal_phase && sac_factors_pending > 0) {
    int col = 0, row = 0;
    unit_node* air = first_german_air(col, row);
    if (air == nullptr) return;
    const int due = sac_factors_pending;
    bring_unit_to_top(air, col, row);
    post_hex_click(col, row);
    run_posted_events();
    // A click the rule took nothing for would be repeated for ever.
    if (sac_factors_pending == due) return;
  }
}

void ai_accept_attrition_fronts() {
  show_ai_message(115);
  post_ok_key();
}

void install_handler_hooks() {
  play_hooks.ai_axis_buy_sw = ai_axis_buy_sw;
  play_hooks.ai_britain_buy_sw = ai_britain_buy_sw;
  play_hooks.ai_us_buy_sw = ai_us_buy_sw;
  play_hooks.ai_remove_german_air = ai_remove_german_air;
}

void reset_handler_state() {
  ai_builds_done = {};
  ai_sac_wanted = 0;
  ai_asw_wanted = 0;
  asked = front_option_asking{};
  sw_answered = {};
}

}  // namespace game

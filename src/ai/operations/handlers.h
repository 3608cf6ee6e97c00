// The computer opponent's step handlers: one per step in which the computer plays, per side
// where the two sides differ. A handler shows its message in developer mode, runs the
// planners and executors that do the work (they post input) and ends the step by posting
// Done (with yes where the step asks a question after it), Ok, or nothing when its worker
// ends the step itself.
#pragma once

#include <array>
#include <cstdint>

namespace game {

struct unit_node;

// The game turn in which each side's build planning (or grant-step priority update) has run,
// by side 1..2; a mark of another turn counts as clear.
extern std::array<std::int32_t, 3> ai_builds_done;
// SAC and ASW factors the Allied computer still wants in this Strategic Warfare purchase.
extern std::int32_t ai_sac_wanted;
extern std::int32_t ai_asw_wanted;

bool builds_done_this_turn(int side);

// Declarations of war (step 1 of the player turn).
void ai_allied_declare_war();
void ai_axis_declare_war();
// Front options, by nation.
void ai_options_france();
void ai_options_britain();
void ai_options_united_states();
void ai_options_russia();
void ai_options_germany();
void ai_options_italy();
void ai_allied_select_options(int nation);
void ai_axis_select_options(int nation);
// Voluntary destruction: the computer destroys nothing.
void ai_allied_skip_destruction();
void ai_axis_skip_destruction();
// Movement.
void ai_allied_skip_fleet_moves();
void ai_axis_skip_fleet_moves();
void ai_allied_intercept();
void ai_axis_intercept();
void ai_allied_movement();
void ai_axis_movement();
void ai_allied_fleet_supply();
void ai_axis_fleet_supply();
void ai_axis_africa_supply();
void ai_axis_africa_supply_end();
void ai_allied_murmansk_step();
void ai_axis_murmansk_step();
// Combat.
void ai_allied_offensive_missions();
void ai_axis_offensive_missions();
void ai_allied_defensive_air();
void ai_axis_defensive_air();
void ai_allied_intercept_das();
void ai_axis_intercept_das();
void ai_allied_airborne_drops();
void ai_axis_airborne_drops();
void ai_allied_combat();
void ai_axis_combat();
void ai_allied_exploit_moves();
void ai_axis_exploit_moves();
void ai_allied_exploit_missions();
void ai_axis_exploit_missions();
void ai_allied_exploit_defensive_air();
void ai_axis_exploit_defensive_air();
void ai_allied_exploit_intercept_das();
void ai_axis_exploit_intercept_das();
void ai_allied_exploit_airborne();
void ai_axis_exploit_airborne();
void ai_allied_exploit_combat();
void ai_axis_exploit_combat();
void ai_combat_choice_step();
void ai_attrition_step();
// Construction and grants.
void ai_build_units_france();
void ai_build_units_britain();
void ai_build_units_united_states();
void ai_build_units_russia();
void ai_build_units_germany();
void ai_build_units_italy();
void ai_allied_build_units(int nation);
void ai_axis_build_units(int nation);
void ai_allied_grants();
void ai_axis_grants();
// Strategic redeployment.
void ai_allied_redeploy();
void ai_axis_redeploy();
void ai_allied_end_sr();
void ai_axis_end_sr();
// Nested phases.
void ai_eliminate_overstacked();
void ai_italian_fleet_seizure();
void ai_suez_blockade_step();

// Overstack elimination: the hex's selected counter first in the basic loss order is
// brought to the top of its stack.
void ai_remove_marked_unit(int col, int row);
// The first counter of the hex in stack order that is not naval, has the ground class, is
// selected and has the factors goes to the top: 1, else 0.
int raise_selected_unit(int unit_class, int col, int row, int factors);

// Called by the rule code.
void ai_accept_attrition_fronts();
// The Strategic Warfare purchases: Germany's interceptors and submarines, Britain's SAC and
// ASW within a tenth of its BRPs (SAC first), the United States' rest of what the Allies want.
void ai_axis_buy_sw();
// Britain's share: within a tenth of its BRP total at three a factor, SAC first; the wanted
// amounts are lowered by what it buys.
void britain_sw_amounts(int brp_total, std::int32_t& sac_wanted, std::int32_t& asw_wanted, int& sac,
                        int& asw);
void ai_britain_buy_sw();
void ai_us_buy_sw();
// The year start's purchase screen of a buyer whose side became the computer's while the
// screen stood open (the rules ask the computer only as a buyer's turn begins): that buyer's
// purchase above, once.
void ai_answer_sw_purchase();
// German air counters clicked one at a time, each carried out at once, until the removal
// step has what it asks, has ended, or no German air counter is left.
void ai_remove_german_air();

// Puts the handlers the rule code calls into its hook table.
void install_handler_hooks();

// Forgets the builds done, the strategic-warfare wishes and the front options asked (a new
// game).
void reset_handler_state();

}  // namespace game

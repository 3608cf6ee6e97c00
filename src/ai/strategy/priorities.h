// The two sides' priority lists: the strategy choice, the opening list, the rebuild at every
// update with its situation rules, and the developer reports.
#pragma once

namespace game {

// One entry of a preset list, from the top down.
struct preset_goal {
  int area;
  int kind;        // 1 Conquer, 0 Defend
  int first_call;  // 1 planned in the first pass
};

// Writes the list from the top (rank = length) down to rank 1 and sets the side's count.
void apply_preset(int side, const preset_goal* list, int length);
// The developer pages of a side's list ("The top ten ... priorities are:" ...).
void report_priorities(int side);

// The Allies.
void choose_allied_strategy();
void rechoose_allied_strategy();
void init_allied_priorities();
void update_allied_priorities();
void report_allied_priorities();
void append_allied_minor_areas();
void demote_won_allied_goals();
void promote_lost_allied_goals();
void rule_allied_italy_goal();
void rule_allied_germany_goals();
void rule_allied_home_threat(int major);
void rule_allied_ussr_defence();
void append_allied_held_areas();
void rule_allied_vichy_area();
void rule_allied_med_front();
void rule_allied_drop_area10();
void rule_allied_drop_area16();

// The Axis.
void choose_axis_strategy();
void rechoose_axis_strategy();
void init_axis_priorities();
void update_axis_priorities();
void report_axis_priorities();
void append_axis_minor_areas();
void demote_won_axis_goals();
void promote_lost_axis_goals();
void rule_axis_ussr_area();
void rule_axis_vichy_area();
void rule_axis_area15();
void rule_axis_area12();
void rule_axis_area8();
void drop_conquered_axis_area(int area);
void rule_axis_area20();
void rule_axis_area30();
void rule_axis_home_threat(int major);
void rule_axis_area6_early();
void rule_axis_area5_hex();
void end_if_germany_falls();
void rule_axis_swap_15_39();
void rule_axis_area36_bottom();
void rule_axis_ussr_fallen();

// Fills the hot keys' and the developers' page's entries (start-up).
void install_priority_hooks();

}  // namespace game

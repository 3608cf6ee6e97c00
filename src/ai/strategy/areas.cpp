// The computer opponent's view of its areas.
#include "ai/strategy/areas.h"
#include "ai/strategy/computer_levels.h"

#include "ai/strategy/allied_turn_plan.h"
#include "ai/strategy/axis_turn_plan.h"
#include "ai/strategy/hex_lists.h"
#include "ai/strategy/priorities.h"
#include "ai/strategy/spending_limits.h"
#include "ai/strategy/state.h"
#include "data/hooks.h"
#include "data/rules.h"
#include "data/state.h"
#include "play/hooks.h"
#include "ui/state.h"

namespace game {

namespace {

// Decides which side an area counts for, where its key hex lies and how much ground strength a
// side has in it, then connects these and other strategy functions to the hooks of the data, play
// and interface layers. The side comes from the nation's record and wars, or for some areas from
// who controls fixed hexes. The functions read the shared map and tables afresh on each call, so
// their answers follow every change of control.
int alignment_of(int nation) {
  if (nation < 0 || nation >= nation_count) return 0;
  return nation_table[static_cast<std::size_t>(nation)].setup_order;
}

int controller_alignment(int col, int row) { return alignment_of(hex_controller(hex_map[col][row])); }

// These nations count as Axis in get_area_side when unconquered, and also as the controller of a
// conquered area.
bool joins_axis(int nation) {
  return nation == 8 || nation == 10 || nation == 12 || nation == 16 || nation == 40;
}

// Reached through a data hook; an area outside the table reads as rank 0, the same as an unlisted
// goal.
int axis_goal_priority(int area) {
  if (area < 0 || area >= nation_count) return 0;
  return axis_goals[static_cast<std::size_t>(area)].rank;
}

}  // namespace

// Later assignments overwrite earlier ones, so the order is the rule. An unconquered area at war
// with both 1 and 5 is first set to 2 and then to 1. A conquered area skips the wars and follows
// its controller, and the fixed-hex areas override everything before them.
int get_area_side(int area) {
  if (area < 0 || area >= nation_count) return 0;
  const nation_record& nation = nation_table[static_cast<std::size_t>(area)];
  const bool conquered = nation.status == status_conquered;
  int r = conquered ? alignment_of(nation.controller) : nation.setup_order;
  if (!conquered && joins_axis(area)) r = 2;
  if (conquered && joins_axis(nation.controller)) r = 2;
  if (!conquered) {
    for (int major : {1, 2, 3, 4}) {
      if (mutually_at_war(area, major)) r = 2;
    }
    // At war with Germany or Italy wins.
    if (mutually_at_war(area, 5) || mutually_at_war(area, 6)) r = 1;
  }
  // The single hexes here are the key hexes of the same areas in ai_target_hex; changing one place
  // alone would make side and target disagree.
  switch (area) {
    case 41: r = controller_alignment(29, 3); break;
    case 42: r = controller_alignment(34, 7); break;
    case 36: r = controller_alignment(19, 32); break;
    case 25: r = controller_alignment(4, 26); break;
    case 23: r = controller_alignment(34, 32); break;
    case 3: {
      // The Soviet region's side: only when the controllers of all seven hexes agree.
      static constexpr int hexes[7][2] = {{31, 9},  {34, 14}, {33, 16}, {39, 13},
                                          {42, 17}, {37, 20}, {42, 20}};
      bool all_allied = true;
      bool all_axis = true;
      for (const auto& h : hexes) {
        const int a = controller_alignment(h[0], h[1]);
        all_allied = all_allied && a == 1;
        all_axis = all_axis && a == 2;
      }
      // One dissenting hex is enough for 0: six hexes of alignment 1 and one of 2 leave the area
      // neutral.
      r = all_allied ? 1 : (all_axis ? 2 : 0);
      break;
    }
    default: break;
  }
  return r;
}

// The table is searched before the capital, so an entry here replaces the capital of a nation with
// the same number.
void ai_target_hex(int area, int& col, int& row) {
  struct key_hex {
    int area, col, row;
  };
  static constexpr key_hex table[] = {
      {3, 36, 15},  {23, 34, 32}, {25, 4, 26},  {26, 44, 28}, {27, 38, 36}, {28, 15, 29},
      {29, 18, 34}, {30, 33, 38}, {31, 36, 36}, {32, 37, 36}, {33, 36, 33}, {34, 41, 30},
      {35, 23, 26}, {36, 19, 32}, {37, 10, 28}, {38, 1, 29},  {39, 26, 15}, {41, 29, 3},
      {42, 34, 7}};
  for (const key_hex& k : table) {
    if (k.area == area) {
      col = k.col;
      row = k.row;
      return;
    }
  }
  get_capital_hex(area, col, row);
}

int sum_side_ground_in_area(int area, int side) {
  int sum = 0;
  for (int col = 1; col < map_cols; ++col) {
    for (int row = 1; row < map_rows; ++row) {
      // Row 12 still counts for area 2 and row 13 does not.
      if (area == 2 && row > 12) continue;
      const hex_record& hex = hex_map[col][row];
      const bool in_area =
          hex_owner(hex) == area || (area == 39 && (hex_flags(hex) & flag_region) != 0);
      if (!in_area) continue;
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->kind == kind_ground && u->type_rec != nullptr && get_side(u->nationality) == side) {
          sum += u->type_rec->factors;
        }
      }
    }
  }
  return sum;
}

void install_strategy_hooks() {
  install_priority_hooks();
  // The lower layers call the strategy through these pointers, which keeps them from including its
  // headers; a replacement must keep the signature.
  data_hooks.get_area_side = get_area_side;
  data_hooks.sum_side_ground_in_area = sum_side_ground_in_area;
  data_hooks.axis_goal_priority = axis_goal_priority;
  install_hex_list_hooks();
  play_hooks.set_spending_limits = set_spending_limits;
  ui_hooks.show_side_spending_limits = show_side_spending_limits;
  play_hooks.apply_computer_level = apply_computer_level;
  ui_hooks.report_allied_immediate_goals = report_allied_immediate_goals;
  ui_hooks.report_axis_immediate_goals = report_axis_immediate_goals;
}

}  // namespace game

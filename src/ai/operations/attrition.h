// The computer's answers in attrition: the attacker's result and hexes, the defender's
// losses and retreats, the attacker's advance.
#pragma once

namespace game {

struct unit_node;

// Answers the current attrition sub-step when the computer plays the side that acts in it:
// one answer carried out, and the step asked for again.
void ai_attrition_substep();

// Sub-step 3: the hex the defender must give up (posted), or Done.
void ai_choose_attrition_hex();
// A hex whose taking moves toward the supply of a cut-off unit of the attacker (posted): 1.
int ai_open_supply_lines();
int ai_open_supply_in_area(int area);
// The first target hex of the area's front hexes that the mode accepts (posted): 1.
int pick_area_attrition_hex(int area, int mode);
int attrition_hex_acceptable(int col, int row, int mode);
int attrition_target_near(int col, int row, int* out_col, int* out_row);
int attrition_target_toward_supply(int col, int row, int* out_col, int* out_row);
int hex_faces_enemy_except(int side, int col, int row, int col2, int row2);

// Sub-step 4: the first marked hex with units is clicked; then the retreat hex of its
// selected unit, or Done when none is left.
void ai_select_retreating_unit();
void ai_retreat_unit();
int find_retreat_hex(int nationality, int col, int row, int* out_col, int* out_row);
int mostly_water_sided(int col, int row);

// Sub-step 5: units advance into the marked hexes, then Done.
void ai_attrition_advance();
// The unit of the hex that may advance in the mode (brought to the top), or null; a unit
// already tried in this advance is not offered again.
unit_node* pick_attrition_advancer(int col, int row, int mode);
// 1 when the unit may advance into the hex by the rules of supply, cooperation and the hex.
int advance_allowed(const unit_node* unit, int col, int row);

// Forgets the refused clicks, tried units and stalled answers of the last attrition (a new game).
void reset_attrition_answers();

}  // namespace game

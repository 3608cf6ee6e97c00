// The computer's defensive air support: the threat to each hex of its goal areas, the air
// factors that deny the attacker its odds, and the flights that bring them.
#pragma once

namespace game {

// Steps 4 and 13: the non-phasing computer side defends its goal areas, top rank first.
void ai_assign_air_missions();
void ai_defend_area_hexes(int area);
void ai_defend_hex(int col, int row, int area);

// Attack factors the phasing side can bring against the hex; the directions of its ground
// attackers as bits d-1.
int threat_to_hex(int col, int row, int* directions);
int ground_threat_to_hex(int col, int row, int* directions);
int adjacent_attack_factors(int col, int row, int source_col, int source_row, int unit_class, int direction);
int airborne_threat_to_hex(int col, int row);
// A third of the phasing side's naval factors in the hex.
int bombardment_factors(int col, int row);

int hex_defence_strength(int col, int row, int directions);
// The DAS factors that deny the attacker the odds of kind 1 (1:2 at Paris), 2 (1:1) or 3
// (2:1); 0 when the kind does not apply or cannot help.
int das_needed(int col, int row, int threat, int directions, int kind);
void assign_das_to_hex(int col, int row, int needed, int area);
int plan_das_for_hex(int col, int row, int needed, int* assigned);
int is_capital_hex_of(int nation, int col, int row);

// Forgets the units of the last DAS assignment (a new game).
void reset_defensive_air_plans();

}  // namespace game

// The combats off the results table: fleet against fleet, air against fleets, air against
// air. Each works on unit lists lifted out of a hex, which always go back afterwards.
#pragma once

namespace game {

struct unit_node;

// The nation modifiers of naval and air combat (Italy's naval one by the combat hex's row).
int naval_nation_modifier(int nation, int row);
int air_nation_modifier(int nation);
// The lowest modifier over a list's units; 3 for an empty list.
int naval_side_modifier(const unit_node* list, int row);
int air_side_modifier(const unit_node* list);
// The naval strength class 0..5 of a stronger total against a weaker one.
int naval_strength_class(int stronger, int weaker);

// Fleet against fleet: 0 on a tie or an attacker's win, 1 when the defender won or the
// attacker broke off and would have won (and when either side has no factors).
int resolve_naval_combat(unit_node** attackers, unit_node** defenders, int break_off, int row);
// Air units against fleets; `double_hits` for an attack on a port.
void air_naval_combat(unit_node** air, unit_node** naval, int double_hits);
// Air against air: 1 when the defender had more factors and scored at least as much.
int resolve_air_combat(unit_node** attackers, unit_node** defenders);
// Counter-air over one hex, and the air attack on the fleets in a port.
void resolve_counter_air(int col, int row);
void attack_fleets_in_port(int col, int row);
// Every hex with counter-air (mission 1), or with an attack on a port (mission 3).
void resolve_counter_air_missions();
void resolve_port_attacks();
// 1 when a landed invader (selected, mission 244) stands in the hex.
int hex_has_landed_invader(int col, int row);

// List splitting: matching units move from a stack (or list) onto the head of a list, the
// rest keep their order.
void take_move_fleets(int key, unit_node** stack, unit_node** list);
// Fleets whose move belongs to the interception group of that number; either kind of a hex.
void take_group_fleets(int group_number, unit_node** stack, unit_node** list);
void take_fleets_at(int col, int row, unit_node** list, int key, int by_move);
int fleets_of_group_in_hex(int col, int row, int group_number);
void take_friendly_fleets(int nation, unit_node** stack, unit_node** list);
void take_units_by_mission(unit_node** from, unit_node** to, int mission);
void take_air_by_mission(unit_node** list, unit_node** stack, int mission);
void take_enemy_air(int nation, unit_node** list, unit_node** stack);
// An air unit not yet used whose controller is not on the phasing side.
int hex_has_idle_enemy_air(int col, int row);
// Puts a list back on top of a hex, in its order; and each unit on top of its remembered
// hex (with mission 0 when `clear_mission`).
void put_list_on_hex(unit_node** list, int col, int row);
void send_list_home(unit_node** list, int clear_mission);

}  // namespace game

// Ground, air and fleet movement, interception and overstack removal.
#pragma once

#include "data/records.h"

namespace game {

struct move_combat_work_record;
struct fleet_move_record;
struct interception_group;

// Makes the movement-and-combat record the current work record, zeroed (fatal 39).
void enter_fleet_mode();
// Begins fleet movement (step 6.1).
void start_fleet_movement();
// Done of fleet movement.
void end_fleet_movement();
// Hex click of fleet movement (every button).
void click_fleet_move(int kind, int col, int row, int button);
// Done of an interception.
void end_interception();
// Hex click of an interception (every button).
void click_interception(int kind, int col, int row, int button);
// Done of ground and air movement.
void end_ground_air_movement();
// Hex click of a move (movement, sea landings, embarkation, exploitation).
void click_unit_move(int kind, int col, int row, int button);
// Hex click of the overstack elimination.
void click_overstack(int kind, int col, int row, int button);

// Ground and air movement.
void start_ground_movement();
void record_entered_hex(int col, int row, unit_node* node);
void clear_entered_records();
// Gives back the control (and the fortresses) that the node's move took.
void undo_unit_control(unit_node* node);
// Notes that the move being made turned the hex's fortress into open ground.
void record_landform_change(int col, int row);
void clear_unit_missions();
// The first overstacked hex of the acting side (col outer, row inner): 1 and the hex.
int find_overstacked_hex(int& col, int& row);
void start_overstack_elimination();

// Rule queries of movement and combat that read the movement record or the play layer.
int anglo_french_ok(int col, int row, int nation);
int enemy_minor_adjacent(int nation, int col, int row);
// 1 when the node (default: the hex's top unit) may advance as armour after the attack on
// the target (default: the combat record's target).
int armor_may_advance(int col, int row, int target_col, int target_row, unit_node* node, int use_directions);
// End of strategic redeployment: the phasing side's bridgeheads that serve nothing go.
void remove_stray_bridgeheads();

// Fleet movement.
void reset_move_selection();
int nation_has_fleet(int nation);
fleet_move_record* new_fleet_move(int col, int row);
void append_fleet_move(move_combat_work_record* work, fleet_move_record* record);
void delete_fleet_move(int key);
int fleet_group_of(int key);
void mark_fleet_path(const fleet_move_record* record);
void unmark_fleet_path(const fleet_move_record* record);
void move_fleet_group(int key, int col, int row, int col2, int row2);
void return_fleet_group(int col, int row, const fleet_move_record* record);
void push_unit_on_hex(unit_node* node, int col, int row);
int path_sea_areas(int col, int row, int col2, int row2);
void take_unit_into_force(interception_group* group, unit_node* node, int col, int row);

// Interception.
void show_interception_prompt(int k);
void show_counter_interception_prompt();
void draw_interception_forces();
int interception_group_forming();
int interception_succeeds(int n);
int interception_succeeds_for(fleet_move_record* list, int key);
void resolve_interceptions();
int path_index_of(const fleet_move_record* record, int col, int row);
void mark_port_fleets(int col, int row);
// The fights at a point of interception; 1 when the target's move was aborted.
void air_naval_interception(interception_group* group, int col, int row);
int naval_interception_combat(interception_group* group, int col, int row);

}  // namespace game

// The computer's naval interception and the invasion executor: fleets chosen for every enemy
// fleet move it can beat, and the invasion fleets of the attack plans given their mission and
// their landing units, all by posted clicks.
#pragma once

#include <array>
#include <cstdint>

#include "data/records.h"

namespace game {

// The nationality of the Allied interceptors chosen for the move under way: 0 none yet, 1
// France, 2 Britain, 4 the Soviet Union, 42 any other.
extern std::int32_t interceptor_nation;
// The path hex where the first interceptors of the move met it ((0, 0) none yet).
extern std::int32_t interception_col, interception_row;

// The naval odds class of a against b: 0..5 when a is the stronger, -1..-5 when b is (the
// ratio limits 1.33, 1.67, 2, 3 and 4).
int odds_class(int a, int b);

// The side that intercepts now.
int intercepting_side();
// Answers every enemy fleet move not yet intercepted; 1 when the list is empty or a move was
// examined.
int ai_intercept_moves();
// One move: interceptors chosen and sent while they suffice; 1 when some were sent.
int ai_intercept_move(int col, int row, int key, const std::array<std::uint8_t, 2>* path, int length, int nation);
// The side's naval factors minus the enemy's in the sea class of the water-front bits.
int naval_balance_in_sea(int water_fronts, int side);
// Plans interceptors hex by hex, nearest first, until the odds suffice; 0 (plans undone) when
// they never do.
int choose_interceptors(int col, int row, int balance, int side, int key, int* tries,
                        const std::array<std::uint8_t, 2>* path, int length);
int find_nearest_interceptor_hex(const std::array<std::uint8_t, 2>* path, int length, int side, int* out_col, int* out_row,
                                 int key);
// The path entry nearest the fleet's hex that it may reach; its distance, 150 for none.
int nearest_interception_hex(int col, int row, const std::array<std::uint8_t, 2>* path, int length, int* out_col,
                             int* out_row, int nation, const unit_node* unit, int side, int key);
int fleet_may_intercept(int path_col, int path_row, int col, int row, const unit_node* unit, int side, int key);
int fleet_nation_may_join(int nationality);
int assign_interceptors_from_hex(int col, int row, int hex_col, int hex_row, int side, int key);
void cancel_interception_plans(int col, int row);
int moving_fleet_factors(int col, int row, int key);
int lowest_naval_modifier(int col, int row, int key);
void select_moving_fleet(int col, int row, int key);
void send_interceptors(int col, int row, int side, const std::array<std::uint8_t, 2>* path, int length, int key);

// The screen point of "Invasion/Bombardment" in the "Naval Unit Mission" dialog.
void naval_invasion_choice_point(int& x, int& y);
// Gives every planned invasion fleet its mission and boards its landing units.
void execute_invasion_plans();
void load_invasion(int col, int row, int target_col, int target_row);
// The next unused fleet of the hex planned against the target, its plan freed and brought
// to the top; null when none.
unit_node* select_next_invasion_fleet(int col, int row, int target_col, int target_row);
// The next unmoved ground unit (not airborne) of the hex planned against the target, brought
// to the top; a unit whose boarding was already tried in this load is passed over.
unit_node* select_next_invader(int col, int row, int target_col, int target_row);

// Forgets the move being intercepted and the boardings tried (a new game).
void reset_invasion_state();

}  // namespace game

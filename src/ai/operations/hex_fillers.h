// Hex filling of the computer's movement: the fillers that put units of one class into one
// hex, the ring walkers that apply a filler around a hostile hex, their wrappers, and the
// special steps of the movement planner. Every move is a posted move plan; the only direct
// changes are bringing a counter to the top and marking a unit in place.
//
// Each filler takes the planner's counter of the major's committed units and subtracts 1 for
// every unit it marks in place or moves in.
#pragma once

#include <cstdint>

namespace game {

// How many units hold_area30_hexes has put into (18,34) and (26,36) this movement step.
extern std::int32_t area30_hold_a;
extern std::int32_t area30_hold_b;

// 1 if a neighbour controlled by the side holds moved armour of the side committed to the area.
int has_adjacent_moved_armor(int col, int row, int area, int side);
// 1 if a connected neighbour holds a moved unit of the nation committed to the area (infantry
// unless armour_only or the neighbour is Soviet, else armour) and borders a hostile hex.
int borders_manned_front_hex(int nation, int col, int row, int use_crossings, int area, int armour_only);

// The fillers (modes 1..7 of the ring walkers).
void fill_hex_one_infantry(int col, int row, int area, int nation, const std::int32_t* cols,
                           const std::int32_t* rows, int count, int& counter, int allow_moved);
void fill_hex_attack_support(int centre_col, int centre_row, int col, int row, int area, int nation,
                             const std::int32_t* cols, const std::int32_t* rows, int count, int& counter);
void fill_hex_infantry(int col, int row, int area, int nation, const std::int32_t* cols,
                       const std::int32_t* rows, int count, int& counter);
void fill_hex_armor_and_move(int col, int row, int area, int nation, const std::int32_t* cols,
                             const std::int32_t* rows, int count, int& counter);
void fill_hex_armor_shown(int col, int row, int area, int nation, const std::int32_t* cols,
                          const std::int32_t* rows, int count, int& counter);
void fill_hex_armor(int col, int row, int area, int nation, const std::int32_t* cols,
                    const std::int32_t* rows, int count, int& counter);
void fill_hex_one_armor(int col, int row, int area, int nation, const std::int32_t* cols,
                        const std::int32_t* rows, int count, int& counter);
// Moves the hex's first committed unmoved infantry on toward the list.
void move_infantry_out(int col, int row, int area, int nation, const std::int32_t* cols,
                       const std::int32_t* rows, int count);

// The ring walkers: the filler of `mode` on the listed hexes at exactly 1, 2 or 3 steps.
void fill_ring1(int nation, int col, int row, int use_crossings, int area, const std::int32_t* cols,
                const std::int32_t* rows, int count, int& counter, int mode);
void fill_ring2(int nation, int col, int row, int use_crossings, int area, const std::int32_t* cols,
                const std::int32_t* rows, int count, int& counter, int mode);
void fill_ring3(int nation, int col, int row, int use_crossings, int area, const std::int32_t* cols,
                const std::int32_t* rows, int count, int& counter, int mode);

// The wrappers: a ring walker with crossings around a hostile list hex, nothing otherwise.
using ring_step = void (*)(int col, int row, int area, int nation, const std::int32_t* cols,
                           const std::int32_t* rows, int count, int& counter);
void fill_ring1_mode1(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count, int& counter);
void fill_ring1_mode2(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count, int& counter);
void fill_ring1_mode3(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count, int& counter);
void fill_ring1_mode4(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count, int& counter);
void fill_ring1_mode6(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count, int& counter);
void fill_ring1_mode7(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count, int& counter);
void fill_ring2_mode1(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count, int& counter);
void fill_ring2_mode3(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count, int& counter);
void fill_ring2_mode4(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count, int& counter);
void fill_ring2_mode6(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count, int& counter);
void fill_ring3_mode1(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count, int& counter);
void fill_ring3_mode4(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count, int& counter);

// The special steps.
void move_to_capital(int col, int row, int area, int nation, const std::int32_t* cols,
                     const std::int32_t* rows, int count, int& inf, int& arm);
void hold_area30_hexes(int nation, const std::int32_t* cols, const std::int32_t* rows, int count,
                       int& inf, int& arm, std::int32_t& hold_a, std::int32_t& hold_b);
void protect_beach_hex(int col, int row, int area, int nation, const std::int32_t* cols,
                       const std::int32_t* rows, int count, int& inf);
void advance_one_infantry(int col, int row, int area, int nation, const std::int32_t* cols,
                          const std::int32_t* rows, int count, int& counter);
void advance_one_armor(int col, int row, int area, int nation, const std::int32_t* cols,
                       const std::int32_t* rows, int count, int& counter);
void move_stacked_armor(int col, int row, int area, int nation, const std::int32_t* cols,
                        const std::int32_t* rows, int count, int& arm);
void thin_out_armor(int col, int row, int area, int nation, const std::int32_t* cols,
                    const std::int32_t* rows, int count, int& counter);
void thin_out_infantry(int col, int row, int area, int nation, const std::int32_t* cols,
                       const std::int32_t* rows, int count, int& counter);
void move_paratrooper(int col, int row, int area, int nation, const std::int32_t* cols,
                      const std::int32_t* rows, int count);
void move_in_exploiters(int col, int row, int area, int nation, const std::int32_t* cols,
                        const std::int32_t* rows, int count, int& arm);
void place_exploiter(int col, int row, int area, int nation, const std::int32_t* cols,
                     const std::int32_t* rows, int count, int& arm, int armour_only, int& budget);

}  // namespace game

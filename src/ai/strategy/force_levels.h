// The enemy's strength at each ranked goal of a side and the four force levels the side
// wants there: best attack, normal attack, normal defence and minimum defence.
#pragma once

#include <array>
#include <cstdint>

#include "data/records.h"

namespace game {

// Enemy strength in one area: ground and air combat factors.
struct enemy_force {
  std::int32_t ground = 0;
  std::int32_t air = 0;
};
// One entry per area 0..42; entry 0 is never written.
using enemy_forces = std::array<enemy_force, nation_count>;

// Slots of a level: the first five classes of a goal's tallies.
constexpr int slot_infantry = 0;
constexpr int slot_armor = 1;
constexpr int slot_air = 2;
constexpr int slot_naval = 3;
constexpr int slot_airborne = 4;
using level_slots = std::array<std::int32_t, 5>;
struct force_level {
  level_slots ba{};  // best attack
  level_slots na{};  // normal attack
  level_slots nd{};  // normal defence
  level_slots md{};  // minimum defence
};
using force_levels = std::array<force_level, nation_count>;

// Measures the enemy at every ranked goal, top goal first, marking what it counts so that
// each enemy counter is counted once; then the developers' report pages.
void report_allied_enemy_forces(enemy_forces& enemy);
void report_axis_enemy_forces(enemy_forces& enemy);
// Adds the enemy in one area: ground counters of its infantry and armour hexes, then air
// (and, for a Defend goal and areas 3 and 39, airborne) around its key hex.
void add_allied_enemy_forces(int area, std::int32_t& ground, std::int32_t& air);
void add_axis_enemy_forces(int area, std::int32_t& ground, std::int32_t& air);

// The levels of every ranked goal from the measured enemy, then the report pages.
void compute_allied_force_levels(const enemy_forces& enemy, force_levels& levels);
void compute_axis_force_levels(const enemy_forces& enemy, force_levels& levels);

// Best-attack, normal-attack and normal-defence levels for ground G and air A.
void set_attack_levels(int area, const std::int32_t& ground, const std::int32_t& air,
                       std::int32_t& infantry, std::int32_t& armor, std::int32_t& air_level);
void set_normal_levels(int area, const std::int32_t& ground, const std::int32_t& air,
                       std::int32_t& infantry, std::int32_t& armor, std::int32_t& air_level);
void set_defence_levels(int area, const std::int32_t& ground, const std::int32_t& air,
                        std::int32_t& infantry, std::int32_t& air_level);

}  // namespace game

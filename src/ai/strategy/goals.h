// A side's goal table and its priority list: the operations the priority rules edit it with,
// the front-option defaults, the planned declarations of war and the ranked list.
#pragma once

#include <array>
#include <cstdint>

#include "ai/strategy/state.h"

namespace game {

// Side 1 the Allied table and count, side 2 the Axis ones.
std::array<ai_goal, nation_count>& goals_of(int side);
std::int32_t& goal_count_of(int side);

// The priority-list operations. r is the goal's rank before the operation; a listed goal has
// rank > 0, and for an unlisted one (r = 0) every listed goal counts as ranked above it.
// Rank, kind and first_call of areas 1..42 become 0; row 0, tallies, postures and the count
// stay.
void clear_goal_ranks(int side);
// count + 1; the goal takes rank count.
void insert_goal_at_top(int side, int area, int kind, int first_call);
// Every listed goal up one; the goal takes rank 1; count + 1.
void append_goal_at_bottom(int side, int area, int kind, int first_call);
// Goals above r down one; the goal is unlisted; count - 1. Nothing for an unlisted goal.
void remove_goal(int side, int area);
// Goals above r down one; the goal takes rank count (an unlisted goal pushes the lowest out).
void move_goal_to_top(int side, int area);
// Listed goals below r up one; the goal takes rank 1.
void move_goal_to_bottom(int side, int area);
// The goal moves to just above `other`.
void place_goal_above(int side, int area, int other);
// A goal ranked below `other` moves to just below it.
void place_goal_below(int side, int area, int other);
// An unlisted goal enters just below `other`, copying its kind and first_call; count + 1.
// With `other` unlisted the goal is appended at the bottom.
void insert_goal_below(int side, int area, int other);
// An unlisted goal enters at the top (count + 1); a listed one moves to the top.
void raise_or_insert_goal(int side, int area);
// The two goals exchange their ranks.
void swap_goal_ranks(int side, int a, int b);

// True when the listed goals hold the ranks 1..count, each once.
bool goal_ranks_valid(int side);
// In developer mode, a notice when the list breaks that rule.
void check_goal_ranks(int side);

// The side's listed goals from the top: entry 1 is the top goal, entries 1..count.
struct ranked_entry {
  std::int32_t area = 0;
  std::int32_t kind = 0;
};
using ranked_list = std::array<ranked_entry, nation_count + 1>;
// Fills the list from the listed goals and returns its length (the count).
int ranked_goal(int side, ranked_list& list);

// Every nation 1..40 Attrition on all fronts, then France, Britain, the United States and
// Italy Pass in the East, and the United States Pass in the Mediterranean.
void init_ai_front_options();
// Clears a side's planned declarations.
void clear_dow_plan(int side);
// Clears what a side's last turn plan decided: every goal's tallies and posture, the
// computer's front options and the side's planned declarations.
void clear_turn_plan(int side);
// Adds a declaration after the last one planned; ignored when the plan is full.
void plan_dow(int side, int declarer, int target);

// The units of the side's own alignment on cols 1..50, rows 1..39 whose mark of the side is
// `goal` lose that mark.
void release_goal_units(int side, int goal);

}  // namespace game

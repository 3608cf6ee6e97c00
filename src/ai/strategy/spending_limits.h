// The computer's seasonal spending caps of the majors.
#pragma once

#include <array>
#include <cstdint>

namespace game {

// BRPs the computer still lets itself commit this turn, per major 1..6 (entry 0 unused).
extern std::array<std::int32_t, 7> ai_spending_limit;

// Sets a major's cap by the season: a quarter, a third, a half or all of its BRPs, all of
// them for a Soviet Union with fewer than 50 factors on the map; never above the rule limit.
void set_spending_limit(int major);
// Sets the caps of the majors the moment concerns (every side in the set-up, else the
// phasing side's; the United States from turn 12 or in 1944), then shows the phasing side's.
void set_spending_limits();
// Shows a major's cap in developer mode.
void show_ai_spending_limit(int nation);
// Shows the caps of a side's unconquered majors in developer mode.
void show_side_spending_limits(int side);

}  // namespace game

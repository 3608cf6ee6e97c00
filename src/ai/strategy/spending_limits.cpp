// The computer's seasonal spending caps of the majors.
#include "ai/strategy/spending_limits.h"

#include <cstdio>

#include "data/state.h"
#include "play/state.h"
#include "play/year_start.h"
#include "ui/dialogs.h"

namespace game {

// Keeps one spending cap per major, worked out from its BRP total, the turn number and its own
// spending limit. set_spending_limits picks the majors, has set_spending_limit store each cap,
// then reports the phasing side's caps, which show only in debug mode. A major passed over keeps
// the cap it had.
constinit std::array<std::int32_t, 7> ai_spending_limit{};

namespace {

constexpr int usa_nation = 3;
constexpr int ussr_nation = 4;

nation_record& major(int n) { return nation_table[static_cast<std::size_t>(n)]; }

// The United States plans no spending before it may enter the war.
bool usa_counts() { return turn_number >= 12 || scenario == 3; }

}  // namespace

void set_spending_limit(int n) {
  if (n < 1 || n > major_count) return;
  const int total = major(n).brp_total;
  int limit = total;
  switch (turn_number % 4) {
    // Turn 6 leaves remainder 2, so a total of 90 gives 45; remainder 3 keeps the whole total. The
    // divisions round down.
    case 0: limit = total / 4; break;
    case 1: limit = total / 3; break;
    case 2: limit = total / 2; break;
    default: break;
  }
  // This replaces the seasonal share, so it must come after the switch and before the clamp below,
  // which still binds it.
  if (n == ussr_nation && sum_nation_factors(ussr_nation) < 50) limit = total;
  if (limit > major(n).spending_limit) limit = major(n).spending_limit;
  ai_spending_limit[static_cast<std::size_t>(n)] = limit;
}

void set_spending_limits() {
  for (int n = 1; n <= major_count; ++n) {
    if (n == usa_nation && !usa_counts()) continue;
    // In phase 1 the side is ignored and both sides' majors get caps.
    if (phase == 1 || major(n).setup_order == phasing_side) set_spending_limit(n);
  }
  show_side_spending_limits(phasing_side);
}

void show_ai_spending_limit(int n) {
  if (debug_mode == 0 || n < 1 || n > major_count) return;
  char line[64];
  // The name is cut to 15 characters, so the longest line is 18 + 15 + 2 + 11 + 5 = 51 characters
  // and fits the buffer.
  std::snprintf(line, sizeof line, "AI Spending Limit:%.15s  %d BRPS",
                nation_names[static_cast<std::size_t>(n)].data(),
                static_cast<int>(ai_spending_limit[static_cast<std::size_t>(n)]));
  show_message(line);
}

void show_side_spending_limits(int side) {
  if (debug_mode == 0) return;
  for (int n = 1; n <= major_count; ++n) {
    if (major(n).status == status_conquered || major(n).setup_order != side) continue;
    if (n == usa_nation && turn_number < 12) continue;
    show_ai_spending_limit(n);
  }
}

}  // namespace game

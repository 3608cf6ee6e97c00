// Year start and strategic warfare: the least form of each routine.
#include "play/year_start.h"

#include "data/state.h"
#include "play/phases.h"

namespace game {

void start_sw_purchase() { }

void next_sw_purchase() { }

void click_remove_air_factors(int, int, int, int) { }

int check_soviet_surrender() { return 0; }

int check_soviet_surrender(int*) { return 0; }
// Until the economy is built: nothing spent, each major's limit half its total.
void run_year_start() {
  for (int n = 1; n <= major_count; ++n) {
    nation_record& major = nation_table[static_cast<std::size_t>(n)];
    major.spent = 0;
    major.spending_limit = static_cast<std::int16_t>(major.brp_total / 2);
  }
  start_game_turn();
}

void resolve_strategic_warfare() {}

int check_russian_garrison() { return 0; }

int aligned_factors_in_russia(int, int) { return 0; }

}  // namespace game

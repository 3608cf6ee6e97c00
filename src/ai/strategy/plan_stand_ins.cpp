// Least forms of the services the turn plans call whose owners are built elsewhere: no sea
// count, no posted input, no air break-up, a plain defence. Weak, so the owners' definitions
// take their place.
#include "ai/strategy/plan_stand_ins.h"

#include "ai/operations/sea_zones.h"

namespace game {

__attribute__((weak)) void count_sea_zone_factors() {}
__attribute__((weak)) void post_declaration_clicks(int, int) {}
__attribute__((weak)) void post_front_option_clicks(int, int, int) {}
__attribute__((weak)) void break_up_air_units(int) {}
__attribute__((weak)) int defense_multiplier(int, int, int) { return 1; }

}  // namespace game

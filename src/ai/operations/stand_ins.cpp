// Least forms of two operations services the strategy reads, for builds without their owner:
// the sea-zone totals stay zero and no AI message is shown. Weak, so the owner's definitions
// take their place.
#include "ai/operations/messages.h"
#include "ai/operations/sea_zones.h"

namespace game {

__attribute__((weak)) constinit std::array<std::int32_t, 8> sea_zone_factors{};

__attribute__((weak)) void show_ai_message(int) {}

}  // namespace game

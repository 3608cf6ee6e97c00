// Least forms of operations services the strategy calls, until their owners are built: the
// sea-zone totals stay zero and no AI message is shown.
#include "ai/operations/messages.h"
#include "ai/operations/state.h"

namespace game {

constinit std::array<std::int32_t, 8> sea_zone_factors{};

void show_ai_message(int) {}

}  // namespace game

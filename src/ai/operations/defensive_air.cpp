// The computer's defensive air support.
#include "ai/operations/defensive_air.h"

namespace game {

void ai_assign_air_missions() {}

}  // namespace game

// The computer's advance after combat.
#include "ai/operations/advance.h"

namespace game {

// Placeholder until the advance lands.
int unit_may_advance_from(int, int) { return 0; }

}  // namespace game

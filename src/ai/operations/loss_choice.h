// The computer's choice of the counters it gives up.
#pragma once

namespace game {

// The basic preference order of (class, factors) pairs, index 0..9: the class, and the
// factors through `factors`. Index 10 and above give class 0 (air) and leave the factors.
int base_loss_order(int index, int* factors);

}  // namespace game

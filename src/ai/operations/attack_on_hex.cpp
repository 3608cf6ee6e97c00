// The computer's attack on one hex.
#include "ai/operations/attack_on_hex.h"

namespace game {

std::int32_t naval_support_nation = 42;

int strength_for_odds(int odds_class, int d) {
  switch (odds_class) {
    case 0: return (d + 3) / 4;
    case 1: return (d + 2) / 3;
    case 2: return (d + 1) / 2;
    case 3: return d;
    case 4: return 2 * d;
    case 5: return 3 * d;
    case 6: return 4 * d;
    case 7: return 5 * d;
    default: return 1000;
  }
}

}  // namespace game

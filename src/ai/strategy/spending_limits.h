// The computer's seasonal spending caps of the majors.
#pragma once

namespace game {

// Sets the spending caps of the majors of the phasing side (every side in the set-up).
void set_spending_limits();
// Shows a major's cap in developer mode.
void show_ai_spending_limit(int nation);

}  // namespace game

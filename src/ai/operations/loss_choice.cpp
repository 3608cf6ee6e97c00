// The computer's choice of the counters it gives up.
#include "ai/operations/loss_choice.h"

#include <array>

namespace game {

namespace {

struct class_factors {
  int unit_class;
  int factors;
};

// Replacements first, then infantry, armour and airborne by size.
constexpr std::array<class_factors, 10> base_order{{
    {3, 1}, {1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {4, 2}, {2, 4}, {4, 3}, {2, 5}}};

}  // namespace

int base_loss_order(int index, int* factors) {
  if (index < 0 || index >= static_cast<int>(base_order.size())) return 0;
  const class_factors& entry = base_order[static_cast<std::size_t>(index)];
  if (factors != nullptr) *factors = entry.factors;
  return entry.unit_class;
}

}  // namespace game

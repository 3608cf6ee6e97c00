// The life cycle of the computer's unit plans.
#include "data/plans.h"

#include "data/memory.h"
#include "data/state.h"

namespace game {

// Makes, copies and releases chains of order records, each counter's chain hanging on its plan
// pointer and linked through next.
unit_plan* new_unit_plan() { return new_record<unit_plan>(73); }

void free_plan_chain(unit_plan* plan) {
  while (plan != nullptr) {
    // The link must be read before the record is released.
    unit_plan* next = plan->next;
    free_record(plan);
    plan = next;
  }
}

void free_unit_plan(unit_node* unit) {
  if (unit == nullptr) return;
  free_plan_chain(unit->plan);
  unit->plan = nullptr;
}

unit_plan* copy_plan_chain(const unit_plan* plan) {
  unit_plan* first = nullptr;
  unit_plan* last = nullptr;
  for (; plan != nullptr; plan = plan->next) {
    unit_plan* copy = new_unit_plan();
    *copy = *plan;
    // The assignment also copied the source's link; clearing it keeps the new chain from running
    // into the old one's records.
    copy->next = nullptr;
    if (last == nullptr) {
      first = copy;
    } else {
      last->next = copy;
    }
    last = copy;
  }
  return first;
}

void free_all_unit_plans() {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      for (unit_node* unit = hex.units; unit != nullptr; unit = unit->next) free_unit_plan(unit);
    }
  }
}

}  // namespace game

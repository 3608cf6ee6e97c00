// The life cycle of the computer's unit plans: the records hang on the counters they order.
#pragma once

#include "data/records.h"

namespace game {

// A new zeroed plan record (fatal 73).
unit_plan* new_unit_plan();
// Releases every record of the chain from `plan` on (nothing for null).
void free_plan_chain(unit_plan* plan);
// Releases the chain of the counter and clears its plan pointer; nothing for a null counter.
void free_unit_plan(unit_node* unit);
// A record-by-record copy of a chain (null for null; fatal 73).
unit_plan* copy_plan_chain(const unit_plan* plan);
// Releases the plans of every counter on the map (col 0..50, row 0..39).
void free_all_unit_plans();

}  // namespace game

// The life cycle of the computer's unit plans: the records hang on the counters they order.
#pragma once

#include "data/records.h"

namespace game {

// The kinds of order a plan record gives (unit_plan.kind).
enum plan_kind : std::uint8_t {
  plan_route = 0,              // move along the waypoints of a planned route
  plan_waypoints = 2,          // a plain list of waypoints
  plan_attack = 3,             // ground attack or air support against the target hex
  plan_exploitation = 8,
  plan_air_interception = 10,  // intercept an enemy air unit over the target hex
  plan_drop = 11,              // airborne drop
  plan_fleet_support = 12,     // bombardment or carrying an invasion
  plan_landing = 13,           // tentative sea invasion landing or bombardment
  plan_follow_up_landing = 14,
  plan_defensive_support_mark = 15,  // on an enemy air unit
  plan_naval_interceptor = 16,
  plan_counter_air_mission = 18,
  plan_redeployment = 19,
};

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

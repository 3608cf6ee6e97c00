// Unit operations of the actions menu: the least form of each routine.
#include "play/unit_ops.h"
#include "data/records.h"

#include "data/state.h"
#include "play/phases.h"

namespace game {

void click_break_up_air(int, int, int, int) { }

void click_combine_air(int, int, int, int) { }

void click_place_airbase(int, int, int, int) { }

void click_combine_naval(int, int, int, int) { }

void click_remove_bridgehead(int, int, int, int) { }

void abort_unit_operation() {
  pop_phase();
  quit_flag = 1;
}

void combine_air_units() { }

void copy_unit_state(const unit_node* src, unit_node* dst) {
  if (src == nullptr || dst == nullptr) return;
  dst->nation = src->nation;
  dst->moved = src->moved;
  dst->used = src->used;
  dst->mission = src->mission;
  dst->col = src->col;
  dst->row = src->row;
  dst->supply = src->supply;
}

}  // namespace game

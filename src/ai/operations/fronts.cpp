// The fronts of a nation: fixed tables.
#include "ai/operations/fronts.h"

#include "data/records.h"
#include "data/state.h"

namespace game {

namespace {

bool conquered(int nation) {
  return nation_table[static_cast<std::size_t>(nation)].status == status_conquered;
}

}  // namespace

int get_nation_fronts(int nation) {
  switch (nation) {
    case 1: return conquered(1) && conquered(40) ? 5 : 1;
    case 2: case 9: case 22: case 24: case 38: return 1;
    case 4: case 16: case 18: case 39: return 2;
    case 5: case 14: return 3;
    case 6: case 11: case 17: case 20: case 23: case 28: case 29: case 30: case 31: case 33:
    case 36: case 37: case 40: return 4;
    case 19: return 6;
    case 25: return 5;
    default: return 0;
  }
}

int uses_east_line_a(int nation) {
  switch (nation) {
    case 4: case 5: case 14: case 18: case 39: return 1;
    default: return 0;
  }
}

int uses_east_line_b(int nation) {
  switch (nation) {
    case 4: case 16: case 19: return 1;
    default: return 0;
  }
}

}  // namespace game

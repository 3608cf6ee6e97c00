// Services of the computer opponent that the rules call.
#include "ai/operations/services.h"

#include "data/rules.h"
#include "data/state.h"

namespace game {

int side_has_airborne_units() {
  for (const auto& column : hex_map) {
    for (const hex_record& hex : column) {
      for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
        if (u->kind == kind_ground && u->type_rec != nullptr && u->type_rec->ground_class == class_airborne &&
            get_side(u->nation) == phasing_side) {
          return 1;
        }
      }
    }
  }
  return 0;
}

}  // namespace game

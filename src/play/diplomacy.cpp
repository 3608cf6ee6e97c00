// Diplomacy, minor activation and conquest: the least form of each routine.
#include "play/diplomacy.h"

#include "data/records.h"
#include "data/state.h"

namespace game {

void click_place_seized_fleet(int, int, int, int) { }

void check_soviet_conquest() { }

void reset_country_control(int country) {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      if (hex_owner(hex) == country && hex_controller(hex) == country && hex.units != nullptr) {
        set_hex_controller(hex, hex.units->nation);
      }
    }
  }
}

void transfer_country_control(int country, int conqueror) {
  for (auto& column : hex_map) {
    for (hex_record& hex : column) {
      if (hex_owner(hex) == country) set_hex_controller(hex, conqueror);
    }
  }
}

}  // namespace game

// The combat phase's steps: missions, air support, drops, transport, attacks, attrition: the least form of each routine.
#include "combat/combat_steps.h"

#include "combat/attack.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/state.h"
#include "play/diplomacy.h"
#include "play/state.h"
#include "play/setup.h"

namespace game {

void end_offensive_missions() { }

void click_air_mission(int, int, int, int) { }

void end_airdrop_step() { }

void click_airdrop(int, int, int, int) { }

void end_transport_moves() { }

void end_das_step() { }

void end_counter_das_step() { }

void end_exploit_movement() { }

void end_exploit_missions() { }

void end_exploit_das() { }

void end_exploit_counter_das() { }

// Until combat is built, the combat phase ends at once: the conquests, then construction.
void continue_combat_phase() {
  check_conquests();
  start_build_phase();
}

// The attack record back to no attack.
void reset_attack_record() {
  combat_record* r = move_combat_work.combat;
  if (r == nullptr) return;
  r->col = r->row = 255;
  r->directions = r->resolved = r->breakthrough_stage = r->casualties_pending = r->advanced = 0;
  r->armor_count = 0;
  move_combat_work.mission_code = 0;
}

// The attack ends: the attackers are released, the mark cleared.
void finish_attack(int cancel, int offer_bridgehead) {
  combat_record* r = move_combat_work.combat;
  if (r != nullptr && is_map_position(r->col, r->row)) {
    for (auto& column : hex_map) {
      for (hex_record& hex : column) {
        for (unit_node* u = hex.units; u != nullptr; u = u->next) {
          if (u->selected == 0) continue;
          u->selected = 0;
          if (cancel == 0) u->used = 1;
        }
      }
    }
    hex_map[r->col][r->row].marks &= static_cast<std::uint8_t>(~1u);
    data_hooks.redraw_hex(r->col, r->row);
    if (cancel == 0 && offer_bridgehead != 0) secure_attacked_hex(r->col, r->row);
  }
  reset_attack_record();
}

// Until combat is built, leaving normal combat goes to the attrition of the other fronts.
void end_normal_combat() { continue_combat_phase(); }

void resolve_land_attack() { }

int defense_multiplier(int, int, int) { return 1; }

int odds_column(int attack, int defence) {
  if (defence <= 0) return 9999;
  return attack / defence;
}

int invasion_bombardment(int, int) { return 0; }

void return_invasion_fleets(int, int) { }

void return_all_invasion_fleets() { }

void return_ground_support(int, int) { }

void return_all_ground_support() { }

int find_stray_ground_support(int&, int&) { return 0; }

void eliminate_stray_ground_support(int) { }

void resolve_port_attacks() { }

}  // namespace game

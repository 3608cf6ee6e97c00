// Fills the calls that the layers below make into the sequence of play.
#include "play/install.h"

#include "data/file_hooks.h"
#include "data/setup_script.h"
#include "data/state.h"
#include "play/diplomacy.h"
#include "play/front_options.h"
#include "play/grants.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/turn_end.h"
#include "play/year_start.h"
#include "play/war.h"
#include "ui/state.h"

namespace game {

namespace {

// The scenario loader marks the stretch in which the 1942 set-up activates minor allies
// without a word; the activation reads the flag, the state of play is left alone.
void loader_silent_activation(int on) { silent_activation = on != 0 ? 1 : 0; }

}  // namespace

void install_play_hooks() {
  ui_hooks.dispatch_hex_click = dispatch_hex_click;
  ui_hooks.start_setup_phase = start_setup_phase;
  ui_hooks.end_player_turn = end_player_turn;
  ui_hooks.draw_build_panel = draw_build_panel;
  ui_hooks.click_build_panel = click_build_panel;
  ui_hooks.draw_sw_purchase_panel = draw_sw_purchase_panel;
  ui_hooks.draw_grant_list = draw_grant_list;
  ui_hooks.click_brp_grant = click_brp_grant;
  ui_hooks.show_dow_panels = show_dow_panels;
  ui_hooks.click_dow_panel = click_dow_panel;
  ui_hooks.undo_front_option = undo_front_option;
  ui_hooks.save_setup_file = save_setup_file;  // Shift-F7 in the set-up
  // Done of the d key: the current step's closing routine. The game screen's own press
  // routine, where it has filled the entry, is kept.
  if (ui_hooks.press_done == nullptr) ui_hooks.press_done = [](int, int) { end_step(phase, step); };
  ui_hooks.get_build_nation = [] { return build_work_active != 0 ? build_work.nation : 0; };
  // A queued force-pool choice names the slot: the palette picks the cell of that slot.
  ui_hooks.pool_slot_is_air = [](int, int) { return 1; };
  ui_hooks.pool_slot_select = [](int, int slot) { select_pool_slot(slot); };

  file_hooks.set_phase = set_phase;
  file_hooks.set_silent_activation = loader_silent_activation;
  file_hooks.place_us_box_units = place_us_box_units;
  file_hooks.load_nation_names = load_nation_names;
  file_hooks.nation_name = nation_name;
  file_hooks.show_turn_indicator = show_turn_indicator;
  file_hooks.reset_grant_records = reset_grant_records;
  file_hooks.activate_minor_ally = activate_minor_ally;
  file_hooks.join_alliance = join_alliance;
  file_hooks.set_units_controller = set_units_controller;
}

}  // namespace game

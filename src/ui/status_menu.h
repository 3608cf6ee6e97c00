// The "Status" and "Actions" menus, their pages and the economy editors.
#pragma once

namespace game {

// "Status" button and F9: the status menu until Done, each page over the game screen.
void show_status_menu(int button_id, int mouse_button);
// The status pages (the two charts are in ui/charts.h).
void show_german_sw();
void show_allied_sw();
void show_special_conditions();
void show_sr_list();
void show_victory_objectives();

// "Actions" button and F8: one choice of the actions menu.
void show_actions_menu(int button_id, int mouse_button);

// The economy editors: hot keys x and z (while a computer side plays at kind 3 or 6) and
// the computer's level 6.
void modify_growth_percentages();
void modify_brp_base();
void modify_economy();

// Start-up: points the hot keys and the game screen's buttons at the menus of this file and
// of ui/charts.h.
void install_menu_hooks();

}  // namespace game

// The operations of the actions menu and of their hot keys, which any player may start at
// any time: each opens its nested step (12, n), refused while another nested step stands.
#pragma once

namespace game {

void start_place_airbase();
void start_break_up_air();
void start_combine_air();
void start_combine_naval();
void start_remove_bridgehead();

// Start-up: points the actions menu and the hot keys F4, F5 and F6 at these operations.
void install_action_hooks();

}  // namespace game

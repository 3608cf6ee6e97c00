// End of the player turn and of the game turn, and the BRP figures every step shows.
// Built so far: what the phase machine and construction call (a player turn begins at the
// declarations of war; the figures follow the spending rule of the palette title).
#pragma once

namespace game {

// Begins the phasing side's player turn: for now the declarations-of-war step.
void start_player_turn();
// Ends the player turn (not built yet: nothing happens).
void end_player_turn();
// Loads the turn indicator of the nation (199: the lead nation of the phasing side).
void show_turn_indicator(int nation);
// The BRPs a nation may still spend this turn; a minor spends its controller's.
int spendable_brps(int nation);
// The major that leads a side: Britain for the Allies, Germany for the Axis.
int lead_nation(int side);
// Gives every unit of the nationality, on the map and in its force pool, to the controller.
void set_units_controller(int nation, int controller);

}  // namespace game

// Elimination and losses. Stand-in: only the loss routines that naval and air combat call,
// in their least form (no loss taken), until the elimination rules are built here.
#pragma once

namespace game {

struct unit_node;

// Takes a loss in naval factors from a list of fleets.
void take_naval_factor_losses(unit_node** list, int factors);
// Takes a loss in air factors from a list of air units.
void take_air_factor_losses(unit_node** list, int factors);
// Air losses of an air combat, idle units first: the factors removed.
int take_air_losses_idle_first(unit_node** list, int factors);

}  // namespace game

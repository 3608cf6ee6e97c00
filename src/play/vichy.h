// Vichy France and the colonies: the colonies' choice and the creation of Vichy France at
// the fall of France, the German and British offers to change its side, its deactivation,
// and the neutral garrisons of a Soviet surrender.
#pragma once

namespace game {

// The colonies still held by France roll for Free French or Vichy.
void choose_colony_sides();
// The colony's French hexes and units go to Britain (or the Free French); 1 when a unit
// changed (or the colony is held by the Axis).
int make_colony_free_french(int colony);
// The colony's hexes and French units go to Vichy France.
void make_colony_vichy(int colony);
// Vichy France is made from "vichy.con" with the French units inside it, at half strength.
void create_vichy_france();

// The end of construction: Germany's offer to activate, or Britain's to deactivate, Vichy.
void offer_vichy_change();
// The die modifier of both offers.
int vichy_die_modifier();
// 1 when a Vichy or Axis-side unit stands in North Africa.
int axis_in_north_africa();
// 1 when a British or American unit (airborne excepted) stands within 6 hexes of Vichy.
int allied_near_vichy();
// A successful deactivation: Vichy's units gone, its home hexes French under Germany.
void deactivate_vichy();

// One neutral garrison counter from the USSR's slot 3 on top of the hex.
void place_neutral_garrison(int col, int row);
// A garrison on every Soviet-controlled objective.
void place_soviet_garrisons();

}  // namespace game

// Declarations of war: the step's work record and flag panel, the legality rules, the
// payment, the spreading of wars along alliances and the cancellation of a declaration.
#pragma once

namespace game {

// Opens the declarations of war (4, 1): a fresh work record (fatal 51 without one), the
// prompt and the flag panel.
void start_dow_step();
// Done: releases the work record, sets (0, 2) and begins the set-up of activated nations.
void end_dow_step();

// The hex panel of the step: the phasing side's flags, or the declarer's relations.
void show_dow_panels();
// A click on the hex panel: picks the declarer by its flag; the second button drops it.
void click_dow_panel(int window, int x, int y, int button);
// A map click of the step: declares war on the nation of the hex.
void click_declare_war(int kind, int col, int row, int button);
// 1 when the pick is finished (declared, or answered No), 0 when nothing happened.
int declare_war(int col, int row);
// 1 when the declaration in dow_work is legal and affordable (sets dow_work.cost); with show
// set each refusal is shown.
int dow_allowed(int show);

// Spreads a war between a and b along their alliances.
void spread_war_to_allies(int a, int b);
// i and a take on each other's wars.
void share_wars(int i, int a);
// Cancels the declaration of a on b (nothing unless they are at war both ways).
void cancel_dow(int a, int b);

// 1 when a counter controlled by an Axis-aligned nation stands in a hex of the country
// (each stack looked at from the top down to its first airbase).
int has_axis_garrison(int country);
// 1 when a hex of the country (39: every region-flag hex) touches Russia.
int borders_russia(int country);
// 1 when a neighbour of the hex is Soviet, or a conquered country the USSR controls.
int touches_russia(int col, int row);
// 1 when a counter of that nationality stands on the map.
int nation_has_units_on_map(int nation);

// The flag panel under the point by the panel geometry (the caller knows how many are
// drawn), 99 none.
int flag_at(int x, int y);
// Flag panel k of the nation, with its name and spendable BRPs.
void draw_flag_panel(int nation, int k);
// The nation's flag and its wars, alliances and conquests in three columns.
void show_nation_relations(int nation);
// Clears the mark of Soviet declarations on every country the USSR has entered.
void clear_entered_dow_marks();

}  // namespace game

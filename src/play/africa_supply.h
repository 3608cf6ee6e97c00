// Fleet supply runs (steps 6.5 and 11.1; their click and Done are declared in supply.h) and
// the German Africa budget (step 6.6), which leads on to ground movement.
#pragma once

namespace game {

// Fixed hexes of the fleet supply rules.
constexpr int kiel_col = 18, kiel_row = 9;
constexpr int istanbul_col = 29, istanbul_row = 25;
constexpr int tangiers_col = 3, tangiers_row = 27;
constexpr int africa_budget_base = 18;

// 1 for the Axis African supply ports.
int is_african_supply_port(int col, int row);
// Scrolls to the first hex (col-major) holding an unsupplied ground unit.
void show_first_unsupplied();
// africa_budget = 18 less the naval and air factors at Malta; 1 when the factors of the
// units in state 2 exceed it.
int compute_africa_budget();
// The second budget: 0 when the Axis holds the eastern Mediterranean, 1 when the budget stays
// above 0, 2 when it is 0 or less.
int compute_africa_budget2();

// Step 6.6: start, hex click and Done.
void start_africa_supply();
void click_africa_supply(int kind, int col, int row, int button);
void end_africa_supply();
// Step 6.7 (state 3, which no rule assigns): start, hex click and Done.
void start_africa_supply2();
void click_africa_supply2(int kind, int col, int row, int button);
void end_africa_supply2();

}  // namespace game

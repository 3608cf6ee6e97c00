// The year start (Strategic Warfare, the BRP base calculation, the purchase of Strategic
// Warfare factors), the Soviet garrison and surrender tests with the force counts they use,
// and the computer's purchase amounts.
#pragma once

namespace game {

// The whole year start of a Spring turn; ends in the purchase or, after turn 24, in the
// game turn.
void run_year_start();
// Submarines against ASW and SAC against interceptors: the year's losses in sw_brp_loss, and
// the German air factors that bombing removes (a nested step when some must be picked).
void resolve_strategic_warfare();
// Hex click of the nested removal of German air factors.
void click_remove_air_factors(int kind, int col, int row, int button);
// The panel of every major's new BRP base and total; then the cooperative conquests.
void year_start_base();
void divide_cooperative_conquests();
// 1 when two of the minor's special hexes are held by different nations of one alignment:
// first the one met first, second the other.
int find_cooperative_conquest(int nation, int* first, int* second);
// 1 when the conquered nation yields no BRPs to the controller in this scenario.
int conquest_excluded(int nation, int controller);

// The Strategic Warfare purchase: Germany, then Britain, then (from turn 12) the United States.
void start_sw_purchase();
void on_sw_button(int button_id, int mouse_button);
void draw_sw_purchase_panel();
// The panel's "BRPs left" figure: a tenth of the buyer's opening total less what it spent.
int sw_purchase_brps_left();
void next_sw_purchase();

// The garrison an Axis-held U.S.S.R. must keep: a penalty once per game turn and a neutral
// garrison counter on the first bare Soviet objective. 1 when a counter was to be placed.
int check_russian_garrison();
// With *p 1 a query: 1 and *p the factors the U.S.S.R. must build to avoid the offer. Else the
// offer itself (1 accepted, 0 not); 2 once the U.S.S.R. has nothing left on the map.
int check_soviet_surrender(int* p);
// Ground and air factors controlled by the nation in Soviet hexes, or on the whole map.
int factors_in_russia(int nation);
int sum_nation_factors(int nation);
// Factors in Soviet hexes of units whose controller has the alignment (mode 1: ground only).
int aligned_factors_in_russia(int alignment, int mode);

// The computer's Strategic Warfare purchase amounts.
void ai_axis_sw_builds(int* subs, int* interceptors);
void ai_allied_sw_builds(int* sac, int* asw, int* unused);
int estimate_axis_interceptors();

}  // namespace game

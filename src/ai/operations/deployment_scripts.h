// The computer's opening deployments of the majors and of the minors set up with them.
// Each script places its nation's force pool and ends the nation's set-up with Done.
#pragma once

namespace game {

void ai_setup_france();
void ai_setup_britain();
void ai_setup_united_states();
void ai_setup_russia();
void ai_setup_germany();
void ai_setup_italy();
void ai_setup_nation8();
void ai_setup_nation10();
void ai_setup_nation12();
void ai_setup_nation15();
void ai_setup_nation16();
void ai_setup_nation40();
void ai_setup_nation41();
// The 1944 Italian fleet placed in a German-held Mediterranean port.
void ai_place_italian_fleet();

// The path test of the German opening of 1939 and the campaign: whether nation 5 finds a
// planned move from (col, row) to (col2, row2) within `within` over the listed hexes. A
// variable so that a test can stand in for the path search.
using setup_path_test = bool (*)(int col, int row, int col2, int row2, int within, const int* cols,
                                 const int* rows, int count);
extern setup_path_test german_opening_path_test;
bool german_opening_path_found(int col, int row, int col2, int row2, int within, const int* cols,
                               const int* rows, int count);

}  // namespace game

// Synthetic input: the keys, clicks and force-pool choices through which the computer
// opponent acts. Every routine only appends to the input queue; the events are carried out
// by the event loop exactly as a person's would be, so every rule check applies.
#pragma once

namespace game {

// Keys the computer posts.
constexpr int key_done = 'd';
constexpr int key_ok = 'o';
constexpr int key_yes = 'y';
constexpr int key_no = 'n';
constexpr int scan_place_airbase = 64;  // F6, with key 0

// Sets ai_driven for its lifetime and puts back the value it found, so that a nested loop
// inside another computer-driven loop leaves the outer one computer-driven.
class ai_driven_scope {
 public:
  ai_driven_scope();
  ~ai_driven_scope();
  ai_driven_scope(const ai_driven_scope&) = delete;
  ai_driven_scope& operator=(const ai_driven_scope&) = delete;

 private:
  int saved_;
};

// Carries out the queued events now: the event loop in computer-driven mode until the queue
// is empty.
void run_posted_events();

// Keys.
void post_done_key();
void post_done_key2();
void post_done_key3();
void post_done_unless_debug();  // nothing in developer mode
void post_ok_key();
void post_yes_no_key(int yes);

// The two plus buttons of the Strategic Warfare purchase panel: the first item `first`
// times, then the second item `second` times (Axis: interceptors, submarines; Allies: ASW,
// SAC).
void post_axis_sw_purchase_clicks(int first, int second);
void post_sw_purchase_clicks(int first, int second);
// The front-option grid: 1 Offensive, 2 Pass, 3 Attrition for the East, West and
// Mediterranean rows; 0 leaves a front alone.
void post_front_option_clicks(int east, int west, int med);
// The screen point of a nation's flag on the flag panel of the declarations of war; false
// when the nation has no flag there.
bool declaration_flag_point(int nation, int& x, int& y);
// The first hex in map order that the nation owns; false when it owns none.
bool first_owned_hex(int nation, int& col, int& row);
// A declaration of war: the declarer's flag, a hex of the target, yes; carried out at once.
// Nothing is posted when the declarer has no flag on the panel or the target owns no hex.
void post_declaration_clicks(int declarer, int target);
// The grant screen: the donor and the Soviet Union chosen, Ok.
void post_grant_to_russia(int donor);
// The grant screen: the two nations chosen, `count` BRPs added with the amount button, Done.
void post_grant_clicks(int first, int second, int count);
// The grant screen: `count` BRPs added with the amount button (none for 0 or less), Done.
void post_grant_amount_clicks(int count);
// The screen point of a nation's flag on the grant screen; false when it has none there.
bool grant_flag_point(int nation, int& x, int& y);
// One force-pool counter placed: slot 17 (airbase) by F6 and the hex; any other slot by the
// pool choice and the hex (the United States in construction: the US Box, and only for an
// air counter, since its other counters go to the box on the choice itself).
void ai_pick_pool_unit(int slot, int col, int row);
// The build or set-up palette's column (0-based, unscrolled) that shows a force-pool slot of
// the screen's nation: the air or fleet cell for an air or naval slot, else the slot's own
// cell; 99 when no cell shows it.
int pool_slot_column(int slot);
// The screen point of that column's button, where a click chooses the slot.
void pool_slot_screen_pos(int nation, int slot, int& x, int& y);

// Puts the computer's answers to the rule code's questions into the hook tables below.
void install_input_hooks();

}  // namespace game

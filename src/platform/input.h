// Keyboard queue of (character, scan code) pairs and the mouse with press counts.
#pragma once

namespace platform {

bool key_waiting();                    // not consumed
bool key_poll(int& ascii, int& scan);  // false and (0, 0) when none
void key_wait(int& ascii, int& scan);

int mouse_init();  // buttons (2), 0 when there is no mouse
void mouse_set_visible(bool visible);
bool mouse_visible();
int mouse_take_presses(int button, int& x, int& y);  // 1 left, 2 right
int mouse_state(int& x, int& y);                     // bit 0 left held, bit 1 right held
void mouse_warp(int x, int y);

}  // namespace platform

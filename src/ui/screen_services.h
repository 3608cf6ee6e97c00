// Game-screen services the rules call: the hex selection and its counter list, the work
// record and the turn indicator, the view (their homes: ui/overview.h, ui/panels.h,
// ui/game_screen.h, ui/map_view.h).
#pragma once

#include "ui/game_screen.h"
#include "ui/map_view.h"
#include "ui/overview.h"
#include "ui/panels.h"

namespace game {

constexpr int no_hex_selected = 255;  // build_counter_list: empty the panel's list

}  // namespace game

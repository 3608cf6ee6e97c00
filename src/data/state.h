// Global state of the game data model: one line of comment per global.
#pragma once

namespace game {
}  // namespace game

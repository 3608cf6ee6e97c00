// Global state of the movement and combat: one line of comment per global.
#pragma once

namespace game {
}  // namespace game

// Global state of the computer opponent's operations: one line of comment per global.
#pragma once

namespace game {
}  // namespace game

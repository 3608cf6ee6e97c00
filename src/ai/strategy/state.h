// Global state of the computer opponent's strategy: one line of comment per global.
#pragma once

namespace game {
}  // namespace game

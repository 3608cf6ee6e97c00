// Global state of the sequence of play: one line of comment per global.
#pragma once

namespace game {
}  // namespace game

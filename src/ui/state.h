// Global state of the user interface: one line of comment per global.
#pragma once

namespace game {
}  // namespace game

// Fills the data model's calls into the user interface.
#pragma once

namespace game {

// Start-up: points the data model's screen hooks at the user interface's routines.
void install_ui_hooks();

}  // namespace game

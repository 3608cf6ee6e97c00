// The modal convention shared by the dialogs: set the game's windows aside and bring them back.
#pragma once

#include <cstdint>

#include "ui/records.h"

namespace game {

// What a dialog sets aside when it opens and puts back when it closes. Each family keeps the
// windows under it in a slot of its own (boxes and grids: saved_window_list; choosers:
// chooser_window_list) and its screen in a page of its own, so a box may open over a chooser.
struct modal_frame {
  bool chooser = false;
  window_record* outer_slot = nullptr;  // what the family's slot held before
  std::int32_t outer_kind = 0;          // the dialog kind under this dialog
  const char* const* outer_lines = nullptr;
  std::int32_t outer_line_count = 0;
  std::int32_t outer_alt_font = 0;
  std::int32_t outer_answer = 0;
  std::int32_t outer_value = 0;  // a list chooser's Done id, a number chooser's number
};

// Moves window_list into the family's slot and empties it.
modal_frame open_modal(bool chooser);
// Puts the windows back, restores the dialog kind under this one, clears quit_flag, and
// redraws the phase-name window if it was drawn under the dialogs that have now all closed.
void close_modal(const modal_frame& frame);

}  // namespace game

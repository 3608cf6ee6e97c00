// Game-screen services in their least form: they keep the little state the rules read back.
#include "ui/screen_services.h"

#include "data/saved_globals.h"

namespace game {

namespace {
constinit int current_work_kind = 0;
}  // namespace

void select_hex(int col, int row) {
  selected_col = col;
  selected_row = row;
}

void build_counter_list(int, int) {}

bool panel_shows_counters(int, int) { return false; }

void forget_counter_panel() {}

bool set_work_buffer(int kind) {
  current_work_kind = kind;
  return true;
}

int work_buffer_kind() { return current_work_kind; }

void load_side_turn_indicator(int) {}

void load_nation_turn_indicator(int nation) { tur_nation = static_cast<std::uint8_t>(nation); }

}  // namespace game

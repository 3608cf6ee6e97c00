// The upward calls of the game files and their least behaviour.
#include "data/file_hooks.h"

#include "data/state.h"

namespace game {

namespace {

bool answer_no(const char*) { return false; }
void no_text(const char*) {}
int choose_nothing(const char*, std::span<const std::string>) { return -1; }
bool cancel_edit(const char*, std::string&, int) { return false; }
void do_nothing() {}
void no_number(int) {}
const char* no_name(int) { return nullptr; }

// Zero or a negative argument leaves its variable alone: (0, 3) sets only the step.
void set_phase_plain(int p, int s) {
  if (p > 0) phase = p;
  if (s > 0) step = s;
}

// Only the first set of each pool entry is cleared; the argument is ignored.
void clear_grants(int) {
  for (auto& sets : pool_additions) {
    sets[0].granted = 0;
    sets[0].grant_recipients = 0;
  }
}

void ally_plain(int a, int b) {
  if (a < 0 || a >= nation_count || b < 0 || b >= nation_count) return;
  nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] |= relation_allied;
  nation_table[static_cast<std::size_t>(b)].relations[static_cast<std::size_t>(a)] |= relation_allied;
}

// Matches on nationality, which stays fixed, and writes only nation, so a later change of
// controller still finds the same counters.
void set_controller_plain(int nation, int controller) {
  auto take = [&](unit_node* list) {
    for (unit_node* u = list; u; u = u->next) {
      if (u->nationality == nation) u->nation = static_cast<std::uint8_t>(controller);
    }
  };
  for (auto& column : hex_map) {
    for (hex_record& hex : column) take(hex.units);
  }
  // Counters held in the nation's own slots are on no hex list walked above, so they need a second
  // pass.
  if (nation >= 0 && nation < nation_count) {
    for (unit_node* slot : nation_table[static_cast<std::size_t>(nation)].slots) take(slot);
  }
}

void activate_plain(int minor, int major) {
  if (minor < 0 || minor >= nation_count) return;
  nation_record& n = nation_table[static_cast<std::size_t>(minor)];
  n.status = status_minor_ally;
  n.controller = static_cast<std::uint8_t>(major);
  set_controller_plain(minor, major);
}

constexpr file_hook_table least_hooks = {
    .ask_yes_no = answer_no,
    .show_message = no_text,
    .choose_from_list = choose_nothing,
    .choose_grid_one = choose_nothing,
    .edit_text = cancel_edit,
    .discard_key = do_nothing,
    .draw_window = no_number,
    .hide_pointer = do_nothing,
    .show_pointer = do_nothing,
    .show_turn_indicator = no_number,
    .set_phase = set_phase_plain,
    .set_silent_activation = [](int) {},
    .reset_grant_records = clear_grants,
    .join_alliance = ally_plain,
    .activate_minor_ally = activate_plain,
    .set_units_controller = set_controller_plain,
    .place_us_box_units = do_nothing,
    .load_nation_names = do_nothing,
    .nation_name = no_name,
    .clear_1944_fortresses = do_nothing,
    .clear_french_fortresses = do_nothing,
    .set_1944_fortresses = do_nothing,
    .load_ai_names = do_nothing,
};

}  // namespace

// Constant initialisation fills the table before any dynamic initialiser runs, so start-up code in
// other units can already call or replace entries.
constinit file_hook_table file_hooks = least_hooks;

void reset_file_hooks() { file_hooks = least_hooks; }

}  // namespace game

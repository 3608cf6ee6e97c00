// The set-up's link to the scenario loader and the main menu's set-up choices.
#include "play/scenario_link.h"

#include "data/messages.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "play/state.h"

namespace game {

void read_scenario_for_setup() {
  load_scenario();
  build_work.count = 0;
  for (int i = 0; i < setup_list_count && i < setup_list_size; ++i) {
    if (build_work.count >= build_list_size) fatal_crit_args3(fatal_list_too_long, "the set-up list", 0, 0);
    const setup_list_entry& entry = setup_list[static_cast<std::size_t>(i)];
    build_work.list[static_cast<std::size_t>(build_work.count++)] = {
        static_cast<std::int16_t>(entry.nation), static_cast<std::int16_t>(entry.order)};
  }
}

bool side_sets_up_from_file(int side) { return (setup_script_sides & side) != 0; }

}  // namespace game

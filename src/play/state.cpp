// Definitions of the sequence of play's globals.
#include "play/state.h"

#include "ui/state.h"

namespace game {

constinit build_work_record build_work{};
constinit std::uint8_t build_work_active = 0;
constinit std::array<std::array<char, name_length + 1>, nation_count> nation_names{};
constinit std::array<std::array<char, adjective_length + 1>, nation_count> nation_adjectives{};
constinit std::array<unit_node*, 2> combine_pair{};
constinit std::uint8_t silent_activation = 0;
constinit std::int32_t ai_step_arg = 0;
constinit std::int32_t setup_axis_goal = 0;
constinit dow_work_record dow_work{};
constinit std::uint8_t dow_work_active = 0;
constinit std::array<std::int32_t, 3> seized_sea_factors{};
constinit std::int32_t seized_factors_left = 0;

constinit front_option_work_record front_option_work{};
constinit move_combat_work_record move_combat_work{};
constinit unit_node* destroyed_units = nullptr;
constinit std::int32_t returning_destroyed_units = 0;

bool in_minor_subturn() { return work_buffer_kind == 4 && move_combat_work.minor_turn != 0; }

}  // namespace game

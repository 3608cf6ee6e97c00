// Definitions of the game data model's globals.
#include "data/state.h"

namespace game {

constinit hex_grid hex_map{};
constinit std::array<nation_record, nation_count> nation_table{};
constinit std::array<std::array<pool_addition, pool_set_count>, major_count + 1> pool_additions{};
constinit std::array<counter_template*, counter_group_count> counter_templates{};
constinit std::array<std::int16_t, counter_group_count> counter_template_counts{};
constinit pending_build* pending_builds = nullptr;
constinit pending_build* pending_build_free = nullptr;

constinit std::int32_t phase = 0;
constinit std::int32_t step = 0;
constinit std::int32_t saved_phase = 0;
constinit std::int32_t saved_step = 0;
constinit std::int32_t phasing_side = 0;
constinit std::int32_t initiative_side = 0;
constinit std::int32_t turn_number = 0;
constinit std::int32_t last_turn = 0;
constinit std::int32_t scenario = 0;
constinit std::int32_t computer_sides = 0;
constinit std::int32_t allied_ai_kind = 0;
constinit std::int32_t axis_ai_kind = 0;
constinit std::uint8_t ai_step_pending = 0;
constinit std::int32_t ai_driven = 0;
constinit std::int32_t quit_flag = 0;
constinit std::int32_t debug_mode = 0;

}  // namespace game

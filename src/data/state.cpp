// Definitions of the game data model's globals.
#include "data/state.h"

namespace game {

// Holds the single definition of each global that the data layer and the layers above it share:
// map, nations, counter definitions, spare pools, pictures and the state of play. Everything is
// constinit, so it has its value before any dynamic initializer runs and no start-up order
// matters. The owning pointers start null and the counts at 0, which lets free_all_game_data run
// even when little or nothing has been loaded.
constinit hex_grid hex_map{};
constinit std::array<nation_record, nation_count> nation_table{};
constinit std::array<std::array<pool_addition, pool_set_count>, major_count + 1> pool_additions{};
constinit std::array<counter_template*, counter_group_count> counter_templates{};
// Must match the length of the array in the same slot of counter_templates: free_templates uses it
// both as loop bound and as the record count it releases.
constinit std::array<std::int16_t, counter_group_count> counter_template_counts{};
constinit pending_build* pending_builds = nullptr;
constinit pending_build* pending_build_free = nullptr;
constinit std::array<unit_node*, 2> bridgehead_pools{};
constinit std::array<counter_type*, 2> bridgehead_types{};
constinit std::array<std::uint8_t*, 2> small_bridgehead_pictures{};
constinit std::array<counter_type*, 4> construction_types{};
constinit unit_node* construction_pool = nullptr;
constinit std::array<counter_type*, major_count> airbase_types{};
constinit std::array<std::uint8_t*, 7> movement_digits{};
constinit std::array<std::uint8_t*, 10> box_number_pictures{};
constinit std::uint8_t* stack_picture = nullptr;
constinit std::array<std::uint8_t*, 4> selector2_pictures{};
constinit std::array<std::uint8_t*, 2> mark_pictures{};
constinit std::array<std::uint8_t*, major_count> flag_pictures{};
constinit std::uint8_t* selector_picture = nullptr;
constinit std::uint8_t* hex_outline = nullptr;
constinit std::array<std::array<std::uint8_t*, 7>, 8> scount_pictures{};
constinit std::array<std::uint8_t*, 6> tur_images{};
constinit std::uint8_t* iw_buffer = nullptr;
constinit std::array<std::uint8_t, 1792> symbol_picture{};
constinit std::uint32_t random_seed = 1;

// free_all_game_data assigns none of the values from here down itself, so code starting another
// game cannot count on it to zero them.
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

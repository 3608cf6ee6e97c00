// Definitions of the saved state of play and of the path-search, set-up and saved-game globals.
#include "data/saved_globals.h"

namespace game {

// Gives the globals of the saved-game header their storage and starting values, and puts those
// values back before a new game. constinit has the compiler fix the values before any code runs,
// so no initialiser elsewhere can see them unset. reset_state_of_play repeats the values by hand:
// a starting value changed here must be changed there too, or a second game in one process starts
// differently from the first. The three search-map pointers are the exception, as the reset leaves
// them alone.
constinit std::int32_t russian_winter = 0;
constinit std::uint8_t france_fall_turns = 0;
constinit std::int32_t last_player_side = 0;
constinit std::int32_t sw_submarines = 0;
constinit std::int32_t sw_asw = 0;
constinit std::int32_t sw_sac = 0;
constinit std::int32_t sw_interceptors = 0;
// One element for each of the majors 1..6 and none spare, unlike srs_left and ready_fleets, whose
// extra element leaves room for a nation number as the index.
constinit std::array<std::int32_t, major_count> sw_brp_loss{};
constinit std::int32_t sac_air_to_remove = 0;
constinit std::int32_t sac_air_removed = 0;
constinit std::int32_t sw_purchase_limit = 0;
constinit std::uint8_t sw_purchase_nation = 0;
constinit std::int32_t sw_bought_submarines = 0;
constinit std::int32_t sw_bought_asw = 0;
constinit std::int32_t sw_bought_sac = 0;
constinit std::int32_t sw_bought_interceptors = 0;
constinit std::int32_t vichy_state = 0;
constinit std::array<std::int32_t, major_count + 1> srs_left{};
constinit std::int32_t persian_route = 0;
constinit std::array<std::int32_t, 2> murmansk_grants{};
constinit std::int32_t murmansk_asw = 0;
constinit std::int32_t murmansk_convoy = 0;
constinit std::int32_t axis_objectives_flag = 0;
constinit std::int32_t calendar_turn = 0;
constinit std::array<std::int32_t, major_count + 1> ready_fleets{};
constinit std::uint8_t soviet_surrender_asked = 0;
constinit std::int32_t africa_budget = 0;
constinit std::int32_t africa_budget2 = 0;
constinit std::int32_t ussr_may_declare = 0;
constinit std::int32_t suez_state = 0;
constinit std::int32_t britain_penalties = 0;
constinit std::array<std::int32_t, nation_count> minor_recapture_state{};
constinit std::array<std::int32_t, nation_count> minor_protector{};
constinit std::int32_t leningrad_brps = 0;
constinit std::int32_t moscow_brps = 0;
constinit std::int32_t siberian_transfer = 0;
constinit std::int32_t siberian_builds = 0;
// This and extra_source_flags are the two values here that start neither at zero nor null, so
// clearing the state in bulk would lose them.
constinit std::int32_t sevastopol_fortress = 1;
constinit std::int32_t garrison_penalty_turn = 0;
constinit std::int32_t garrison_penalty_given = 0;
constinit std::uint8_t show_die_rolls = 0;
constinit std::uint8_t breakthrough_flag = 0;
constinit std::uint8_t bridgehead_attack = 0;
constinit std::int32_t last_air_col = 0;
constinit std::int32_t last_air_row = 0;
constinit std::int32_t selected_col = 0;
constinit std::int32_t selected_row = 0;
constinit std::int32_t button_window_open = 0;
constinit std::int32_t shown_phase = 0;
constinit std::int32_t shown_step = 0;
constinit std::uint8_t tur_nation = 0;
constinit std::uint8_t turn_indicator_frame = 0;
constinit std::array<counter_group_entry, counter_group_entries> counter_groups{};
constinit std::int32_t palette_cells = 0;
constinit std::int32_t flag_panel_offset = 0;
constinit std::int32_t scroll_x = 0;
constinit std::int32_t scroll_y = 0;
constinit std::int32_t map_style = 0;
constinit std::int32_t allied_strategy = 0;
constinit std::int32_t axis_strategy = 0;
constinit std::uint8_t plan_target_shortcut = 0;
constinit std::uint8_t supply_start_not_source = 0;
constinit std::uint8_t africa_port_used = 0;
// All eight bits are set, so bits 0 and 1 both read as on until they are cleared.
constinit std::uint8_t extra_source_flags = 255;
constinit std::uint8_t excluded_extra_source = 0;
constinit hex_bitmap* barred_hexes = nullptr;
constinit hex_bitmap* range_search_map = nullptr;
constinit hex_bitmap* path_hexes = nullptr;
constinit std::array<line_entry, line_table_size> line_table{};
constinit std::array<line_entry, line_table_size> nsppline_table{};
// A name such as "ivsave07.ivg" takes 12 characters, 13 with its terminator, so it fits.
constinit std::array<char, 16> save_file_name{};
constinit std::uint8_t save_file_set = 0;
// Room for 179 characters of description and the terminating zero.
constinit std::array<char, 180> save_description{};
constinit std::uint8_t skip_save_prompt = 0;
constinit save_reserved_fields save_reserved{};
constinit int setup_list_count = 0;
constinit std::array<setup_list_entry, setup_list_size> setup_list{};
constinit std::int32_t setup_script_sides = 0;

// Nation records, the hex map and the force pools are not touched here. Because setup_script_sides
// is cleared too, the call must come before the main menu's choice is stored; made afterwards,
// load_scenario would find 0 and run neither set-up script.
void reset_state_of_play() {
  russian_winter = 0;
  france_fall_turns = 0;
  last_player_side = 0;
  sw_submarines = sw_asw = sw_sac = sw_interceptors = 0;
  sw_brp_loss = {};
  sac_air_to_remove = sac_air_removed = 0;
  sw_purchase_limit = 0;
  sw_purchase_nation = 0;
  sw_bought_submarines = sw_bought_asw = sw_bought_sac = sw_bought_interceptors = 0;
  vichy_state = 0;
  srs_left = {};
  persian_route = 0;
  murmansk_grants = {};
  murmansk_asw = murmansk_convoy = 0;
  axis_objectives_flag = 0;
  calendar_turn = 0;
  ready_fleets = {};
  soviet_surrender_asked = 0;
  africa_budget = africa_budget2 = 0;
  ussr_may_declare = 0;
  suez_state = 0;
  britain_penalties = 0;
  minor_recapture_state = {};
  minor_protector = {};
  leningrad_brps = moscow_brps = 0;
  siberian_transfer = siberian_builds = 0;
  sevastopol_fortress = 1;
  garrison_penalty_turn = garrison_penalty_given = 0;
  show_die_rolls = 0;

  breakthrough_flag = 0;
  bridgehead_attack = 0;
  last_air_col = last_air_row = 0;

  selected_col = selected_row = 0;
  button_window_open = 0;
  shown_phase = shown_step = 0;
  tur_nation = 0;
  turn_indicator_frame = 0;
  // Each entry returns to nationality, type and count 0, the member defaults of
  // counter_group_entry.
  counter_groups = {};
  palette_cells = 0;
  flag_panel_offset = 0;
  scroll_x = scroll_y = 0;
  map_style = 0;

  allied_strategy = axis_strategy = 0;
  plan_target_shortcut = 0;

  supply_start_not_source = 0;
  africa_port_used = 0;
  extra_source_flags = 255;
  excluded_extra_source = 0;

  line_table = {};
  nsppline_table = {};
  // The count and the entries go together, so no entry of the earlier game stays within the count.
  setup_list_count = 0;
  setup_list = {};
  setup_script_sides = 0;

  // Zeroed characters make an empty C string, and the flag drops with it, so the new game is not
  // taken to own the last one's file.
  save_file_name = {};
  save_file_set = 0;
  save_description = {};
  skip_save_prompt = 0;
  // Otherwise reserved bytes read from an earlier saved game would be carried into the files of
  // the new one.
  save_reserved = {};
}

}  // namespace game

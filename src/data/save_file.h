// Saved-game file images: the header of 84 state variables, the unit, nation and
// pending-build record images, read and written field by field.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "data/byte_io.h"
#include "data/records.h"
#include "data/saved_globals.h"

namespace game {

constexpr std::size_t save_description_size = 180;
constexpr std::size_t save_header_size = 1304;       // the description and 1,124 bytes of state
constexpr std::size_t unit_image_size = 42;
constexpr std::size_t nation_image_size = 148;
constexpr std::size_t pending_image_size = 20;
constexpr std::size_t save_extra_size = 35;          // header field 44

// The header's state variables in file order, as values (the staging copy of a load).
struct saved_header {
  std::int32_t initiative_side = 0;
  std::int32_t phasing_side = 0;
  std::int32_t russian_winter = 0;
  std::int32_t scenario = 0;
  std::int32_t phase = 0;
  std::int32_t step = 0;
  std::int32_t turn_number = 0;
  std::array<std::uint8_t, 2> reserved8_9{};
  std::uint8_t france_fall_turns = 0;
  std::uint8_t breakthrough_flag = 0;
  std::uint8_t bridgehead_attack = 0;
  std::int32_t last_player_side = 0;
  std::int32_t computer_sides = 0;
  std::int32_t sw_submarines = 0;
  std::int32_t sw_asw = 0;
  std::int32_t sw_sac = 0;
  std::int32_t sw_interceptors = 0;
  std::array<std::int32_t, major_count> sw_brp_loss{};
  std::int32_t sac_air_to_remove = 0;
  std::int32_t sac_air_removed = 0;
  std::int32_t sw_purchase_limit = 0;
  std::uint8_t sw_purchase_nation = 0;
  std::int32_t sw_bought_submarines = 0;
  std::int32_t sw_bought_asw = 0;
  std::int32_t sw_bought_sac = 0;
  std::int32_t sw_bought_interceptors = 0;
  std::int32_t vichy_state = 0;
  std::array<std::int32_t, major_count + 1> srs_left{};
  std::int32_t persian_route = 0;
  std::array<std::int32_t, 2> murmansk_grants{};
  std::int32_t murmansk_asw = 0;
  std::int32_t murmansk_convoy = 0;
  std::array<std::uint8_t, 4> reserved35_38{};
  std::int32_t axis_objectives_flag = 0;
  std::int32_t last_turn = 0;
  std::int32_t selected_col = 0;
  std::int32_t selected_row = 0;
  std::int32_t button_window_open = 0;
  std::array<std::uint8_t, save_extra_size> extra{};  // field 44, see save_extra below
  std::int32_t shown_phase = 0;
  std::int32_t shown_step = 0;
  std::uint8_t tur_nation = 0;
  std::uint8_t turn_indicator_frame = 0;
  std::int32_t calendar_turn = 0;
  std::array<counter_group_entry, counter_group_entries> counter_groups{};
  std::int32_t palette_cells = 0;
  std::array<std::int32_t, major_count + 1> ready_fleets{};
  std::int32_t flag_panel_offset = 0;
  std::int32_t scroll_x = 0;
  std::int32_t scroll_y = 0;
  std::int32_t map_style = 0;
  std::uint8_t soviet_surrender_asked = 0;
  std::int32_t saved_phase = 0;
  std::int32_t saved_step = 0;
  std::int32_t last_air_col = 0;
  std::int32_t last_air_row = 0;
  std::uint8_t reserved62 = 0;
  std::uint8_t supply_start_not_source = 0;
  std::uint8_t africa_port_used = 0;
  std::int32_t reserved65 = 0;
  std::int32_t africa_budget = 0;
  std::int32_t africa_budget2 = 0;
  std::array<std::uint8_t, 2> reserved68_69{};
  std::uint8_t extra_source_flags = 0;
  std::uint8_t excluded_extra_source = 0;
  std::uint8_t reserved72 = 0;
  std::int32_t ussr_may_declare = 0;
  std::int32_t suez_state = 0;
  std::int32_t britain_penalties = 0;
  std::int32_t computer_sides_again = 0;
  std::int32_t allied_ai_kind = 0;
  std::int32_t axis_ai_kind = 0;
  std::int32_t allied_strategy = 0;
  std::int32_t axis_strategy = 0;
  std::array<std::int32_t, nation_count> minor_recapture_state{};
  std::array<std::int32_t, nation_count> minor_protector{};
  std::int32_t leningrad_brps = 0;
  std::int32_t moscow_brps = 0;
};

// State that play needs and the header's named fields lack, kept in field 44 so that the
// layout stays as it is. Every value is stored so that zero bytes mean a fresh game: a file
// written with zeros there loads as a game in which none of this has happened.
struct save_extra {
  std::array<std::uint32_t, major_count> granted_high{};  // bits 8-31 of set 0's granted
  std::uint8_t siberian_transfer = 0;
  std::int32_t siberian_builds = 0;
  std::uint8_t sevastopol_fortress_lost = 0;  // 1 once the fortress was lost for good
  std::int32_t garrison_penalty_turn = 0;
  std::int32_t garrison_penalty_given = 0;
  std::uint8_t show_die_rolls = 0;
};
std::array<std::uint8_t, save_extra_size> encode_save_extra(const save_extra& extra);
save_extra decode_save_extra(const std::array<std::uint8_t, save_extra_size>& bytes);

// The header's variables as they stand in the game now, and the reverse. The description is
// not part of it. Field 44 is left to the caller, which also owns the pool additions.
saved_header capture_saved_header();
void apply_saved_header(const saved_header& header);

// The 1,304-byte header: the description (at most 179 characters, zero-padded) and the
// variables. The reader always ends the description with a terminator at 179 at the latest.
void write_saved_header(byte_writer& out, const std::array<char, save_description_size>& text,
                        const saved_header& header);
void read_saved_header(byte_reader& in, std::array<char, save_description_size>& text,
                       saved_header& header);

// Record images. Pointer fields are written as zeros and read as null; the counter type of a
// read unit is null until the loader relinks it.
void write_unit_image(byte_writer& out, const unit_node& unit);
unit_node read_unit_image(byte_reader& in);
void write_nation_image(byte_writer& out, const nation_record& nation);
nation_record read_nation_image(byte_reader& in);
// A fleet's build keeps its own construction marker: the image holds the marker's place in
// the build's hex, counted from the top of the stack as stored from 1, 0 for none (a file
// with zeros there holds builds whose markers are lost). The field is the link to the next
// record in memory, which a file cannot use.
void write_pending_image(byte_writer& out, const pending_build& build, std::uint32_t marker_place);
pending_build read_pending_image(byte_reader& in, std::uint32_t& marker_place);

}  // namespace game

// Saved-game record images, field by field in file order, little-endian.
#include "data/save_file.h"

#include <algorithm>

#include "data/state.h"

namespace game {
namespace {

// Calls op(header field, game variable) for every header variable in file order. The
// reserved fields pair with save_reserved; field 44 pairs with nothing (op gets a null).
template <class Header, class Op>
void header_fields(Header& h, Op op) {
  // Going through save_reserved lets reserved bytes survive a load followed by a save:
  // apply_saved_header puts them there and capture_saved_header picks them up again.
  auto& r = save_reserved;
  // This one list drives all four passes: capture, apply, write and read. Its order is the file
  // layout, and the type of each header field sets its width, so moving, adding or retyping an
  // entry shifts every byte after it and older files no longer line up.
  op(h.initiative_side, &initiative_side);
  op(h.phasing_side, &phasing_side);
  op(h.russian_winter, &russian_winter);
  op(h.scenario, &scenario);
  op(h.phase, &phase);
  op(h.step, &step);
  op(h.turn_number, &turn_number);
  op(h.reserved8_9, &r.r8_9);
  op(h.france_fall_turns, &france_fall_turns);
  op(h.breakthrough_flag, &breakthrough_flag);
  op(h.bridgehead_attack, &bridgehead_attack);
  op(h.last_player_side, &last_player_side);
  op(h.computer_sides, &computer_sides);
  op(h.sw_submarines, &sw_submarines);
  op(h.sw_asw, &sw_asw);
  op(h.sw_sac, &sw_sac);
  op(h.sw_interceptors, &sw_interceptors);
  op(h.sw_brp_loss, &sw_brp_loss);
  op(h.sac_air_to_remove, &sac_air_to_remove);
  op(h.sac_air_removed, &sac_air_removed);
  op(h.sw_purchase_limit, &sw_purchase_limit);
  op(h.sw_purchase_nation, &sw_purchase_nation);
  op(h.sw_bought_submarines, &sw_bought_submarines);
  op(h.sw_bought_asw, &sw_bought_asw);
  op(h.sw_bought_sac, &sw_bought_sac);
  op(h.sw_bought_interceptors, &sw_bought_interceptors);
  op(h.vichy_state, &vichy_state);
  op(h.srs_left, &srs_left);
  op(h.persian_route, &persian_route);
  op(h.murmansk_grants, &murmansk_grants);
  op(h.murmansk_asw, &murmansk_asw);
  op(h.murmansk_convoy, &murmansk_convoy);
  op(h.reserved35_38, &r.r35_38);
  op(h.axis_objectives_flag, &axis_objectives_flag);
  op(h.last_turn, &last_turn);
  op(h.selected_col, &selected_col);
  op(h.selected_row, &selected_row);
  op(h.button_window_open, &button_window_open);
  // A bare nullptr would not match the `auto*` parameter of the callers' lambdas. The cast gives
  // it a pointer type whose target matches the field, so their assignments still compile while the
  // null test skips them at run time.
  op(h.extra, static_cast<std::array<std::uint8_t, save_extra_size>*>(nullptr));
  op(h.shown_phase, &shown_phase);
  op(h.shown_step, &shown_step);
  op(h.tur_nation, &tur_nation);
  op(h.turn_indicator_frame, &turn_indicator_frame);
  op(h.calendar_turn, &calendar_turn);
  op(h.counter_groups, &counter_groups);
  op(h.palette_cells, &palette_cells);
  op(h.ready_fleets, &ready_fleets);
  op(h.flag_panel_offset, &flag_panel_offset);
  op(h.scroll_x, &scroll_x);
  op(h.scroll_y, &scroll_y);
  op(h.map_style, &map_style);
  op(h.soviet_surrender_asked, &soviet_surrender_asked);
  op(h.saved_phase, &saved_phase);
  op(h.saved_step, &saved_step);
  op(h.last_air_col, &last_air_col);
  op(h.last_air_row, &last_air_row);
  op(h.reserved62, &r.r62);
  op(h.supply_start_not_source, &supply_start_not_source);
  op(h.africa_port_used, &africa_port_used);
  op(h.reserved65, &r.r65);
  op(h.africa_budget, &africa_budget);
  op(h.africa_budget2, &africa_budget2);
  op(h.reserved68_69, &r.r68_69);
  op(h.extra_source_flags, &extra_source_flags);
  op(h.excluded_extra_source, &excluded_extra_source);
  op(h.reserved72, &r.r72);
  op(h.ussr_may_declare, &ussr_may_declare);
  op(h.suez_state, &suez_state);
  op(h.britain_penalties, &britain_penalties);
  // Second pairing of computer_sides. A capture stores the same value in both fields; when a
  // header is applied this entry runs after the first, so if the two differ this one stays.
  op(h.computer_sides_again, &computer_sides);
  op(h.allied_ai_kind, &allied_ai_kind);
  op(h.axis_ai_kind, &axis_ai_kind);
  op(h.allied_strategy, &allied_strategy);
  op(h.axis_strategy, &axis_strategy);
  op(h.minor_recapture_state, &minor_recapture_state);
  op(h.minor_protector, &minor_protector);
  op(h.leningrad_brps, &leningrad_brps);
  op(h.moscow_brps, &moscow_brps);
}

// The overload is picked by the field's declared type: four bytes for an int32, one for a uint8.
void put(byte_writer& out, std::int32_t v) { out.i32(v); }
void put(byte_writer& out, std::uint8_t v) { out.u8(v); }
void put(byte_writer& out, const counter_group_entry& e) {
  out.i32(e.nationality);
  out.i32(e.type);
  out.i32(e.count);
}
// Elements go out in index order with no count in front, so the length is fixed by the array type.
// The element overloads have to be declared above this template for the call inside it to find
// them.
template <class T, std::size_t N>
void put(byte_writer& out, const std::array<T, N>& values) {
  for (const T& v : values) put(out, v);
}

void get(byte_reader& in, std::int32_t& v) { v = in.i32(); }
void get(byte_reader& in, std::uint8_t& v) { v = in.u8(); }
// Takes 12 bytes in the order the matching put writes them. Going member by member keeps the image
// independent of how the struct is laid out in memory.
void get(byte_reader& in, counter_group_entry& e) {
  e.nationality = in.i32();
  e.type = in.i32();
  e.count = in.i32();
}
// Fills exactly N elements; N comes from the header field, so changing an array size changes how
// much of the file is consumed.
template <class T, std::size_t N>
void get(byte_reader& in, std::array<T, N>& values) {
  for (T& v : values) get(in, v);
}

// Field 44, byte by byte: granted high bytes (3 per major), then the play state.
constexpr std::size_t extra_siberian = 18;
// A four-byte value takes 19 to 22, which is why the next offset is 23; likewise 24 to 27 and 28
// to 31. The last one used is 32, leaving bytes 33 and 34 of the 35 free.
constexpr std::size_t extra_siberian_builds = 19;
constexpr std::size_t extra_sevastopol = 23;
constexpr std::size_t extra_garrison_turn = 24;
constexpr std::size_t extra_garrison_given = 28;
constexpr std::size_t extra_die_rolls = 32;

// Lowest byte first, at any offset, aligned or not: 0x01020304 is stored as 04 03 02 01. The
// caller must leave four bytes from `at` inside the array.
void store32(std::array<std::uint8_t, save_extra_size>& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t load32(const std::array<std::uint8_t, save_extra_size>& b, std::size_t at) {
  std::uint32_t v = 0;
  // The widening comes before the shift because a byte would otherwise be promoted to signed int,
  // and one of 0x80 or more does not fit there when shifted by 24.
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
  return v;
}

}  // namespace

// Starts from zeros, so bytes that no value claims are written as zero. Signed values pass through
// uint32 and return unchanged from decode_save_extra; -1 becomes four FF bytes.
std::array<std::uint8_t, save_extra_size> encode_save_extra(const save_extra& extra) {
  std::array<std::uint8_t, save_extra_size> b{};
  // Three bytes per major must end before extra_siberian at 18, which leaves room for six majors.
  for (std::size_t m = 0; m < extra.granted_high.size(); ++m) {
    for (std::size_t i = 0; i < 3; ++i) {
      // Only the low 24 bits are kept, enough for bits 8 to 31 of a 32-bit number. A granted value
      // of 0x12C00 has the high part 0x12C, stored as 2C 01 00.
      b[m * 3 + i] = static_cast<std::uint8_t>(extra.granted_high[m] >> (8 * i));
    }
  }
  b[extra_siberian] = extra.siberian_transfer;
  store32(b, extra_siberian_builds, static_cast<std::uint32_t>(extra.siberian_builds));
  b[extra_sevastopol] = extra.sevastopol_fortress_lost;
  store32(b, extra_garrison_turn, static_cast<std::uint32_t>(extra.garrison_penalty_turn));
  store32(b, extra_garrison_given, static_cast<std::uint32_t>(extra.garrison_penalty_given));
  b[extra_die_rolls] = extra.show_die_rolls;
  return b;
}

// Must mirror encode_save_extra offset for offset. 35 zero bytes give the same values as a default
// save_extra.
save_extra decode_save_extra(const std::array<std::uint8_t, save_extra_size>& b) {
  save_extra extra;
  for (std::size_t m = 0; m < extra.granted_high.size(); ++m) {
    // Rebuilds the high part alone: 2C 01 00 gives 0x12C. Putting it back above the low eight bits
    // is left to the caller.
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 3; ++i) v |= static_cast<std::uint32_t>(b[m * 3 + i]) << (8 * i);
    extra.granted_high[m] = v;
  }
  extra.siberian_transfer = b[extra_siberian];
  extra.siberian_builds = static_cast<std::int32_t>(load32(b, extra_siberian_builds));
  extra.sevastopol_fortress_lost = b[extra_sevastopol];
  extra.garrison_penalty_turn = static_cast<std::int32_t>(load32(b, extra_garrison_turn));
  extra.garrison_penalty_given = static_cast<std::int32_t>(load32(b, extra_garrison_given));
  extra.show_die_rolls = b[extra_die_rolls];
  return extra;
}

// The null test leaves `extra` at zeros, so the caller has to fill it from encode_save_extra
// before writing, or that state is lost from the file.
saved_header capture_saved_header() {
  saved_header h;
  header_fields(h, [](auto& field, auto* variable) {
    if (variable) field = *variable;
  });
  return h;
}

// Overwrites the live game variables in list order, taking the values as they stand. `extra`
// reaches no variable here; the caller decodes it separately.
void apply_saved_header(const saved_header& header) {
  saved_header h = header;
  header_fields(h, [](auto& field, auto* variable) {
    if (variable) *variable = field;
  });
}

void write_saved_header(byte_writer& out, const std::array<char, save_description_size>& text,
                        const saved_header& header) {
  // The description is written up to its terminator and padded with zeros, so that no
  // stale bytes of an edit buffer reach the file.
  std::size_t length = 0;
  while (length < save_description_size - 1 && text[length] != '\0') ++length;
  // Always emits 180 bytes so that the variables start at a fixed place: a text of 5 characters is
  // followed by 175 zeros. A text with no terminator is cut to 179 characters.
  for (std::size_t i = 0; i < save_description_size; ++i) {
    out.u8(i < length ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{0});
  }
  saved_header h = header;
  header_fields(h, [&out](auto& field, auto*) { put(out, field); });
}

// Fills only the two arguments. The game stays untouched until apply_saved_header is called, so a
// load can still be given up after this step.
void read_saved_header(byte_reader& in, std::array<char, save_description_size>& text,
                       saved_header& header) {
  for (char& c : text) c = static_cast<char>(in.u8());
  text[save_description_size - 1] = '\0';
  header_fields(header, [&in](auto& field, auto*) { get(in, field); });
}

// The 42 bytes are fixed by the order and width of these calls, and read_unit_image must follow
// any change. Pointers keep their four-byte places as zeros, since an address means nothing in a
// later run.
void write_unit_image(byte_writer& out, const unit_node& u) {
  out.u8(u.kind);
  out.u8(u.type);
  out.u8(u.nationality);
  out.u8(u.nation);
  out.u32(0);  // type_rec
  out.u32(0);  // next
  out.u32(u.displaced_enemy);
  out.u8(u.supply_left);
  out.u8(u.col);
  out.u8(u.row);
  out.u8(u.used);
  out.i16(u.allied_goal);
  out.i16(u.axis_goal);
  out.i16(u.moved);
  out.i16(u.mission);
  out.u8(u.selected);
  out.u8(u.action_state);
  out.u8(u.mark);
  out.u8(u.supply);
  out.u8(u.supply_port_col);
  out.u8(u.supply_port_row);
  out.u32(0);  // entered
  out.u32(0);  // plan
}

unit_node read_unit_image(byte_reader& in) {
  unit_node u;
  u.kind = in.u8();
  u.type = in.u8();
  u.nationality = in.u8();
  u.nation = in.u8();
  // Steps over the places of type_rec and next, four bytes each; the skip near the end does the
  // same for entered and plan.
  in.skip(8);
  u.displaced_enemy = in.u32();
  u.supply_left = in.u8();
  u.col = in.u8();
  u.row = in.u8();
  u.used = in.u8();
  u.allied_goal = in.i16();
  u.axis_goal = in.i16();
  u.moved = in.i16();
  u.mission = in.i16();
  u.selected = in.u8();
  u.action_state = in.u8();
  u.mark = in.u8();
  u.supply = in.u8();
  u.supply_port_col = in.u8();
  u.supply_port_row = in.u8();
  in.skip(8);
  return u;
}

// Covers the nation's own values only. Units hanging from its lists are not written here, and the
// zeroed heads say nothing about whether a list was empty.
void write_nation_image(byte_writer& out, const nation_record& n) {
  out.zeros(4 * (pool_slot_count + 1));  // slot and airbase list heads
  out.zeros(4);                          // reserved
  out.i16(n.brp_total);
  out.i16(n.brp_base);
  out.i16(n.spending_limit);
  out.i32(n.spent);
  out.i32(n.pending_grant);
  out.u8(n.growth_rate);
  out.u8(n.new_sets);
  out.u8(n.ussr_dow_mark);
  out.u8(n.conqueror);
  out.u8(n.setup_air);
  out.u8(n.setup_naval);
  out.u8(n.air_left);
  out.u8(n.naval_left);
  out.write(n.relations);
  out.u8(n.setup_order);
  out.u8(n.status);
  out.u8(n.controller);
  out.u8(n.held_from_start);
  out.write(n.front_options);
}

nation_record read_nation_image(byte_reader& in) {
  nation_record n;
  // Has to equal the two zero runs at the start of write_nation_image, so a change to
  // pool_slot_count moves every later field in both.
  in.skip(4 * (pool_slot_count + 1) + 4);
  n.brp_total = in.i16();
  n.brp_base = in.i16();
  n.spending_limit = in.i16();
  n.spent = in.i32();
  n.pending_grant = in.i32();
  n.growth_rate = in.u8();
  n.new_sets = in.u8();
  n.ussr_dow_mark = in.u8();
  n.conqueror = in.u8();
  n.setup_air = in.u8();
  n.setup_naval = in.u8();
  n.air_left = in.u8();
  n.naval_left = in.u8();
  in.read(n.relations);
  n.setup_order = in.u8();
  n.status = in.u8();
  n.controller = in.u8();
  n.held_from_start = in.u8();
  in.read(n.front_options);
  return n;
}

// The unit pointer is dropped, so marker_place is the only trace of the marker; the caller works
// it out while the hex's stack is still in its saved order.
void write_pending_image(byte_writer& out, const pending_build& b, std::uint32_t marker_place) {
  out.i32(b.col);
  out.i32(b.row);
  out.u32(0);  // unit
  out.i32(b.turn);
  out.u32(marker_place);  // in place of the link to the next record
}

// The build comes back without its marker. The caller finds it by counting down the stack in
// build.col, build.row once those units are loaded in stored order: 1 is the top unit, 2 the one
// beneath it.
pending_build read_pending_image(byte_reader& in, std::uint32_t& marker_place) {
  pending_build b;
  b.col = in.i32();
  b.row = in.i32();
  in.skip(4);
  b.turn = in.i32();
  marker_place = in.u32();
  return b;
}

}  // namespace game

// Counter definitions from "counter.bin", the spare-counter pools and the fixed pictures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

// Sizes of the fixed pictures, in bytes.
constexpr std::size_t small_bridgehead_size = 28;
constexpr std::size_t movement_digit_size = 7;
constexpr std::size_t box_number_size = 333;
constexpr std::size_t mark_picture_size = 45;
constexpr std::size_t flag_picture_size = 1120;
constexpr std::size_t selector_picture_size = 648;
constexpr std::size_t hex_outline_size = 441;
constexpr std::size_t scount_picture_size = 28;
constexpr std::size_t tur_image_size = 1540;
constexpr std::size_t iw_buffer_size = 23968;
constexpr std::size_t symbol_picture_size = 1792;
constexpr int bridgeheads_per_side = 5;
constexpr int construction_marker_count = 23;  // at most 23 fleets under construction
constexpr int airbases_per_major = 3;

// Reads "counter.bin" into the counter templates and all fixed pictures except the
// interface work picture, the airbases, the strategic-warfare counters and the map symbols;
// makes the bridgehead and construction pools. Every file must have its exact size (fatal
// 119 naming it; a missing file fatal 10).
void load_counters();
// Reads "iw_buf.img" (kept although nothing draws it).
void load_iw_buffer();
// Makes the three airbase counters of each major from "airbase.img"; France's go to Vichy
// France (40) when France is conquered at that moment.
void load_airbases();
// Reads Vichy picture n (1..9) into symbol_picture, in the current map style.
void load_vichy_picture(int n);
// Reads map symbol n (1..12) into symbol_picture, in the current map style.
void load_symbol_picture(int n);
// Drops the symbol files the two above keep after their first read (load_counters and the
// teardown call it, so that a new game reads them again).
void forget_symbol_files();
// Gives the caller two new 450-byte pictures from "swcounts.img": the first two, or with n 5
// the third and fourth. The caller releases them.
void load_sw_counters(std::array<std::uint8_t*, 2>& pictures, int n);

}  // namespace game

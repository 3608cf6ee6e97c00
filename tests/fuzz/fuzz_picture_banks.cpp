// The ".img" picture banks (and the other fixed picture files the counter loader reads):
// the first byte chooses the file, the rest is its content, read by the game's own loader.
#include <array>

#include "data/counters.h"
#include "data/memory.h"
#include "data/records.h"
#include "fuzz_support.h"
#include "ui/game_screen.h"

namespace {

// Pairs a file with a loader that reads it, so the input's bytes reach the code under test.
struct bank {
  const char* file;
  void (*load)();
};

void counters() { game::load_counters(); }
void iw_buffer() { game::load_iw_buffer(); }
void airbases() {
  game::load_counters();
  game::load_airbases();
}
// Runs through all twelve numbers because the symbol pictures are spread over several bank files,
// and any one of them may be the replaced one.
void symbols() {
  for (int n = 1; n <= 12; ++n) game::load_symbol_picture(n);
}
void vichy() {
  for (int n = 1; n <= 9; ++n) game::load_vichy_picture(n);
}
// The loader hands back two pictures through the array, and they are freed here with the size they
// are accounted under.
void sw_counters() {
  std::array<std::uint8_t*, 2> pictures{};
  game::load_sw_counters(pictures, 5);
  for (std::uint8_t*& p : pictures) game::free_bytes(p, game::counter_picture_size);
}
void turn_indicator() {
  game::load_counters();
  game::load_turn_indicator("axis.tur");
}

// The first input byte selects a row by index, so inserting or reordering rows changes which file
// a saved input reaches.
constexpr std::array banks = {
    bank{"brhead.img", counters},   bank{"smbrhead.img", counters}, bank{"bfleet.img", counters},
    bank{"nums.map", counters},     bank{"boxnums.img", counters},  bank{"stack.img", counters},
    bank{"selectr2.img", counters}, bank{"mark.img", counters},     bank{"flags.img", counters},
    bank{"selector.img", counters}, bank{"hex.map", counters},      bank{"scounts.img", counters},
    bank{"iw_buf.img", iw_buffer},  bank{"airbase.img", airbases},  bank{"1green.img", symbols},
    bank{"2green.img", symbols},    bank{"3green.img", symbols},    bank{"1gvichy.img", vichy},
    bank{"2gvichy.img", vichy},     bank{"swcounts.img", sw_counters},
    bank{"axis.tur", turn_indicator},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  const auto [index, file] = fuzz::choose_case(data, size, banks.size());
  fuzz::put_file(banks[index].file, file);
  fuzz::run_loader(banks[index].load);
  // Takes the replacement away again, so that the next input, which may choose another bank, does
  // not read this one's bytes.
  fuzz::remove_file(banks[index].file);
  fuzz::clean_game();
  return 0;
}

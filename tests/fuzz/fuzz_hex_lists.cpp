// The computer opponent's hex lists and area names: the first byte chooses the file, the rest
// is its text, read by the game's loaders with the data set's other lists, then gathered for
// every area and sea front as the planners gather them.
#include <array>
#include <cstdint>

#include "ai/strategy/hex_lists.h"
#include "data/hex_map.h"
#include "data/state.h"
#include "fuzz_support.h"

namespace {

struct list_file {
  const char* name;
  int turn;
  bool france_fallen;
  bool vichy_fallen;
};
constexpr std::array<list_file, 9> files = {{{"mops5.txt", 2, false, false},
                                             {"Aops4.txt", 2, false, false},
                                             {"Iops1.txt", 2, false, false},
                                             {"IEASTEUR.txt", 16, false, false},
                                             {"mvichy.txt", 2, true, false},
                                             {"IFRANCE.txt", 2, true, true},
                                             {"pwest.txt", 2, false, false},
                                             {"pblack.txt", 2, false, false},
                                             {"ainames.txt", 2, false, false}}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::start();
  const auto [index, file] = fuzz::choose_case(data, size, files.size());
  const list_file& f = files[index];
  fuzz::put_file(f.name, file);
  fuzz::run_loader([&f] {
    // The loaders test every hex against the map.
    game::load_hex_map();
    game::turn_number = f.turn;
    game::nation_table[1].status = f.france_fallen ? game::status_conquered : 0;
    game::nation_table[40].status = f.vichy_fallen ? game::status_conquered : 0;
    game::load_ai_names();
    game::load_ops_files();
    std::array<std::int32_t, game::candidate_capacity> cols{};
    std::array<std::int32_t, game::candidate_capacity> rows{};
    int count = 0;
    for (int area = 0; area <= 43; ++area) {
      game::collect_area_hexes(cols.data(), rows.data(), area, count);
      game::collect_area_sea_hexes(cols.data(), rows.data(), area, count);
    }
  });
  fuzz::remove_file(f.name);
  fuzz::clean_game();
  return 0;
}

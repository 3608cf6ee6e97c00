// Writes the seed inputs of every fuzz target into <out>/<target>/: the data set's own files
// (with the case byte of the targets that choose a file), and saved games and setup scripts
// made headless from each scenario's set-up with counters placed on the map.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/counters.h"
#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/save_game.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/setup_script.h"
#include "data/state.h"
#include "fuzz_support.h"
#include "platform/files.h"
#include "play/setup.h"

namespace {

namespace fs = std::filesystem;
using bytes = std::vector<std::uint8_t>;

fs::path data_dir;
fs::path out_dir;
// Counted instead of ending the run, so one run names all the files it lacks. main turns a count
// above zero into exit status 1.
int failures = 0;

// A missing file is counted and comes back as empty bytes, so callers carry on without a check of
// their own.
bytes read_data(const std::string& name) {
  std::ifstream in(data_dir / name, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_fuzz_seeds: no %s in the data set\n", name.c_str());
    ++failures;
    return {};
  }
  return bytes(std::istreambuf_iterator<char>(in), {});
}

void write_seed(const char* target, const std::string& name, const bytes& content) {
  const fs::path dir = out_dir / target;
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
}

// The data set's file as a seed, after the case byte when the target takes one.
void data_seed(const char* target, const std::string& name, int case_byte = -1) {
  // When the file is missing a seed is still written: an empty one, or one holding just the case
  // byte.
  bytes content = read_data(name);
  // The byte goes in front because choose_case takes data[0] % count as the case and passes on the
  // rest as the file. The default of -1 means the target takes no case byte.
  if (case_byte >= 0) content.insert(content.begin(), static_cast<std::uint8_t>(case_byte));
  write_seed(target, name, content);
}

// Every file of the data set whose name ends with the extension.
std::vector<std::string> data_files_ending(const std::string& extension) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(data_dir)) {
    const std::string name = entry.path().filename().string();
    // The size test comes first so that the subtraction below cannot wrap around for a name
    // shorter than the extension. A name that is nothing but the extension is left out too.
    if (name.size() > extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0) {
      names.push_back(name);
    }
  }
  return names;
}

// A few counters of every nation's pools on hexes the nation owns, as a set-up leaves them.
void place_some_counters() {
  // Counting starts at 1, so entry 0 of the nation table gives no counters.
  for (int n = 1; n < game::nation_count; ++n) {
    game::nation_record& record = game::nation_table[static_cast<std::size_t>(n)];
    // Both map loops test this count, so a nation stops at three counters, or earlier when its
    // pools or its empty hexes run out.
    int placed = 0;
    for (int col = 0; col < game::map_cols && placed < 3; ++col) {
      for (int row = 0; row < game::map_rows && placed < 3; ++row) {
        game::hex_record& hex = game::hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
        // A hex that already holds a unit is passed over, so each hex used here receives exactly
        // one.
        if (game::hex_owner(hex) != n || hex.units != nullptr) continue;
        // The slot is taken by reference because removing a counter has to change the head of the
        // pool's own list.
        for (game::unit_node*& slot : record.slots) {
          if (slot == nullptr) continue;
          game::unit_node* unit = slot;
          // The pool's head moves on before unit->next is overwritten; the other way round, the
          // rest of the pool would be lost. With a pool A, B and an empty hex, the pool becomes B
          // and the hex holds A alone.
          slot = unit->next;
          unit->next = hex.units;
          hex.units = unit;
          ++placed;
          // One counter per hex: the next hex searches the slots from the first again, so a pool
          // is used up before a later one is touched.
          break;
        }
      }
    }
  }
}

bytes user_file(const char* name) {
  std::vector<std::uint8_t> content;
  if (!platform::file_load(name, content, platform::file_area::user)) ++failures;
  return content;
}

// Saves and scripts of one scenario: at the start of its set-up, and with counters placed,
// once with the set-up's side 0 and once with a phasing side.
void game_seeds(int code) {
  // The same starting state as the scenario and setup script targets set before their loaders,
  // with step put back to 0 as well because this runs once for each scenario in one process.
  game::reset_file_hooks();
  game::file_hooks.load_nation_names = game::load_nation_names;
  game::setup_script_sides = 0;
  game::phase = 1;
  game::step = 0;
  game::scenario = code;
  const bool loaded = fuzz::run_loader([] {
    game::load_hex_map();
    game::load_counters();
    game::load_scenario();
  });
  // run_loader has already freed the game's records when it returns false, so this way out needs
  // no clean_game.
  if (!loaded) {
    std::fprintf(stderr, "make_fuzz_seeds: scenario %d does not load\n", code);
    ++failures;
    return;
  }
  const std::string tag = std::to_string(code);
  // The three saves come from one game that keeps changing, so their order matters: this one must
  // be written before any counter is placed, and the second before phasing_side is set.
  write_seed("fuzz_saved_game", "setup" + tag + ".ivg", game::write_saved_game("Set-up start"));
  place_some_counters();
  write_seed("fuzz_saved_game", "placed" + tag + ".ivg", game::write_saved_game("Counters placed"));
  game::phasing_side = 1;
  write_seed("fuzz_saved_game", "side" + tag + ".ivg", game::write_saved_game("Axis to move"));
  for (int side = 1; side <= 2; ++side) {
    const std::string name = "script" + std::to_string(side) + "." + tag;
    if (!game::write_setup_script(name.c_str(), side, "Seed set-up")) {
      ++failures;
      continue;
    }
    // The script was written to the user directory, so it is read back from there before it
    // becomes a seed.
    bytes script = user_file(name.c_str());
    // The target adds 1 to the case it reads, so the code is stored one lower: scenario 3 is
    // stored as 2, and 2 % 4 + 1 gives 3 again.
    script.insert(script.begin(), static_cast<std::uint8_t>(code - 1));
    write_seed("fuzz_setup_script", name, script);
  }
  fuzz::clean_game();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fuzz_seeds DATA_DIR OUT_DIR\n");
    return 2;
  }
  data_dir = argv[1];
  out_dir = argv[2];
  // This has to come before fuzz::start, which reads the variable on its first call only.
  setenv("IV_DATA_DIR", argv[1], 1);
  fuzz::start();

  data_seed("fuzz_map", "binmap.bin");
  data_seed("fuzz_counters", "counter.bin");
  const char* banks[] = {"brhead.img",   "smbrhead.img", "bfleet.img",  "nums.map",     "boxnums.img",
                         "stack.img",    "selectr2.img", "mark.img",    "flags.img",    "selector.img",
                         "hex.map",      "scounts.img",  "iw_buf.img",  "airbase.img",  "1green.img",
                         "2green.img",   "3green.img",   "1gvichy.img", "2gvichy.img",  "swcounts.img",
                         "axis.tur"};
  // A bank's place in the list is its case byte, from 0 for brhead.img to 20 for axis.tur, so
  // moving a name changes the case its seed selects.
  for (int i = 0; i < static_cast<int>(std::size(banks)); ++i) data_seed("fuzz_picture_banks", banks[i], i);
  for (int code = 1; code <= 4; ++code) data_seed("fuzz_scenario", game::scenario_file_name(code), code - 1);
  const char* lines[] = {"nsppline.bin", "1942line.bin", "1944line.bin", "germ42.con", "vichy.con", "ussr44.con"};
  for (int i = 0; i < static_cast<int>(std::size(lines)); ++i) data_seed("fuzz_line_files", lines[i], i);
  const char* messages[] = {"error.txt", "mess.txt", "critfail.txt", "vic_cond.txt"};
  for (int i = 0; i < static_cast<int>(std::size(messages)); ++i) data_seed("fuzz_message_files", messages[i], i);
  data_seed("fuzz_names", "names.txt", 0);
  data_seed("fuzz_names", "names2.txt", 1);
  const char* const hex_lists[] = {"mops5.txt", "Aops4.txt", "Iops1.txt", "IEASTEUR.txt", "mvichy.txt",
                                   "IFRANCE.txt", "pwest.txt", "pblack.txt", "ainames.txt"};
  for (int i = 0; i < static_cast<int>(std::size(hex_lists)); ++i) data_seed("fuzz_hex_lists", hex_lists[i], i);
  bytes phases = read_data("numphase.txt");
  // Two files travel in one seed, with a zero byte marking where the first ends and the second
  // begins.
  phases.push_back(0);
  const bytes names = read_data("phasenam.txt");
  phases.insert(phases.end(), names.begin(), names.end());
  write_seed("fuzz_phase_names", "numphase_phasenam", phases);
  for (const std::string& f : data_files_ending(".fgf")) data_seed("fuzz_font", f);
  for (const std::string& f : data_files_ending(".pcx")) data_seed("fuzz_pcx", f);
  for (const std::string& f : data_files_ending(".tab")) data_seed("fuzz_pcx", f);
  for (const std::string& f : data_files_ending(".flc")) data_seed("fuzz_flic", f);
  data_seed("fuzz_sound_config", "hmiset.cfg");
  for (const std::string& f : data_files_ending(".raw")) data_seed("fuzz_sound", f);

  for (int code = 1; code <= 4; ++code) game_seeds(code);
  if (failures != 0) std::fprintf(stderr, "make_fuzz_seeds: %d seed(s) missing\n", failures);
  return failures == 0 ? 0 : 1;
}

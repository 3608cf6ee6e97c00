// The default data set for the benchmarks: where it is built, the headless platform started
// on it, and a scenario loaded as a new game loads it (no side set up from a script).
#pragma once

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/counters.h"
#include "data/hex_map.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/state.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace bench {

// IV_DATA_DIR, else the data set built beside the benchmark program.
inline std::string data_dir() {
  if (const char* dir = std::getenv("IV_DATA_DIR")) return dir;
  std::array<char, 4096> exe{};
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
  if (n <= 0) return "data";
  return (std::filesystem::path(std::string(exe.data(), static_cast<std::size_t>(n))).parent_path() /
          "data")
      .string();
}

// The headless platform, muted, on the data set, with a user folder of its own (`user_name`
// in the temporary folder). False when the data set lacks `required` (it is not built) or
// the platform does not start.
inline bool start_on_data_set(const char* user_name, const char* required) {
  platform::platform_config config;
  config.data_dir = data_dir();
  config.user_dir = std::filesystem::temp_directory_path().string() + "/" + user_name;
  std::filesystem::create_directories(config.user_dir);
  config.headless = true;
  config.mute = true;
  if (!std::filesystem::exists(config.data_dir + "/" + required)) return false;
  return platform::platform_init_with(config, platform::headless_backend());
}

// The map, the counters and scenario `code` (1 1939, 2 1942, 3 1944, 4 the campaign).
inline void load_new_game(int code) {
  game::setup_script_sides = 0;
  game::phase = 1;
  game::scenario = code;
  game::load_hex_map();
  game::load_counters();
  game::load_scenario();
}

}  // namespace bench

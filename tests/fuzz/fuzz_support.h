// What every fuzz target shares: the headless platform on the built data set with a user
// directory of its own, the fuzzed bytes put in place of one data file, and the fatal end of
// a loader turned back into a return by the fuzz build's exit seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "platform/platform.h"

namespace fuzz {

// Starts the headless platform once: the data directory is IV_DATA_DIR (else the default
// build's data set), the user directory a new folder under the system's temporary folder,
// removed when the process ends.
void start();

// The fuzzed bytes as the user directory's file `name`, which hides the data set's file of
// that name for every read of the game's area.
void put_file(const char* name, std::span<const std::uint8_t> bytes);
// Takes the user directory's file away again, so the data set's own is read.
void remove_file(const char* name);

// Frees every record of the game and the screen's tables: the state after a fatal end.
void clean_game();

// Runs one loader call. A fatal end comes back here as a return of false, after the cleanup
// the fatal end itself would do before ending the process.
template <class Call>
bool run_loader(Call&& call) {
  try {
    std::forward<Call>(call)();
    return true;
  } catch (const platform::process_exit_seam&) {
    clean_game();
    return false;
  }
}

// The first byte of an input chooses one of `count` cases; the rest is the file.
struct chosen_case {
  std::size_t index;
  std::span<const std::uint8_t> rest;
};
inline chosen_case choose_case(const std::uint8_t* data, std::size_t size, std::size_t count) {
  if (size == 0) return {0, {}};
  return {data[0] % count, std::span<const std::uint8_t>(data + 1, size - 1)};
}

}  // namespace fuzz

// A game that ends the test's process (the end of a game, the exit question) would pass the
// test by its status 0: while the guard stands, the end of the process fails it instead.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "data/state.h"
#include "platform/platform.h"

namespace game::testing_support {

inline bool process_guard = false;

inline void fail_on_process_end() {
  if (!process_guard) return;
  std::fprintf(stderr, "the game ended the process at %d.%d turn %d\n", static_cast<int>(phase),
               static_cast<int>(step), static_cast<int>(turn_number));
  std::_Exit(1);
}

// Raises the guard for the platform started last (its teardown runs the check).
inline void guard_process_end() {
  process_guard = true;
  platform::process_add_shutdown(fail_on_process_end);
}

}  // namespace game::testing_support

// Shared set-up of the game-file tests: a scratch data set with small counter groups and
// every picture file the counter loader needs, and a critfail.txt with the lines they raise.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data/counter_file.h"
#include "data/counters.h"
#include "data/file_hooks.h"
#include "data_fixture.h"

namespace game::testing_support {

// Every group: type 0 infantry 2-3, 1 armour 4-5, 2 replacement, 3 a 9-factor fleet, 4 air 5.
inline counter_groups_image small_groups() {
  // resize(5) value-initialises the new entries, so a field not set below keeps its default, such
  // as the movement of the replacement and the fleet. Every group gets the same five types, so a
  // test may use type 0 to 4 with whichever group it likes.
  counter_groups_image groups;
  for (auto& group : groups) {
    group.resize(5);
    group[0].kind = kind_ground;
    group[0].factors = 2;
    group[0].movement = 3;
    group[0].ground_class = class_infantry;
    group[1].kind = kind_ground;
    group[1].factors = 4;
    group[1].movement = 5;
    group[1].ground_class = class_armor;
    group[2].kind = kind_ground;
    group[2].factors = 1;
    group[2].ground_class = class_replacement;
    group[3].kind = kind_naval;
    group[3].factors = 9;
    group[4].kind = kind_air;
    group[4].factors = 5;
    group[4].movement = 4;
  }
  return groups;
}

// The list lives in a function because the message hook captures nothing and has to reach it from
// outside the fixture. A static inside an inline function is one object for the whole program.
inline std::vector<std::string>& shown_messages() {
  static std::vector<std::string> shown;
  return shown;
}

class game_files_test : public data_test {
 protected:
  // As a member it is built before SetUp and destroyed after TearDown, so the platform and the
  // files are there for the whole test.
  scratch_data_dir data;

  void SetUp() override {
    data_test::SetUp();
    // The reset comes before the recording hook is set; the other way round it would drop the
    // recorder.
    reset_file_hooks();
    shown_messages().clear();
    file_hooks.show_message = [](const char* text) { shown_messages().emplace_back(text); };
    data.write("counter.bin", write_counter_file(small_groups()));
    const std::pair<const char*, std::size_t> pictures[] = {
        {"brhead.img", 908},   {"smbrhead.img", 56},  {"bfleet.img", 1800},  {"nums.map", 49},
        {"boxnums.img", 3330}, {"stack.img", 450},    {"selectr2.img", 1800}, {"mark.img", 90},
        {"flags.img", 6720},   {"selector.img", 648}, {"hex.map", 441},      {"scounts.img", 1568},
        {"airbase.img", 2724},
    };
    for (const auto& [name, size] : pictures) data.write(name, std::vector<std::uint8_t>(size, 0));
    std::string critfail;
    // A message is found by its line number, so every line up to 125 is written and filler keeps
    // the numbered ones in place.
    for (int n = 1; n <= 125; ++n) {
      if (n == 10) critfail += "Could not open the file %s.\n";
      else if (n == 28) critfail += "Scenario field '%s' (%s) is missing from %s.\n";
      else if (n == 29) critfail += "%s: value %d for '%s' (%s) is outside %d to %d.\n";
      else if (n == 119) critfail += "The data file %s is damaged (wrong size or bad value).\n";
      else if (n == 123) critfail += "%s: value %d for '%s' (%s) is given twice.\n";
      else if (n == 124) critfail += "%s: %s is listed for the set-up before turn 12.\n";
      else if (n == 125) critfail += "%s: %s is listed for the set-up but has no capital hex.\n";
      else critfail += "Unexpected internal error.\n";
    }
    data.write_text("critfail.txt", critfail);
    // This comes last because it reads the counter and picture files written above.
    load_counters();
  }

  void TearDown() override {
    reset_file_hooks();
    data_test::TearDown();
  }
};

}  // namespace game::testing_support

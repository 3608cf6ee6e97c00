// Shared helpers of the computer opponent's operations tests: the play fixture, the queued
// events as text, and a recorder of the routines the step dispatcher runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/operations/step_dispatch.h"
#include "data/hex_map.h"
#include "data/records.h"
#include "data/state.h"
#include "play/play_fixture.h"
#include "ui/event_loop.h"
#include "ui/records.h"
#include "ui/state.h"

namespace game::testing_support {

// The queued events, one word each: "key d", "pool 3", "hex 4,5", "click 235,393".
inline std::vector<std::string> queued_events() {
  std::vector<std::string> out;
  for (const input_event* e = event_queue; e != nullptr; e = e->next) {
    switch (e->kind) {
      case event_key:
        out.push_back(e->x != 0 ? "key " + std::string(1, static_cast<char>(e->x))
                                : "scan " + std::to_string(e->y));
        break;
      case event_pool_choice: out.push_back("pool " + std::to_string(e->item)); break;
      case event_hex_click: out.push_back("hex " + std::to_string(e->x) + "," + std::to_string(e->y)); break;
      case event_mouse_click:
        out.push_back("click " + std::to_string(e->x) + "," + std::to_string(e->y));
        break;
      default: out.push_back("kind " + std::to_string(e->kind)); break;
    }
  }
  return out;
}

// The routines the dispatcher ran, by name ("name(nation)" for those given a nation > 0).
inline std::vector<std::string> dispatched;

inline void record_routine(ai_routine routine, int nation) {
  std::string name = ai_routine_name(routine);
  if (nation > 0) name += "(" + std::to_string(nation) + ")";
  dispatched.push_back(name);
}

// German counters put on top of a hex, their types kept as long as the test runs.
class test_counters {
 protected:
  unit_node* counter(int col, int row, int kind, int factors, int ground_class = 0) {
    types.push_back(std::make_unique<counter_type>());
    types.back()->factors = static_cast<std::int16_t>(factors);
    types.back()->ground_class = static_cast<std::int16_t>(ground_class);
    unit_node* u = new_unit_node();
    u->kind = static_cast<std::uint8_t>(kind);
    u->nationality = u->nation = 5;
    u->type_rec = types.back().get();
    u->next = hex_map[col][row].units;
    hex_map[col][row].units = u;
    return u;
  }
  std::vector<std::unique_ptr<counter_type>> types;
};

class ops_test : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    clear_event_queue();
    dispatched.clear();
    ai_step_arg = setup_axis_goal = 0;
    work_buffer_kind = 0;
    front_option_work = {};
    move_combat_work = {};
    dow_work = {};
    dow_work_active = 0;
    debug_mode = 0;
  }
  void TearDown() override {
    clear_event_queue();
    ai_routine_runner = run_ai_routine;
    debug_mode = 0;
    play_test::TearDown();
  }
};

}  // namespace game::testing_support

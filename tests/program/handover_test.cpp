// Games begun by two persons at one screen and handed to the computer with the hot keys
// (Shift-Q the Allies, Shift-W the Axis) at several moments: the recorded hotseat game of
// 1939 (fixtures/hotseat_1939.events) is replayed to a moment, a person hands one side over,
// the other side when the game next waits for its person, and the computer then plays both
// to the game's end (one game turn under the sanitizers). Games of the other scenarios,
// played by the computer from their start, are taken back by a person at a moment and
// handed over again at once. Every player turn's end is checked for soundness, the
// computer's goal lists too. Each game runs in
// a child process, since the game-over screen ends the program; a watchdog there ends a game
// that waits for a person or makes no progress, naming where it stood.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ai/operations/step_dispatch.h"
#include "ai/strategy/goals.h"
#include "data/file_hooks.h"
#include "data/hooks.h"
#include "data/state.h"
#include "hotseat_replay.h"
#include "invariants.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "process_guard.h"
#include "platform/backend.h"
#include "ui/game_start.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/state.h"
#include "sanitized.h"

namespace game {
namespace {

using namespace replay;

// Events posted, and loop passes made, without a change of phase, step, turn or side after
// which a game stalls.
constexpr std::uint64_t stall_events = 20000;
constexpr std::uint64_t stall_passes = 200000;
// Idle pauses (one tick each) a person waits before handing the second side over.
constexpr int person_patience = 100;

// A moment of the recorded game at which a person hands a side to the computer.
struct handover {
  const char* name;
  int batch;                      // the batches of the recording played before
  int phase, step, turn, side;    // where the game then stands
  char first;                     // 'Q' the Allies first, 'W' the Axis first
  bool taken_back;                // the first side is taken back at once and handed over again
};

void PrintTo(const handover& h, std::ostream* out) { *out << h.name; }

// Where the game stands, for a failure's message.
void where(const char* what) {
  std::fprintf(stderr, "%s at phase %d step %d turn %d side %d (computer sides %d)\n", what,
               static_cast<int>(phase), static_cast<int>(step), static_cast<int>(turn_number),
               static_cast<int>(phasing_side), static_cast<int>(computer_sides));
}

// A person presses the side's key (read, as typing is, only while no posted input waits).
void press(char key) { platform::headless_push_key(static_cast<unsigned char>(key), key == 'Q' ? 0x10 : 0x11); }
int side_bit(char key) { return key == 'Q' ? 1 : 2; }

// The keys the person presses, in order, each once the one before has taken effect: at
// once, or after the game has waited `patience` idle pauses at one moment.
struct key_press {
  char key;
  int patience;
};
std::vector<key_press> presses;
std::size_t next_press = 0;
int wanted_sides = 0;  // the computer's sides once the last key pressed is read
int waited = 0;
// The moment the person's first key waits for (null: at once); once come, it stays.
bool (*moment_come)() = nullptr;
int waits_for_person = 0;

auto moment() { return std::make_tuple(phase, step, turn_number, phasing_side); }

// The person at the screen, at each loop pass and idle pause. A key the game dropped (it
// came while posted input waited) is pressed again after a while.
void person_acts() {
  if (moment_come != nullptr) {
    if (!moment_come()) return;
    moment_come = nullptr;
    waited = 0;
  }
  if (computer_sides != wanted_sides) {
    if (waited > person_patience) {
      press(presses[next_press - 1].key);
      waited = 0;
    }
    return;
  }
  if (next_press >= presses.size() || waited < presses[next_press].patience) return;
  const key_press& p = presses[next_press++];
  press(p.key);
  wanted_sides ^= side_bit(p.key);
  waited = 0;
}

void watch_idle() {
  static auto last = moment();
  static std::uint64_t idles = 0;
  if (moment() != last) {
    last = moment();
    idles = 0;
    waited = 0;
  }
  ++waited;
  person_acts();
  if (++idles > stall_passes) {
    where("waits, idle");
    std::_Exit(1);
  }
}

// The game's end, once every key was pressed and read (else the moment never came).
void report_game_over() {
  if (game_over_level < 0) return;
  if (moment_come != nullptr || next_press < presses.size() || computer_sides != 3) {
    where("the game ended before the person's keys were read");
    return;
  }
  std::fprintf(stderr, "game over: level %d turn %d\n", game_over_level, turn_number);
}

[[noreturn]] void play_on(int turns);

// Replays the recording to the moment, hands the sides over and plays on for `turns` game
// turns (0: to the game's end); never returns.
[[noreturn]] void play_handed_over(const handover& h, int turns, const std::string& user_dir) {
  recording list;
  std::string error;
  if (!read_recording(std::string(IV_FIXTURE_DIR) + "/hotseat_1939.events", list, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::_Exit(3);
  }
  const char* data = std::getenv("IV_DATA_DIR");
  if (!start_replay_game(list.seed, data != nullptr ? data : "", user_dir)) {
    std::fputs("the game did not start\n", stderr);
    std::_Exit(3);
  }
  int played = 0;
  const std::string divergence = replay_recording(list, [&] { return ++played >= h.batch; });
  if (!divergence.empty() || played != h.batch) {
    std::fprintf(stderr, "the persons' game stopped early: %s\n", divergence.c_str());
    std::_Exit(3);
  }
  if (moment() != std::make_tuple(h.phase, h.step, h.turn, h.side)) {
    where("the recording's moment moved: now");
    std::_Exit(3);
  }

  // From here the program's own boxes, and the end of the game ends the process.
  play_ui = program_ui;
  file_hooks = program_files;
  testing_support::process_guard = false;
  const char other = h.first == 'Q' ? 'W' : 'Q';
  if (h.taken_back) {
    // Taken back at once, and handed over again when the game waits for its person.
    presses = {{h.first, 0}, {h.first, 0}, {h.first, person_patience}, {other, person_patience}};
  } else {
    presses = {{h.first, 0}, {other, person_patience}};
  }
  play_on(turns);
}

// Plays the game on while the person presses the keys; after the keys, the computer plays
// both sides for `turns` game turns (0: to the game's end). Never returns.
[[noreturn]] void play_on(int turns) {
  platform::process_add_shutdown(report_game_over);
  platform::headless_set_idle_hook(watch_idle);
  data_hooks.bad_click = [](const char* text) {
    if (std::string(text) == "Waiting for user input!!!") ++waits_for_person;
    if (std::getenv("WARGAME_TRACE_GAME") != nullptr) std::fprintf(stderr, "refused: %s\n", text);
  };

  if (std::getenv("WARGAME_TRACE_GAME") != nullptr) {
    ai_routine_runner = [](ai_routine r, int nation) {
      std::fprintf(stderr, "computer: %s\n", ai_routine_name(r));
      run_ai_routine(r, nation);
    };
  }
  wanted_sides = computer_sides;
  person_acts();
  auto last = moment();
  std::uint64_t at_change = events_posted;
  std::uint64_t passes = 0, passes_at_change = 0;
  bool lamp = true;
  int last_turn = 1000;
  int side_at_check = phasing_side;
  while (quit_flag == 0) {
    if (!event_loop_pass(lamp)) break;
    person_acts();
    if (moment() != last) {
      last = moment();
      at_change = events_posted;
      passes_at_change = passes;
      waited = 0;
      if (std::getenv("WARGAME_TRACE_GAME") != nullptr) where("now");
      // The end of a player turn: the state the next one starts from.
      if (phasing_side != side_at_check && phase > 1) {
        side_at_check = phasing_side;
        if (std::string broken = check_game_invariants(); !broken.empty()) {
          where(("broken: " + broken).c_str());
          std::_Exit(1);
        }
        // The priority list every planner of a computer side reads.
        for (int side : {1, 2}) {
          if ((computer_sides & side) != 0 && !goal_ranks_valid(side)) {
            where(side == 1 ? "broken: the Allied goal list" : "broken: the Axis goal list");
            std::_Exit(1);
          }
        }
      }
    }
    if (turns > 0 && last_turn == 1000 && moment_come == nullptr) last_turn = turn_number + turns;
    if (turn_number >= last_turn) {
      if (computer_sides != 3 || next_press < presses.size()) {
        where("a side is still a person's");
        std::_Exit(1);
      }
      if (std::string broken = check_save_round_trip(); !broken.empty()) {
        where(("broken: " + broken).c_str());
        std::_Exit(1);
      }
      where("turn limit");
      std::_Exit(0);
    }
    if (++passes - passes_at_change > stall_passes) {
      where("no progress (loop passes)");
      std::_Exit(1);
    }
    if (waits_for_person > 0) {
      where("waits for a person");
      std::_Exit(1);
    }
    if (events_posted - at_change > stall_events) {
      where("no progress");
      std::_Exit(1);
    }
  }
  where(moment_come != nullptr ? "the moment never came; the loop ended" : "the loop ended");
  std::_Exit(2);
}

// A game of the parameter's in a child process, with a user folder of its own.
template <class moment>
class game_in_child : public testing::TestWithParam<moment> {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "fast");
    std::string pattern = (std::filesystem::temp_directory_path() / "wargame-handover-XXXXXX").string();
    user_dir = mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(user_dir, ignored);
  }
  // Game turns the computer plays after the keys: to the game's end, one under the sanitizers.
  static int turns() {
#ifdef WARGAME_SANITIZED
    if (std::getenv("WARGAME_LONG_TESTS") == nullptr) return 1;
#endif
    return 0;
  }
  std::string user_dir;
};

class handed_over : public game_in_child<handover> {};

TEST_P(handed_over, TheComputerPlaysOnFromThePersonsGame) {
  EXPECT_EXIT(play_handed_over(GetParam(), turns(), user_dir), testing::ExitedWithCode(0), "turn limit|game over");
}

// The moments of the recorded game: during the set-up (early, and late), in the middle of
// the front options, of fleet movement (a fleet in hand), of an interception, of the attacks
// and of attrition, during construction and redeployment, between two player turns, at the
// start of a game turn and on the year start's purchase screen, with either side handed
// first, and once taken back and handed over again.
const handover moments[] = {
    {"SetUpAlliesFirst", 200, 1, 0, 2, 0, 'Q', false},
    {"SetUpAxisFirst", 1200, 1, 0, 2, 0, 'W', false},
    {"MovementPhasingSide", 1456, 6, 1, 3, 2, 'W', false},
    {"MovementOtherSide", 1456, 6, 1, 3, 2, 'Q', false},
    {"FrontOptions", 1450, 4, 3, 3, 2, 'W', false},
    {"Interception", 1461, 6, 2, 3, 2, 'Q', false},
    {"Attacks", 1410, 7, 10, 2, 2, 'W', false},
    {"Attrition", 1474, 7, 20, 3, 2, 'Q', false},
    {"Construction", 1500, 8, 1, 3, 1, 'Q', false},
    {"Redeployment", 1482, 9, 1, 3, 2, 'W', false},
    {"BetweenPlayerTurns", 1426, 4, 1, 2, 1, 'Q', false},
    {"GameTurnStart", 1443, 4, 1, 3, 2, 'W', false},
    {"YearStart", 1516, 10, 1, 4, 1, 'W', false},
    {"TakenBackAndHandedAgain", 1456, 6, 1, 3, 2, 'W', true},
};

INSTANTIATE_TEST_SUITE_P(moments, handed_over, testing::ValuesIn(moments),
                         [](const testing::TestParamInfo<handover>& info) { return std::string(info.param.name); });

// A moment of a game the computer plays from its start at which a person takes both sides
// and hands them back at once (each key read when no posted input waits).
struct taken_back {
  const char* name;
  int scenario;  // 1 1939, 2 1942, 3 1944, 4 the campaign
  int phase, step, turn;
};

taken_back wanted_moment;

void PrintTo(const taken_back& t, std::ostream* out) { *out << t.name; }

// Starts the scenario as the program's start-up does, both sides the computer's, and plays
// it on; never returns.
[[noreturn]] void play_taken_back(const taken_back& t, int turns, const std::string& user_dir) {
  platform::platform_config config;
  const char* data = std::getenv("IV_DATA_DIR");
  config.data_dir = data != nullptr ? data : "";
  config.user_dir = user_dir;
  config.headless = true;
  config.mute = true;
  if (!platform::platform_init_with(config, platform::headless_backend())) std::_Exit(3);
  install_program_hooks();
  if (!prepare_game(start_new_game, nullptr, t.scenario, 3, 8, 8, 0, 0)) {
    std::fputs("the game did not start\n", stderr);
    std::_Exit(3);
  }
  if (mouse_ready == 0) mouse_ready = 1;
  wanted_moment = t;
  moment_come = [] {
    return phase == wanted_moment.phase && step == wanted_moment.step && turn_number == wanted_moment.turn;
  };
  presses = {{'Q', 0}, {'Q', 0}, {'W', 0}, {'W', 0}};
  play_on(turns);
}

class taken_back_game : public game_in_child<taken_back> {};

TEST_P(taken_back_game, TheComputerPlaysOnFromTheMomentItGetsTheSidesBack) {
  EXPECT_EXIT(play_taken_back(GetParam(), turns(), user_dir), testing::ExitedWithCode(0), "turn limit|game over");
}

// Moments of the other scenarios, whose strategies and goal lists differ from 1939's.
const taken_back computer_moments[] = {
    {"s1942Movement", 2, 6, 4, 13},
    {"s1944Attacks", 3, 7, 10, 21},
    {"CampaignConstruction", 4, 8, 1, 3},
    {"CampaignYearStart", 4, 10, 1, 4},
};

INSTANTIATE_TEST_SUITE_P(moments, taken_back_game, testing::ValuesIn(computer_moments),
                         [](const testing::TestParamInfo<taken_back>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game

// Games begun by two persons at one screen and handed to the computer with the hot keys
// (Shift-Q the Allies, Shift-W the Axis) at several moments: the recorded hotseat game of
// 1939 (fixtures/hotseat_1939.events) is replayed to a moment, a person hands one side over,
// the other side when the game next waits for its person, and the computer then plays both
// to a later game turn. Every player turn's end is checked for soundness. Each game runs in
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
#include "ui/event_loop.h"
#include "ui/state.h"

#if defined(__SANITIZE_ADDRESS__)
#define WARGAME_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WARGAME_SANITIZED 1
#endif
#endif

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
  int turns;                      // game turns the computer plays on
};

void PrintTo(const handover& h, std::ostream* out) { *out << h.name; }

// Where the game stands, for a failure's message.
void where(const char* what) {
  std::fprintf(stderr, "%s at phase %d step %d turn %d side %d (computer sides %d)\n", what,
               static_cast<int>(phase), static_cast<int>(step), static_cast<int>(turn_number),
               static_cast<int>(phasing_side), static_cast<int>(computer_sides));
}

void report_game_over() {
  if (game_over_level >= 0) std::fprintf(stderr, "game over: level %d turn %d\n", game_over_level, turn_number);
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
int waits_for_person = 0;

auto moment() { return std::make_tuple(phase, step, turn_number, phasing_side); }

// The person at the screen, at each loop pass and idle pause. A key the game dropped (it
// came while posted input waited) is pressed again after a while.
void person_acts() {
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

// Replays the recording to the moment, hands the sides over and plays on; never returns.
[[noreturn]] void play_handed_over(const handover& h, const std::string& user_dir) {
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
  const char other = h.first == 'Q' ? 'W' : 'Q';
  if (h.taken_back) {
    // Taken back at once, and handed over again when the game waits for its person.
    presses = {{h.first, 0}, {h.first, 0}, {h.first, person_patience}, {other, person_patience}};
  } else {
    presses = {{h.first, 0}, {other, person_patience}};
  }
  wanted_sides = computer_sides;
  person_acts();
  auto last = moment();
  std::uint64_t at_change = events_posted;
  std::uint64_t passes = 0, passes_at_change = 0;
  bool lamp = true;
  const int last_turn = h.turn + h.turns;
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
      }
    }
    if (turn_number >= last_turn) {
      if (computer_sides != 3) {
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
  where("the loop ended");
  std::_Exit(2);
}

class handed_over : public testing::TestWithParam<handover> {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "wargame-handover-XXXXXX").string();
    user_dir = mkdtemp(pattern.data());
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(user_dir, ignored);
  }
  std::string user_dir;
};

TEST_P(handed_over, TheComputerPlaysOnFromThePersonsGame) {
  GTEST_FLAG_SET(death_test_style, "fast");
  handover h = GetParam();
#ifdef WARGAME_SANITIZED
  if (std::getenv("WARGAME_LONG_TESTS") == nullptr) h.turns = 1;
#endif
  EXPECT_EXIT(play_handed_over(h, user_dir), testing::ExitedWithCode(0), "turn limit|game over");
}

// The moments of the recorded game: during the set-up (early, and late), in the middle of
// the front options, of fleet movement (a fleet in hand), of an interception, of the attacks
// and of attrition, during construction and redeployment, between two player turns, at the
// start of a game turn and on the year start's purchase screen, with either side handed
// first, and once taken back and handed over again.
const handover moments[] = {
    {"SetUpAlliesFirst", 200, 1, 0, 2, 0, 'Q', false, 2},
    {"SetUpAxisFirst", 1200, 1, 0, 2, 0, 'W', false, 2},
    {"MovementPhasingSide", 1456, 6, 1, 3, 2, 'W', false, 2},
    {"MovementOtherSide", 1456, 6, 1, 3, 2, 'Q', false, 2},
    {"FrontOptions", 1450, 4, 3, 3, 2, 'W', false, 2},
    {"Interception", 1461, 6, 2, 3, 2, 'Q', false, 2},
    {"Attacks", 1410, 7, 10, 2, 2, 'W', false, 2},
    {"Attrition", 1474, 7, 20, 3, 2, 'Q', false, 2},
    {"Construction", 1500, 8, 1, 3, 1, 'Q', false, 2},
    {"Redeployment", 1482, 9, 1, 3, 2, 'W', false, 2},
    {"BetweenPlayerTurns", 1426, 4, 1, 2, 1, 'Q', false, 2},
    {"GameTurnStart", 1443, 4, 1, 3, 2, 'W', false, 2},
    {"YearStart", 1516, 10, 1, 4, 1, 'W', false, 2},
    {"TakenBackAndHandedAgain", 1456, 6, 1, 3, 2, 'W', true, 2},
};

INSTANTIATE_TEST_SUITE_P(moments, handed_over, testing::ValuesIn(moments),
                         [](const testing::TestParamInfo<handover>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game

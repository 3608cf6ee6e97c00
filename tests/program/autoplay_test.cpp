// The unattended runner's options and the soundness checks it asks for: each check is shown
// to catch its fault on a new game of the default data set.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "autoplay.h"
#include "data/brp_books.h"
#include "data/geometry.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "invariants.h"
#include "play/phases.h"
#include "play/supply.h"
#include "program_fixture.h"
#include "ui/game_start.h"

namespace game {
namespace {

TEST(AutoplayOptions, TakesItsOwnOptionsAndLeavesTheRest) {
  struct row {
    std::vector<std::string> args;
    bool ok, active;
    int scenario, allied, axis, turns;
    bool check;
    int left;  // arguments left for the platform, the program name included
  };
  const row rows[] = {
      {{"wargame", "--autoplay=1942", "--level=3", "--turns=4"}, true, true, 2, 3, 3, 4, false, 1},
      {{"wargame", "--autoplay=campaign", "--allied-level=2", "--axis-level=7", "--check"}, true, true, 4, 2, 7, 0, true, 1},
      {{"wargame", "--autoplay=3", "--seed=9", "--record=game.log"}, true, true, 3, 8, 8, 0, false, 3},
      {{"wargame", "--data=x"}, true, false, 1, 8, 8, 0, false, 2},
      {{"wargame", "--autoplay=1941"}, false, true, 1, 8, 8, 0, false, 1},
      {{"wargame", "--autoplay=1939", "--level=9"}, false, true, 1, 8, 8, 0, false, 1},
      {{"wargame", "--autoplay=1939", "--turns=0"}, false, true, 1, 8, 8, 0, false, 1},
  };
  for (const row& e : rows) {
    std::vector<std::string> text = e.args;
    std::vector<char*> argv;
    for (std::string& s : text) argv.push_back(s.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(text.size());
    autoplay_options o;
    const std::string what = e.args[1];
    EXPECT_EQ(take_autoplay_options(argc, argv.data(), o), e.ok) << what;
    EXPECT_EQ(o.active, e.active) << what;
    EXPECT_EQ(argc, e.left) << what;
    if (!e.ok) continue;
    EXPECT_EQ(o.scenario, e.scenario) << what;
    EXPECT_EQ(o.allied_level, e.allied) << what;
    EXPECT_EQ(o.axis_level, e.axis) << what;
    EXPECT_EQ(o.turns, e.turns) << what;
    EXPECT_EQ(o.check, e.check) << what;
  }
}

// The results line of an unattended game run by the real program, with its exit status.
struct autoplay_run {
  int status = -1;
  std::string line;
};

autoplay_run run_autoplay_game(const std::string& options, const std::string& environment = "") {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("wargame-autoplay-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "user");
  const std::string command = environment + "\"" + WARGAME_EXE + "\" " + options + " --user=\"" +
                              (folder / "user").string() + "\" >\"" + (folder / "out.txt").string() +
                              "\" 2>&1";
  autoplay_run run;
  const int status = std::system(command.c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(folder / "out.txt");
  for (std::string text; std::getline(in, text);) {
    if (text.rfind("autoplay ", 0) == 0) run.line = text;
  }
  std::filesystem::remove_all(folder);
  return run;
}

// The line without its timing and memory figures, which vary from run to run.
std::string game_part(const std::string& line) { return line.substr(0, line.find(" wall_ms=")); }

TEST(AutoplayGames, TheSameSeedPlaysTheSameGame) {
  const std::string options = "--autoplay=1939 --level=4 --seed=3 --turns=2 --check";
  const autoplay_run first = run_autoplay_game(options);
  const autoplay_run second = run_autoplay_game(options);
  ASSERT_EQ(first.status, 0) << first.line;
  EXPECT_NE(first.line.find(" end=turn-limit "), std::string::npos) << first.line;
  EXPECT_NE(first.line.find(" last_turn=3 "), std::string::npos) << first.line;
  EXPECT_EQ(game_part(first.line), game_part(second.line));
}

// The same game watched in a window (SDL's dummy video driver, no audio device) at a hundred
// times the pace of its own waits: the desktop backend shows it and it ends as headless.
// No seed is given: the watched game takes the headless one, not the day clock.
TEST(AutoplayGames, AWatchedGameIsTheHeadlessGame) {
  const std::string options = "--autoplay=1939 --level=4 --turns=2 --check";
  const autoplay_run watched = run_autoplay_game(options + " --watch --watch-speed=100",
                                                 "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ");
  const autoplay_run headless = run_autoplay_game(options);
  ASSERT_EQ(watched.status, 0) << watched.line;
  EXPECT_NE(watched.line.find(" end=turn-limit "), std::string::npos) << watched.line;
  EXPECT_EQ(game_part(watched.line), game_part(headless.line));
}

// The campaign played whole by the computer at level 8 with seed 1 ends with the saved game
// whose checksum is stored here: a change that alters the computer's or the rules' play
// changes it. Renewing it is a deliberate act: run
//   build/default/bin/wargame --autoplay=campaign --level=8 --seed=1
// and take its save_crc. Played in the default build only (the sanitizer build plays the
// shorter games above).
TEST(AutoplayGames, TheStoredCampaignReplaysToItsChecksum) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a whole campaign is played in the default build";
#else
  const autoplay_run run = run_autoplay_game("--autoplay=campaign --level=8 --seed=1");
  ASSERT_EQ(run.status, 0) << run.line;
  EXPECT_NE(run.line.find(" end=victory "), std::string::npos) << run.line;
  EXPECT_NE(run.line.find(" save_crc=2a645bcd "), std::string::npos) << run.line;
#endif
}

// Games the soak found waiting for ever, played past the turn where they stopped: the
// overstack removal of a side whose fleets keep a selection mark (1944, seed 3), Vichy
// France's set-up with nothing left to place (the campaign, seed 64), front options over
// the spending limit (1939, seed 69), a defender's loss with no counter outlined (the
// campaign, seed 68), an attrition advance its modes would not make (1939, seed 13) and a
// fleet intercepting from its own port on the target's path (1942, seed 1); the campaign of
// seed 64 is played to its end, where an invasion fleet's refused path once kept it in hand;
// in 1944 (seed 247) a minor country's sub-turn inside a combat phase is not taken for a
// player turn's end by the soundness checks.
struct soak_case {
  const char* name;
  const char* options;
};

class SoakSeeds : public testing::TestWithParam<soak_case> {};

// One game per case, so that the cases run side by side.
TEST_P(SoakSeeds, TheSoaksStallsStayMended) {
  const soak_case& e = GetParam();
  const autoplay_run run = run_autoplay_game(std::string(e.options) + " --check");
  EXPECT_EQ(run.status, 0) << e.options << "\n" << run.line;
  EXPECT_EQ(run.line.find(" end=stall"), std::string::npos) << run.line;
}

INSTANTIATE_TEST_SUITE_P(
    AutoplayGames, SoakSeeds,
    testing::Values(soak_case{"s1944_3", "--autoplay=1944 --allied-level=1 --axis-level=3 --seed=3 --turns=4"},
                    soak_case{"campaign_64", "--autoplay=campaign --allied-level=8 --axis-level=8 --seed=64"},
                    soak_case{"s1939_69", "--autoplay=1939 --allied-level=2 --axis-level=5 --seed=69 --turns=12"},
                    soak_case{"campaign_68", "--autoplay=campaign --allied-level=1 --axis-level=4 --seed=68 --turns=17"},
                    soak_case{"s1939_13", "--autoplay=1939 --allied-level=4 --axis-level=5 --seed=13 --turns=4"},
                    soak_case{"s1942_1", "--autoplay=1942 --allied-level=8 --axis-level=8 --seed=1 --turns=16"},
                    soak_case{"s1944_247", "--autoplay=1944 --allied-level=6 --axis-level=7 --seed=247"}),
    [](const testing::TestParamInfo<soak_case>& info) { return std::string(info.param.name); });

class GameInvariants : public testing_support::program_test<> {};

TEST_F(GameInvariants, EachCheckCatchesItsFault) {
  ASSERT_TRUE(prepare_game(start_new_game, "", 1, 0, 0, 0, 0, 0));
  open_brp_books();
  ASSERT_EQ(check_game_invariants(), "");
  EXPECT_EQ(check_save_round_trip(), "");
  EXPECT_EQ(saved_game_checksum(), saved_game_checksum());

  // A counter of Germany's force pool also put on top of a hex's stack.
  unit_node* pooled = nullptr;
  for (unit_node* u : nation_table[5].slots) {
    if (u != nullptr) {
      pooled = u;
      break;
    }
  }
  ASSERT_NE(pooled, nullptr);
  hex_record& paris = hex_map[19][12];
  unit_node* const old_top = paris.units;
  unit_node* const old_next = pooled->next;
  unit_node stand_in{};
  stand_in.next = old_top;
  paris.units = &stand_in;
  EXPECT_EQ(check_game_invariants(), "") << "a counter of its own";
  stand_in.next = pooled;
  EXPECT_NE(check_game_invariants().find("counter lists: a counter is in"), std::string::npos);
  pooled->next = old_next;
  paris.units = old_top;

  // A counter standing off the playable map (outside the US Box).
  hex_record* off_map = nullptr;
  for (int c = 0; c < map_cols && off_map == nullptr; ++c) {
    for (int r = 0; r < map_rows && off_map == nullptr; ++r) {
      if (is_valid_hex(c, r) == 0 && hex_owner(hex_map[c][r]) != 3 && hex_map[c][r].units == nullptr) {
        off_map = &hex_map[c][r];
      }
    }
  }
  ASSERT_NE(off_map, nullptr);
  hex_record& corner = *off_map;
  corner.units = &stand_in;
  stand_in.next = nullptr;
  EXPECT_NE(check_game_invariants().find("outside the playable map"), std::string::npos);
  corner.units = nullptr;

  // A list that loops meets its own counter again.
  stand_in.next = &stand_in;
  paris.units = &stand_in;
  EXPECT_NE(check_game_invariants().find("counter lists"), std::string::npos);
  paris.units = old_top;
  ASSERT_EQ(check_game_invariants(), "");

  // BRPs changed outside the books.
  nation_table[5].brp_total = static_cast<std::int16_t>(nation_table[5].brp_total + 10);
  EXPECT_NE(check_game_invariants().find("BRP books"), std::string::npos);
}

// Counters added on top of Berlin's stack or neutral Stockholm's (German units unless said;
// Germany plays on the Axis side), judged with the side whose player turn ended last: the
// end of a player turn clears that side's overstacked hexes and air stacks, the final supply
// check leaves no unit unsupplied but an airbase alone in a hex out of supply, and no
// outline; no counter stands with an enemy.
TEST_F(GameInvariants, StackingAndSupplyAreAsATurnsEndLeavesThem) {
  ASSERT_TRUE(prepare_game(start_new_game, "", 1, 0, 0, 0, 0, 0));
  open_brp_books();
  ASSERT_EQ(nation_table[5].setup_order, 2);
  // The Soviet Union and Germany at war.
  const auto old_relations = std::make_pair(nation_table[4].relations[5], nation_table[5].relations[4]);
  nation_table[4].relations[5] = nation_table[5].relations[4] = relation_at_war;
  const std::int32_t old_last = last_player_side;
  for (int side : {1, 2}) {
    last_player_side = side;
    ASSERT_EQ(check_game_invariants(), "") << "side " << side;
  }

  counter_type twenty{};
  twenty.factors = 20;
  auto counter = [&](int kind, int nationality, int supply) {
    unit_node u{};
    u.kind = static_cast<std::uint8_t>(kind);
    u.nation = 5;
    u.nationality = static_cast<std::uint8_t>(nationality);
    u.supply = static_cast<std::uint8_t>(supply);
    if (kind == kind_air) u.type_rec = &twenty;
    return u;
  };
  const unit_node army = counter(kind_ground, 5, 0);
  unit_node soviet_air = counter(kind_air, 4, 0);
  soviet_air.nation = 4;
  soviet_air.type_rec = nullptr;
  unit_node outlined_fleet = counter(kind_naval, 5, 0);
  outlined_fleet.selected = 1;
  struct row {
    const char* what;
    int side;
    std::vector<unit_node> added;
    bool in_stockholm;  // else on Berlin's stack
    const char* broken;  // "" when every check holds
  };
  const row rows[] = {
      {"six German armies after the Axis turn", 2, {army, army, army, army, army, army}, false, "ground stacking"},
      {"six German armies after the Allied turn", 1, {army, army, army, army, army, army}, false, ""},
      {"twenty air factors after the Axis turn", 2, {counter(kind_air, 5, 0)}, false, "air stacking"},
      {"twenty air factors after the Allied turn", 1, {counter(kind_air, 5, 0)}, false, ""},
      {"an unsupplied army", 1, {counter(kind_ground, 5, 1)}, false, "supply marks"},
      {"an unsupplied air unit", 1, {counter(kind_air, 5, 1)}, false, "supply marks"},
      {"an unsupplied airbase in a hex in supply", 1, {counter(kind_airbase, 5, 1)}, false, "supply marks"},
      {"an unsupplied airbase in a hex out of supply", 1, {counter(kind_airbase, 5, 1)}, true, ""},
      {"a German army supplied through the African ports", 1, {counter(kind_ground, 5, 2)}, false, ""},
      {"an Italian army supplied through the African ports", 1, {counter(kind_ground, 6, 2)}, false, "supply marks"},
      {"a German fleet supplied through the African ports", 1, {counter(kind_naval, 5, 2)}, false, "supply marks"},
      {"the second Africa class", 1, {counter(kind_ground, 5, 3)}, false, "supply marks"},
      {"an army in the combat's own state", 1, {counter(kind_ground, 5, 8)}, false, ""},
      {"an unknown supply state", 1, {counter(kind_ground, 5, 4)}, false, "supply marks"},
      {"a fleet still outlined for a supply run", 1, {outlined_fleet}, false, "unit outlines"},
      {"a Soviet air unit in German-held Berlin", 1, {soviet_air}, false, "enemy stacks"},
      {"a Soviet air unit among German counters in Stockholm", 1, {army, soviet_air}, true, "enemy stacks"},
  };
  // Neutral Stockholm: no supply path for Germany, no war with Germany or the Soviet Union.
  hex_record& stockholm = hex_map[20][2];
  ASSERT_EQ(hex_in_supply_special(20, 2, 5, 5), 0);
  ASSERT_FALSE(mutually_at_war(hex_controller(stockholm), 5));
  ASSERT_FALSE(mutually_at_war(hex_controller(stockholm), 4));
  for (const row& e : rows) {
    hex_record& hex = e.in_stockholm ? stockholm : hex_map[20][11];
    unit_node* const old_top = hex.units;
    std::vector<unit_node> added = e.added;
    for (std::size_t i = 0; i < added.size(); ++i) added[i].next = i + 1 < added.size() ? &added[i + 1] : old_top;
    hex.units = added.data();
    last_player_side = e.side;
    const std::string broken = check_game_invariants();
    hex.units = old_top;
    if (*e.broken == '\0') {
      EXPECT_EQ(broken, "") << e.what;
    } else {
      EXPECT_EQ(broken.rfind(std::string(e.broken) + ": ", 0), 0u) << e.what << ": " << broken;
    }
  }
  last_player_side = old_last;
  std::tie(nation_table[4].relations[5], nation_table[5].relations[4]) = old_relations;
}

// A game played after another one in the same process is the game played alone: nothing the
// first game left (the computer's goal lists, plans and marks, the state of play) changes the
// second. Each sequence runs in a child process of its own and hands back the saved game's
// checksum at each game's turn limit.
class GamesInOneProcess : public testing_support::program_test<> {
 protected:
  // The checksums at the turn limits of `games`, played one after another in one child
  // process; empty when a game did not reach its limit.
  static std::vector<std::uint32_t> play_in_child(const std::vector<autoplay_options>& games) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ends[0]);
      for (std::size_t i = 0; i < games.size(); ++i) {
        if (i > 0) testing_support::clear_game_in_process();
        const autoplay_result result = play_autoplay_game(games[i]);
        if (result.end != autoplay_end::turn_limit) {
          std::fprintf(stderr, "game %zu stopped at %s\n", i + 1, result.where.c_str());
          std::_Exit(1);
        }
        const std::uint32_t crc = saved_game_checksum();
        if (::write(ends[1], &crc, sizeof crc) != sizeof crc) std::_Exit(1);
      }
      std::_Exit(0);
    }
    ::close(ends[1]);
    std::vector<std::uint32_t> checksums;
    std::uint32_t crc = 0;
    while (::read(ends[0], &crc, sizeof crc) == sizeof crc) checksums.push_back(crc);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    return checksums;
  }

  static autoplay_options game(int scenario, int level, int turns) {
    autoplay_options o;
    o.active = true;
    o.scenario = scenario;
    o.allied_level = o.axis_level = level;
    o.turns = turns;
    return o;
  }
};

TEST_F(GamesInOneProcess, ASecondGamePlaysAsTheSameGameAlone) {
  struct row {
    autoplay_options first, second;
    const char* what;
  };
  const row rows[] = {
      {game(2, 8, 2), game(1, 8, 2), "1942, then a new 1939"},
      {game(1, 5, 2), game(1, 5, 2), "1939, then the same 1939 again"},
  };
  for (const row& e : rows) {
    const std::vector<std::uint32_t> alone = play_in_child({e.second});
    const std::vector<std::uint32_t> after = play_in_child({e.first, e.second});
    ASSERT_EQ(alone.size(), 1u) << e.what;
    ASSERT_EQ(after.size(), 2u) << e.what;
    EXPECT_EQ(after[1], alone[0]) << e.what;
  }
}

}  // namespace
}  // namespace game

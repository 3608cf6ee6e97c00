// A recorded hotseat game of 1939 on the default data set, replayed: the list of posted input
// in fixtures/hotseat_1939.events (pool choices, hex clicks, screen clicks, keys) and its
// seed play the game from its set-up through four game turns and the year start, and the
// saved game written at the end of the last player turn must have the checksum stored in
// fixtures/hotseat_1939.sum. A change that alters play fails this test.
//
// Renewing the list and the checksum is a deliberate act:
//   WARGAME_RENEW_REPLAY=1 build/default/bin/program_tests --gtest_filter='hotseat_replay.*'
// plays the game again by the scripted player of this file (every action through posted
// input), writes both files into the source tree and replays them at once; commit them with
// the change that altered play.
//
// The list, one line a batch: the events of a line are posted together, then the event loop
// runs computer-driven until they are used up (a box that finds nothing posted for it takes
// its default, as for the computer player). Events: `p SLOT`, `h COL ROW`, `m BUTTON COUNT X
// Y`, `k KEY SCAN`. The lines after a batch give, in order, the input its boxes and nested
// loops wait for, posted as each opens (as a player answers what the screen shows): `? y
// QUESTION` or `? n QUESTION` for a yes/no box, `? t TEXT` typed into a text entry, `? e
// EVENTS` posted while a nested loop of the rules waits (nothing: it ends unanswered).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/file_hooks.h"
#include "data/geometry.h"
#include "data/hex_map.h"
#include "data/hooks.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "play/front_options.h"
#include "play/new_game_setup.h"
#include "play/phases.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/ui_calls.h"
#include "program_hooks.h"
#include "ui/event_loop.h"
#include "ui/game_screen.h"
#include "ui/game_start.h"
#include "ui/map_view.h"
#include "ui/records.h"
#include "ui/state.h"
#include "ui/windows.h"
#include "hotseat_replay.h"

namespace game {
namespace {

const std::string events_file = std::string(IV_FIXTURE_DIR) + "/hotseat_1939.events";
const std::string sum_file = std::string(IV_FIXTURE_DIR) + "/hotseat_1939.sum";
constexpr int final_turn = 5;  // the game turn whose last player turn saves

using namespace replay;

class hotseat_replay : public testing::Test {
 protected:
  void start(std::uint32_t seed) {
    const char* data = std::getenv("IV_DATA_DIR");
    std::string pattern = (std::filesystem::temp_directory_path() / "wargame-replay-XXXXXX").string();
    user_dir = mkdtemp(pattern.data());
    started = true;
    ASSERT_TRUE(start_replay_game(seed, data != nullptr ? data : "", user_dir));
  }
  void stop() {
    if (!started) return;
    started = false;
    stop_replay_game();
    std::error_code ignored;
    std::filesystem::remove_all(user_dir, ignored);
  }
  void TearDown() override { stop(); }

  std::vector<std::uint8_t> saved_game() const { return user_file(user_dir, "ivsave00.ivg"); }

  std::string user_dir;
  bool started = false;
};

// --- The scripted player that renews the list ---

// Plays the game by posted input and writes down each batch with the answers of its boxes.
class scripted_player : public testing_support::new_game_setup {
 public:
  std::vector<std::string> lines;
  bool finished = false;  // the last player turn's end was saved

  // Runs what is queued as one batch of the list.
  void run() {
    lines.push_back(queued_events());
    run_posted();
  }
  void click(int col, int row) {
    post_hex_click(col, row);
    run();
  }
  void done() {
    post_key('d', 0x20);
    run();
  }

  box_answer answer(char kind, const std::string& question) {
    box_answer a;
    if (event_queue != nullptr) {
      ADD_FAILURE() << "a box opened before its batch was used up: " << question;
    }
    if (kind == 'e') {
      a.kind = 'e';
      a.text = nested_input();
      lines.push_back("? e" + (a.text.empty() ? std::string() : " " + a.text));
      return a;
    }
    if (kind == 't') {
      a.kind = 't';
      a.text = "hotseat 1939, turn " + std::to_string(turn_number);
      lines.push_back("? t " + a.text);
      return a;
    }
    a.kind = yes_to(question) ? 'y' : 'n';
    lines.push_back(std::string("? ") + a.kind + " " + question);
    return a;
  }

  // The clicks a nested loop waits for: an overstacked unit to remove.
  std::string nested_input() {
    if (phase == 101) {
      for (auto [c, r] : hexes_where([](int c, int r) { return top(c, r) != nullptr && top(c, r)->selected != 0; })) {
        return "h " + std::to_string(c) + " " + std::to_string(r);
      }
    }
    return {};
  }

  bool yes_to(const std::string& q) {
    if (q == "Do you wish to save the game?") {
      const bool last = turn_number == final_turn && phasing_side != initiative_side && !in_minor_subturn();
      const bool first = turn_number == 2 && phasing_side == initiative_side && !in_minor_subturn();
      if (last) finished = true;
      return last || first;
    }
    static const char* const yes[] = {"Have you finished", "Intercept this group?", "Implement this Interception?",
                                      "Has the", "Do you wish to exit", "Have you designated all",
                                      "There are overstacked units", "There are air factors",
                                      "Units are unsupplied", "Do you want to overwrite",
                                      "You have not finished retreating"};
    if (q.find(" declares war on ") != std::string::npos) return true;
    for (const char* y : yes) {
      if (q.starts_with(y)) return true;
    }
    return false;
  }

  bool place_one(int nation, int slot, const std::vector<std::pair<int, int>>& hexes,
                 const testing_support::hex_test& where) {
    const int before = pool_count(nation, slot);
    for (auto [c, r] : hexes) {
      if ((where && !where(c, r)) || !worth_trying(nation, slot, c, r)) continue;
      post_pool_choice(slot);
      post_hex_click(c, r);
      run();
      if (pool_count(nation, slot) < before) return true;
    }
    return false;
  }

  // The set-up of every nation by the shared script and filler, by clicks.
  void set_up() {
    for (int guard = 0; (phase == phase_setup || (phase == 4 && step == 2)) && guard < 80; ++guard) {
      const int nation = build_work.nation;
      const std::vector<std::pair<int, int>> hexes = candidates(nation);
      if (phase == phase_setup) {
        for (const testing_support::placement& p : testing_support::script()) {
          if ((p.scenarios & testing_support::s1939) == 0 || p.nation != nation) continue;
          for (int i = 0; i < p.count; ++i) {
            ASSERT_TRUE(place_one(nation, p.slot, hexes, p.where)) << "nation " << nation << " slot " << p.slot;
          }
        }
      }
      for (int slot = next_slot(); slot >= 0; slot = next_slot()) {
        ASSERT_TRUE(place_one(nation, slot, hexes, nullptr)) << "nation " << nation << " slot " << slot;
      }
      done();
    }
  }

  static bool trace() { return std::getenv("WARGAME_REPLAY_TRACE") != nullptr; }
  static unit_node* top(int col, int row) { return hex_map[col][row].units; }
  static bool at_war(int a, int b) {
    return (nation_table[static_cast<std::size_t>(a)].relations[static_cast<std::size_t>(b)] & relation_at_war) != 0;
  }
  // The neighbour across a land hexside.
  static bool land_neighbour(int col, int row, int d, int& c, int& r) {
    c = col;
    r = row;
    step_hex(c, r, d);
    return has_side(land_sides(hex_map[col][row]), d) && is_map_position(c, r);
  }
  static int ground_factors(int col, int row) {
    int sum = 0;
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
      if (u->kind == kind_ground && u->type_rec != nullptr) sum += u->type_rec->factors;
    }
    return sum;
  }
  // The hex holds the enemy's ground units and nothing else of the enemy.
  static bool only_ground(int col, int row) {
    const int owner = hex_controller(hex_map[col][row]);
    bool ground = false;
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
      if (u->nation != owner) continue;
      if (u->kind != kind_ground) return false;
      ground = true;
    }
    return ground;
  }
  static int enemy_ground_factors(int col, int row) {
    const int owner = hex_controller(hex_map[col][row]);
    int sum = 0;
    for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
      if (u->kind == kind_ground && u->nation == owner && u->type_rec != nullptr) sum += u->type_rec->factors;
    }
    return sum;
  }
  static bool may_attack(const unit_node* u, int nation) {
    return u->nation == nation && u->kind == kind_ground && u->used == 0 && u->mission == 0 && u->selected == 0 &&
           u->type_rec != nullptr && u->type_rec->ground_class != class_replacement && u->type_rec->factors >= 2;
  }
  // The strongest unit of the hex that may attack next to it (null none).
  static unit_node* fresh_attacker(int col, int row, int nation) {
    unit_node* best = nullptr;
    for (unit_node* u = top(col, row); u != nullptr; u = u->next) {
      if (may_attack(u, nation) && (best == nullptr || u->type_rec->factors > best->type_rec->factors)) best = u;
    }
    return best;
  }

  int attacks = 0, exchanges = 0, advances = 0, air_missions = 0, exchange_advances = 0;
  int ground_moves = 0, builds = 0, redeployments = 0, declarations = 0, interceptions = 0, fleet_moves = 0;

  // A cell of the front-option grid on the hex panel.
  void click_front_option(int front, int option) {
    const window_record* w = find_window(hex_panel_window);
    const button_record* b = find_button(hex_panel_window, front * 3 + option);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(b, nullptr);
    post_mouse_click(1, 1, w->x1 + b->x1 + 5, w->y1 + b->y1 + 5);
    run();
  }

  void dump_front(int nation, int enemy) {
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        const hex_record& h = hex_map[c][r];
        if (!is_map_position(c, r) || hex_controller(h) != enemy || h.units == nullptr) continue;
        std::string text;
        for (int d = 1; d <= 6; ++d) {
          int ac = 0, ar = 0;
          if (!land_neighbour(c, r, d, ac, ar) || top(ac, ar) == nullptr || top(ac, ar)->nation != nation) continue;
          const unit_node* u = top(ac, ar);
          text += " [" + std::to_string(ac) + "," + std::to_string(ar) + " k" + std::to_string(u->kind) + " f" +
                  std::to_string(u->type_rec ? u->type_rec->factors : -1) + " c" +
                  std::to_string(u->type_rec ? u->type_rec->ground_class : -1) + " u" + std::to_string(u->used) +
                  " m" + std::to_string(u->mission) + "]";
        }
        if (text.empty()) continue;
        std::fprintf(stderr, "  (%d,%d) form %d ground %d only %d:%s\n", c, r, hex_landform(h), ground_factors(c, r),
                     only_ground(c, r) ? 1 : 0, text.c_str());
      }
    }
  }

  // The units that pay `owed` factors: one that covers what is left if any (the smallest),
  // else the largest; their indexes.
  static std::vector<std::size_t> payers(const std::vector<int>& factors, int owed) {
    std::vector<std::size_t> chosen;
    std::vector<bool> used(factors.size(), false);
    while (owed > 0) {
      std::size_t pick = factors.size();
      for (std::size_t i = 0; i < factors.size(); ++i) {
        if (used[i] || factors[i] < owed) continue;
        if (pick == factors.size() || factors[i] < factors[pick]) pick = i;
      }
      if (pick == factors.size()) {
        for (std::size_t i = 0; i < factors.size(); ++i) {
          if (!used[i] && (pick == factors.size() || factors[i] > factors[pick])) pick = i;
        }
      }
      if (pick == factors.size()) break;
      used[pick] = true;
      chosen.push_back(pick);
      owed -= factors[pick];
    }
    return chosen;
  }

  struct planned_attack {
    int col = -1, row = -1;
    std::vector<std::pair<int, int>> by;
  };

  // An enemy clear hex of ground units with attacking hexes whose top units make odds of
  // 1:1 to 2:1 (else to 3:1) and can pay an exchange with one of them left to advance.
  static planned_attack find_attack(int nation, int enemy) {
    for (int widest = 2; widest <= 3; ++widest) {
      for (int c = 0; c < map_cols; ++c) {
        for (int r = 0; r < map_rows; ++r) {
          const hex_record& h = hex_map[c][r];
          if (!is_map_position(c, r) || hex_controller(h) != enemy || !only_ground(c, r)) continue;
          if ((hex_flags(h) & flag_attacked) != 0 || hex_landform(h) != landform_clear) continue;
          const int defence = 2 * enemy_ground_factors(c, r);
          std::vector<std::pair<int, int>> from;
          for (int d = 1; d <= 6; ++d) {
            int ac = 0, ar = 0;
            if (land_neighbour(c, r, d, ac, ar) && fresh_attacker(ac, ar, nation)) from.emplace_back(ac, ar);
          }
          const std::size_t k = from.size();
          for (unsigned mask = 1; mask < (1u << k); ++mask) {
            const int count = std::popcount(mask);
            if (count < 2 || count > 3) continue;
            std::vector<int> factors;
            planned_attack plan{c, r, {}};
            int attack = 0;
            for (std::size_t i = 0; i < k; ++i) {
              if ((mask & (1u << i)) == 0) continue;
              plan.by.push_back(from[i]);
              factors.push_back(fresh_attacker(from[i].first, from[i].second, nation)->type_rec->factors);
              attack += factors.back();
            }
            if (attack < defence || attack >= widest * defence) continue;
            if (payers(factors, defence).size() >= factors.size()) continue;
            return plan;
          }
        }
      }
    }
    return {};
  }

  std::vector<planned_attack> plans;

  // Offensive missions: an air unit of the nation flies ground support over the first
  // planned attack.
  void support_attack(int nation) {
    if (plans.empty()) return;
    const planned_attack& p = plans.front();
    for (auto [c, r] : hexes_where([nation, &p](int c, int r) {
           const unit_node* u = top(c, r);
           return u != nullptr && u->kind == kind_air && u->nation == nation && u->used == 0 && u->mission == 0 &&
                  hex_distance(c, r, p.col, p.row) <= 4;
         })) {
      unit_node* air = top(c, r);
      click(c, r);
      click(p.col, p.row);
      if (air->mission == mission_ground_support) {
        ++air_missions;
        if (trace()) std::fprintf(stderr, "ground support from (%d,%d) over (%d,%d)\n", c, r, p.col, p.row);
        return;
      }
    }
  }

  // Defensive air support: an air unit of the defender flies over the planned target; then
  // the attacker intercepts it with an air unit of its own.
  void defend_from_air(int defender) {
    if (plans.empty()) return;
    const planned_attack& p = plans.front();
    for (auto [c, r] : hexes_where([defender, &p](int c, int r) {
           const unit_node* u = top(c, r);
           return u != nullptr && u->kind == kind_air && u->nation == defender && u->used == 0 && u->mission == 0 &&
                  hex_distance(c, r, p.col, p.row) <= 4;
         })) {
      unit_node* air = top(c, r);
      click(c, r);
      click(p.col, p.row);
      if (air->mission == mission_ground_support) {
        ++air_missions;
        das_col = p.col, das_row = p.row;
        if (trace()) std::fprintf(stderr, "defensive support from (%d,%d) over (%d,%d)\n", c, r, p.col, p.row);
        return;
      }
    }
  }
  void intercept_air(int nation) {
    if (das_col < 0) return;
    for (auto [c, r] : hexes_where([nation, this](int c, int r) {
           const unit_node* u = top(c, r);
           return u != nullptr && u->kind == kind_air && u->nation == nation && u->used == 0 && u->mission == 0 &&
                  hex_distance(c, r, das_col, das_row) <= 4;
         })) {
      unit_node* air = top(c, r);
      click(c, r);
      click(das_col, das_row);
      if (air->mission == mission_counter_air) {
        ++interceptions;
        if (trace()) std::fprintf(stderr, "interception from (%d,%d) over (%d,%d)\n", c, r, das_col, das_row);
        break;
      }
    }
    das_col = das_row = -1;
  }
  int das_col = -1, das_row = -1;

  // Fleet movement: a fleet of the nation to another port of its own by a far click, in the
  // western waters first.
  void move_fleet(int nation) {
    auto fleets = hexes_where([nation](int c, int r) {
      for (const unit_node* u = top(c, r); u != nullptr; u = u->next) {
        if (u->kind == kind_naval && u->nation == nation && u->moved == 0 && u->used == 0) return true;
      }
      return false;
    });
    std::stable_partition(fleets.begin(), fleets.end(),
                          [](auto h) { return (water_fronts(hex_map[h.first][h.second]) & front_west) != 0; });
    for (auto [c, r] : fleets) {
      const unit_node* fleet = nullptr;
      for (const unit_node* u = top(c, r); u != nullptr && fleet == nullptr; u = u->next) {
        if (u->kind == kind_naval && u->nation == nation && u->moved == 0 && u->used == 0) fleet = u;
      }
      if (!turn_up(c, r, [fleet](const unit_node* u) { return u == fleet; })) continue;
      auto ports = hexes_where([nation, c, r, fleet](int x, int y) {
        const hex_record& h = hex_map[x][y];
        const int d = hex_distance(c, r, x, y);
        return (h.terrain & terrain_port) != 0 && hex_controller(h) == nation && d >= 1 && d <= 8 &&
               naval_room(x, y) >= fleet->type_rec->factors &&
               sea_areas_compatible(water_fronts(h), water_fronts(hex_map[c][r]));
      });
      std::stable_partition(ports.begin(), ports.end(),
                            [](auto h) { return (water_fronts(hex_map[h.first][h.second]) & front_west) != 0; });
      if (ports.size() > 3) ports.resize(3);
      for (auto [dc, dr] : ports) {
        if (!turn_up(c, r, [fleet](const unit_node* u) { return u == fleet; })) break;
        click(c, r);
        if (move_combat_work.selected_unit != fleet) break;
        click(dc, dr);
        click(dc, dr);
        bool arrived = false;
        for (const unit_node* u = top(dc, dr); u != nullptr; u = u->next) arrived |= u == fleet;
        if (move_combat_work.selected_unit == fleet) click(move_combat_work.fleet_col, move_combat_work.fleet_row);
        if (arrived) {
          ++fleet_moves;
          if (trace()) std::fprintf(stderr, "fleet (%d,%d) to (%d,%d)\n", c, r, dc, dr);
          return;
        }
      }
    }
  }

  // Naval interception: a fleet of the nation sails to a point of the enemy's fleet move by a
  // far click, and the interception is implemented.
  void intercept_fleet(int nation) {
    for (const fleet_move_record* t = move_combat_work.fleet_moves; t != nullptr; t = t->next) {
      if (t->length < 2) continue;
      const int dc = t->path[static_cast<std::size_t>(t->length - 1)][0];
      const int dr = t->path[static_cast<std::size_t>(t->length - 1)][1];
      for (auto [c, r] : hexes_where([nation](int c, int r) {
             for (const unit_node* u = top(c, r); u != nullptr; u = u->next) {
               if (u->kind == kind_naval && u->nation == nation && u->used == 0) return true;
             }
             return false;
           })) {
        const unit_node* fleet = nullptr;
        for (const unit_node* u = top(c, r); u != nullptr && fleet == nullptr; u = u->next) {
          if (u->kind == kind_naval && u->nation == nation && u->used == 0) fleet = u;
        }
        for (int i = t->length - 1; i >= 1; --i) {
          const int pc = t->path[static_cast<std::size_t>(i)][0];
          const int pr = t->path[static_cast<std::size_t>(i)][1];
          if (trace()) {
            std::fprintf(stderr, "  interceptor (%d,%d) point (%d,%d): distance %d, same front %d, group %d\n", c, r, pc,
                         pr, hex_distance(c, r, pc, pr), on_same_sea_front(c, r, pc, pr),
                         move_combat_work.current_group != nullptr ? 1 : 0);
          }
          if (hex_distance(c, r, pc, pr) > 10 || !on_same_sea_front(c, r, pc, pr)) continue;
          if (move_combat_work.current_group == nullptr) click(dc, dr);
          if (move_combat_work.current_group == nullptr) return;
          if (!turn_up(c, r, [fleet](const unit_node* u) { return u == fleet; })) break;
          click(c, r);
          if (move_combat_work.interceptor != fleet) break;
          click(pc, pr);
          click(pc, pr);
          const interception_group* g = move_combat_work.current_group;
          if (g != nullptr && g->naval == fleet) {
            if (trace()) std::fprintf(stderr, "naval interception from (%d,%d) at (%d,%d)\n", c, r, pc, pr);
            done();  // implemented
            ++naval_interceptions;
            return;
          }
          break;
        }
      }
    }
  }
  int naval_interceptions = 0;

  // Normal combat: the planned attacks, each followed to its end.
  void attack_with(int nation, int enemy, int at_most) {
    for (int n = 0; n < at_most; ++n) {
      planned_attack plan = n < static_cast<int>(plans.size()) ? plans[static_cast<std::size_t>(n)] : find_attack(nation, enemy);
      if (plan.col < 0) {
        if (trace()) dump_front(nation, enemy);
        return;
      }
      bool fresh = (hex_flags(hex_map[plan.col][plan.row]) & flag_attacked) == 0;
      for (auto [c, r] : plan.by) fresh = fresh && fresh_attacker(c, r, nation) != nullptr;
      if (!fresh) plan = find_attack(nation, enemy);
      if (plan.col < 0) return;
      if (trace()) std::fprintf(stderr, "attack on (%d,%d) from %zu hexes\n", plan.col, plan.row, plan.by.size());
      ++attacks;
      click(plan.col, plan.row);
      for (auto [c, r] : plan.by) {
        const unit_node* best = fresh_attacker(c, r, nation);
        if (best != nullptr && turn_up(c, r, [best](const unit_node* u) { return u == best; })) click(c, r);
      }
      done();
      settle_attack(plan.by, plan.col, plan.row);
    }
    plans.clear();
  }

  // Plans the attacks of the turn before the air missions.
  void plan_attacks(int nation, int enemy, int at_most) {
    plans.clear();
    planned_attack p = find_attack(nation, enemy);
    if (p.col >= 0) plans.push_back(p);
    (void)at_most;
  }

  // After the roll: the exchange paid by clicks, then the advance of what is left.
  void settle_attack(const std::vector<std::pair<int, int>>& by, int tc, int tr) {
    bool paid = false;
    for (int guard = 0; guard < 10 && move_combat_work.combat != nullptr; ++guard) {
      const combat_record& r = *move_combat_work.combat;
      if (!is_map_position(r.col, r.row)) return;
      if (r.casualties_pending != 0) {
        if (!paid) ++exchanges;
        paid = true;
        if (r.removing_side == 1) {
          click(tc, tr);
          continue;
        }
        std::vector<int> factors;
        std::vector<std::pair<int, int>> hexes;
        std::vector<const unit_node*> units;
        for (auto [c, w] : by) {
          for (const unit_node* u = top(c, w); u != nullptr; u = u->next) {
            if (u->selected == 0 || u->type_rec == nullptr) continue;
            factors.push_back(u->type_rec->factors);
            hexes.emplace_back(c, w);
            units.push_back(u);
          }
        }
        const std::vector<std::size_t> pay = payers(factors, r.factors_to_remove);
        if (pay.empty()) return;
        const unit_node* payer = units[pay[0]];
        const auto [pc, pr] = hexes[pay[0]];
        if (turn_up(pc, pr, [payer](const unit_node* u) { return u == payer; })) click(pc, pr);
        continue;
      }
      if (r.resolved != 0 && r.breakthrough_stage == 0 && r.advanced == 0) {
        bool moved = false;
        for (auto [c, w] : by) {
          if (has_selected(c, w) && turn_up(c, w, [](const unit_node* u) { return u->selected != 0; })) {
            click(c, w);
            moved = true;
            ++advances;
            if (paid) ++exchange_advances;
            break;
          }
        }
        if (!moved) done();
        continue;
      }
      done();
    }
  }

  // A selected unit next to the hex across a land hexside or a crossing.
  static bool selected_next_to(int col, int row) {
    for (int d = 1; d <= 6; ++d) {
      int c = col, r = row;
      step_hex(c, r, d);
      if (!has_side(land_sides(hex_map[col][row]) | crossing_sides(hex_map[col][row]), d) || !is_map_position(c, r)) {
        continue;
      }
      for (const unit_node* u = top(c, r); u != nullptr; u = u->next) {
        if (u->selected != 0) return true;
      }
    }
    return false;
  }
  static bool marked(int col, int row) { return (hex_map[col][row].marks & 1) != 0; }
  static bool has_selected(int col, int row) {
    for (const unit_node* u = top(col, row); u != nullptr; u = u->next) {
      if (u->selected != 0) return true;
    }
    return false;
  }
  template <class Test>
  static std::vector<std::pair<int, int>> hexes_where(Test test) {
    std::vector<std::pair<int, int>> found;
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        if (is_map_position(c, r) && test(c, r)) found.emplace_back(c, r);
      }
    }
    return found;
  }

  int attrition_rounds = 0, attrition_steps = 0;

  // Turns the stack of the hex over by a click of the second button on it, as a player picks
  // a unit under the top one; the first click brings the hex into view.
  void rotate(int col, int row) {
    if (hex_fully_visible(col, row) == 0) {
      post_hex_click(col, row);
      run();
    }
    int px = 0, py = 0;
    hex_to_pixel(col, row, px, py);
    int c = -1, r = -1;
    pixel_to_hex(px + 27, py + 25, c, r);
    ASSERT_TRUE(c == col && r == row && overview_mode == 0 && hex_fully_visible(col, row) != 0)
        << "hex (" << col << "," << row << ") out of reach of the pointer";
    post_mouse_click(2, 1, px + 27 + 8 - 8 * scroll_x, py + 25 + 17 - hex_row_pitch * scroll_y);
    run();
  }
  // Rotates the stack until its top unit passes the test; false when none does.
  template <class Test>
  bool turn_up(int col, int row, Test test) {
    int units = 0;
    for (const unit_node* u = top(col, row); u != nullptr; u = u->next) ++units;
    for (int i = 0; i <= units; ++i) {
      if (top(col, row) != nullptr && test(top(col, row))) return true;
      rotate(col, row);
    }
    return false;
  }

  // The sub-steps of an attrition entry by clicks of both players, then its Done.
  void attrition() {
    auto& w = move_combat_work;
    ++attrition_steps;
    for (int guard = 0; guard < 80 && phase == 7 && (step == 19 || step == 20); ++guard) {
      const int attacker = w.attrition_entries[static_cast<std::size_t>(w.attrition_index % attrition_entry_count)].nation;
      const auto defender_hex = [attacker](int c, int r) {
        return ground_factors(c, r) > 0 && at_war(hex_controller(hex_map[c][r]), attacker) && !marked(c, r) &&
               selected_next_to(c, r);
      };
      const auto ground = [](const unit_node* u) { return u->kind == kind_ground; };
      bool acted = false;
      if (trace()) {
        std::fprintf(stderr, "  attrition entry %d of %d, sub-step %d, units %d, hexes %d: %s\n",
                     static_cast<int>(w.attrition_index), static_cast<int>(w.attrition_count),
                     static_cast<int>(w.attrition_substep), static_cast<int>(w.units_lost),
                     static_cast<int>(w.hexes_lost), prompt_text.data());
      }
      if (w.attrition_substep == 2 && w.units_lost > 0) {
        for (auto [c, r] : hexes_where(defender_hex)) {
          const int before = w.units_lost;
          if (!turn_up(c, r, ground)) continue;
          click(c, r);
          if (w.units_lost < before || w.attrition_substep != 2) {
            acted = true;
            break;
          }
        }
      } else if (w.attrition_substep == 3 && w.hexes_lost > 0) {
        for (auto [c, r] : hexes_where(defender_hex)) {
          click(c, r);
          if (marked(c, r)) {
            acted = true;
            break;
          }
        }
      } else if (w.attrition_substep == 4) {
        for (auto [c, r] : hexes_where([](int c, int r) { return marked(c, r) && top(c, r) != nullptr; })) {
          click(c, r);
          if (w.selected_unit == nullptr) continue;
          for (int d = 1; d <= 6 && w.selected_unit != nullptr; ++d) {
            int nc = 0, nr = 0;
            if (land_neighbour(c, r, d, nc, nr) && !marked(nc, nr)) click(nc, nr);
          }
          if (w.selected_unit != nullptr) {
            click(c, r);  // nowhere to go: put it down again
          } else {
            acted = true;
          }
          break;
        }
      } else if (w.attrition_substep == 5) {
        for (auto [c, r] : hexes_where([](int c, int r) { return marked(c, r) && top(c, r) == nullptr; })) {
          for (int d = 1; d <= 6 && !acted; ++d) {
            int ac = 0, ar = 0;
            if (!land_neighbour(c, r, d, ac, ar) || !has_selected(ac, ar)) continue;
            if (!turn_up(ac, ar, [](const unit_node* u) { return u->selected != 0; })) continue;
            click(ac, ar);
            if (w.selected_unit != nullptr) click(c, r);
            acted = top(c, r) != nullptr;
          }
          if (acted) break;
        }
      }
      if (!acted) {
        ++attrition_rounds;
        done();
      }
    }
  }

  // Ground movement: up to `count` top units of the nation step into an empty hex of their
  // own next to them, nearer the enemy when one is given.
  void move_ground(int nation, int enemy, int count) {
    int moved = 0;
    for (auto [c, r] : hexes_where([nation](int c, int r) {
           const unit_node* u = top(c, r);
           return u != nullptr && u->kind == kind_ground && u->nation == nation && u->moved == 0 && u->used == 0 &&
                  u->mission == 0 && u->type_rec != nullptr && u->type_rec->movement >= 2;
         })) {
      if (moved >= count) break;
      unit_node* u = top(c, r);
      int tc = -1, tr = -1;
      for (int d = 1; d <= 6 && tc < 0; ++d) {
        int nc = 0, nr = 0;
        if (!land_neighbour(c, r, d, nc, nr) || hex_map[nc][nr].units != nullptr) continue;
        const int form = hex_landform(hex_map[nc][nr]);
        if (hex_controller(hex_map[nc][nr]) != nation || form < landform_clear || form > landform_quattera) continue;
        bool near_enemy = enemy == 0;
        for (int e = 1; e <= 6 && !near_enemy; ++e) {
          int ec = 0, er = 0;
          near_enemy = land_neighbour(nc, nr, e, ec, er) && hex_controller(hex_map[ec][er]) == enemy &&
                       enemy_ground_factors(ec, er) > 0;
        }
        bool near_now = false;
        for (int e = 1; e <= 6 && !near_now && enemy != 0; ++e) {
          int ec = 0, er = 0;
          near_now = land_neighbour(c, r, e, ec, er) && hex_controller(hex_map[ec][er]) == enemy;
        }
          if (near_enemy && !near_now) tc = nc, tr = nr;
      }
      if (tc < 0) continue;
      click(c, r);
      if (trace()) {
        std::fprintf(stderr, "  move (%d,%d) to (%d,%d): selected %d, %s\n", c, r, tc, tr,
                     move_combat_work.selected_unit == u ? 1 : 0, prompt_text.data());
      }
      if (move_combat_work.selected_unit != u) continue;
      click(tc, tr);
      if (move_combat_work.selected_unit == u) click(move_combat_work.move_col, move_combat_work.move_row);
      if (hex_map[tc][tr].units == u) {
        ++moved;
        ++ground_moves;
        if (trace()) std::fprintf(stderr, "moved (%d,%d) to (%d,%d)\n", c, r, tc, tr);
      }
    }
  }

  // Construction: one counter of the nation's palette placed where the rules take it.
  void build_one() {
    const int nation = build_work.nation;
    const int slot = next_slot();
    if (slot < 0) return;
    std::vector<std::pair<int, int>> hexes = candidates(nation);
    if (hexes.size() > 40) hexes.resize(40);
    if (place_one(nation, slot, hexes, nullptr)) {
      ++builds;
      if (trace()) std::fprintf(stderr, "built slot %d of nation %d\n", slot, nation);
    }
  }

  // Strategic redeployment: a ground unit of the nation far from the enemy to an empty hex
  // of its own three to six hexes away.
  void redeploy(int nation) {
    for (auto [c, r] : hexes_where([nation](int c, int r) {
           const unit_node* u = top(c, r);
           return u != nullptr && u->kind == kind_ground && u->nation == nation && u->used == 0 && u->mission == 0;
         })) {
      unit_node* u = top(c, r);
      click(c, r);
      if (move_combat_work.selected_unit != u && hex_map[c][r].units == u && u->selected == 0) {
        // not taken up: the next one
      }
      for (auto [dc, dr] : hexes_where([nation, c, r](int x, int y) {
             const int d = hex_distance(c, r, x, y);
             return d >= 3 && d <= 6 && hex_map[x][y].units == nullptr && hex_controller(hex_map[x][y]) == nation &&
                    hex_landform(hex_map[x][y]) == landform_clear;
           })) {
        click(dc, dr);
        if (hex_map[dc][dr].units == u) {
          ++redeployments;
          if (trace()) std::fprintf(stderr, "redeployed (%d,%d) to (%d,%d)\n", c, r, dc, dr);
          return;
        }
        break;
      }
      if (hex_map[c][r].units == u) click(c, r);
      if (redeployments > 0) return;
      return;
    }
  }

  // A declaration of war by the first flag of the panel on the country of the hex.
  void declare_war(int target) {
    const window_record* w = find_window(hex_panel_window);
    ASSERT_NE(w, nullptr);
    post_mouse_click(1, 1, flag_panel_offset + 125 + 20, 395);
    run();
    for (auto [c, r] : hexes_where([target](int c, int r) { return hex_owner(hex_map[c][r]) == target; })) {
      click(c, r);
      if (trace()) std::fprintf(stderr, "declared on %d at (%d,%d)\n", target, c, r);
      ++declarations;
      return;
    }
  }
  static int nation_named(const char* name) {
    for (int n = 1; n < nation_count; ++n) {
      if (std::string(nation_name(n)) == name) return n;
    }
    return 0;
  }

  void play() {
    set_up();
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    std::string last;
    int same = 0;
    for (int guard = 0; guard < 3000 && !finished; ++guard) {
      const std::string now = moment();
      same = now == last ? same + 1 : 0;
      last = now;
      ASSERT_LT(same, 5) << "the scripted game is stuck at " << now;
      if (trace() && same == 0) std::fprintf(stderr, "%s\n", now.c_str());
      if (phase == 4 && step == 2) {
        set_up();
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        continue;
      }
      if (phase == 4 && step == 3 && same == 0 && work_buffer_kind == 3 &&
          front_option_work.nations[static_cast<std::size_t>(front_option_work.index)] == 5 && turn_number > 2 &&
          counters_on_map(15) > 0) {
        click_front_option(front_row_east, option_attrition);
        if (turn_number == 3) click_front_option(front_row_west, option_attrition);
      }
      // Britain takes the western waters by attrition, so its fleets may intercept there.
      if (phase == 4 && step == 3 && same == 0 && work_buffer_kind == 3 && turn_number == 2 &&
          front_option_work.nations[static_cast<std::size_t>(front_option_work.index)] == 2) {
        click_front_option(front_row_west, option_attrition);
      }
      if (phase == 7 && (step == 19 || step == 20)) {
        attrition();
        continue;
      }
      const bool axis = phasing_side == 2 && !in_minor_subturn();
      const bool allied = phasing_side == 1 && !in_minor_subturn();
      if (same == 0 && phase == 4 && step == 1 && axis && turn_number == 3) {
        const int target = nation_named("Denmark");
        if (target != 0 && !at_war(5, target)) declare_war(target);
      }
      if (same == 0 && phase == 6 && step == 4 && axis && turn_number == 2) move_ground(5, 15, 4);
      if (same == 0 && phase == 6 && step == 4 && axis && turn_number == 3) move_ground(5, 0, 2);
      if (same == 0 && phase == 6 && step == 4 && allied) move_ground(1, 0, 1);
      if (same == 0 && phase == 7 && step == 1 && axis && turn_number == 2) {
        plan_attacks(5, 15, 3);
        support_attack(5);
      }
      if (same == 0 && phase == 7 && step == 4 && turn_number == 2 && phasing_side == 2) defend_from_air(15);
      if (same == 0 && phase == 7 && step == 5 && axis && turn_number == 2) intercept_air(5);
      if (same == 0 && phase == 6 && step == 1 && axis && turn_number == 3) move_fleet(5);
      if (same == 0 && phase == 6 && step == 2 && phasing_side == 2 && turn_number == 3 &&
          move_combat_work.intercept_side == 1) {
        intercept_fleet(2);
      }
      if (same == 0 && phase == 7 && step == 10 && axis && turn_number == 2) attack_with(5, 15, 3);
      if (same == 0 && phase == 8 && step == 1 && (build_work.nation == 5 || build_work.nation == 2) &&
          turn_number == 3) {
        build_one();
      }
      if (same == 0 && phase == 9 && step == 1 && axis && turn_number == 3) redeploy(5);
      done();
    }
    ASSERT_TRUE(finished) << "the scripted game stopped at " << moment();
    if (trace()) {
      std::fprintf(stderr,
                   "attacks %d, exchanges %d, advances %d (after an exchange %d), air missions %d, ground moves %d, "
                   "builds %d, redeployments %d, declarations %d, attrition Dones %d, interceptions %d+%d, "
                   "fleet moves %d\n",
                   attacks, exchanges, advances, exchange_advances, air_missions, ground_moves, builds, redeployments,
                   declarations, attrition_rounds, interceptions, naval_interceptions, fleet_moves);
    }
  }
};

TEST_F(hotseat_replay, RenewTheRecording) {
  if (std::getenv("WARGAME_RENEW_REPLAY") == nullptr) GTEST_SKIP() << "set WARGAME_RENEW_REPLAY=1 to renew";
  // The first seed whose game has an exchange paid by the attacker followed by an advance.
  std::uint32_t seed = 1;
  scripted_player player;
  for (;; ++seed) {
    ASSERT_LT(seed, 60u) << "no seed gave an exchange and an advance";
    player = scripted_player{};
    answer_box = [&player](char kind, const std::string& q) { return player.answer(kind, q); };
    start(seed);
    player.play();
    ASSERT_FALSE(HasFailure());
    if (player.exchange_advances > 0) break;
    stop();
  }
  // What the recording is meant to hold.
  EXPECT_GT(player.declarations, 0);
  EXPECT_GT(player.ground_moves, 0);
  EXPECT_GT(player.air_missions, 0);
  EXPECT_GT(player.attrition_steps, 0);
  EXPECT_GT(player.builds, 0);
  EXPECT_GT(player.redeployments, 0);
  EXPECT_GT(player.interceptions, 0);
  EXPECT_GT(player.naval_interceptions, 0);
  EXPECT_GT(player.fleet_moves, 0);
  const std::vector<std::uint8_t> saved = saved_game();
  ASSERT_FALSE(saved.empty());
  std::filesystem::create_directories(std::filesystem::path(events_file).parent_path());
  std::ofstream out(events_file);
  ASSERT_TRUE(out) << events_file;
  out << "# A hotseat game of 1939 by posted input; renewed by hotseat_replay_test.cpp.\n";
  out << "seed " << seed << "\n";
  for (const std::string& line : player.lines) out << line << "\n";
  std::ofstream(sum_file) << checksum_of(saved) << "\n";
}

TEST_F(hotseat_replay, HotseatYearReplay) {
  recording list;
  std::string error;
  ASSERT_TRUE(read_recording(events_file, list, error)) << error;
  ASSERT_GT(list.batches.size(), 100u);
  std::string expected;
  std::ifstream(sum_file) >> expected;
  ASSERT_EQ(expected.size(), 16u) << sum_file;
  start(list.seed);
  const std::string divergence = replay_recording(list);
  ASSERT_TRUE(divergence.empty()) << divergence;
  const std::vector<std::uint8_t> saved = saved_game();
  ASSERT_FALSE(saved.empty()) << "the game was not saved";
  EXPECT_EQ(checksum_of(saved), expected) << "the recorded game plays differently now (" << moment() << ")";
}

}  // namespace
}  // namespace game

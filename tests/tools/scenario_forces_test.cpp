// Checks over the built scenario files: set-up lists, wars, pools and the majors' spares.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "scenario_dataset.h"

namespace game::dataset {
namespace {

bool in(std::initializer_list<int> list, int n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}

// Minors whose computer set-up on entering the war (step 4.2) has a script.
bool has_entry_script(int nation) {
  return in({7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20}, nation);
}

std::string where(const scenario_info& s, int nation) {
  return std::string(s.file) + " nation " + std::to_string(nation);
}

const counter_record& type_of(const scenario_nation_record& rec, int slot) {
  return data().groups[static_cast<std::size_t>(rec.inf_num - 1)][static_cast<std::size_t>(slot)];
}

int slot_of(const scenario_nation_record& rec, int kind, int factors) {
  const auto& types = data().groups[static_cast<std::size_t>(rec.inf_num - 1)];
  for (std::size_t t = 0; t < types.size(); ++t) {
    if (types[t].kind == kind && types[t].factors == factors) return static_cast<int>(t);
  }
  return -1;
}

int pool_count(const scenario_nation_record& rec, int slot) {
  return slot < 0 ? 0 : slot_count(rec.setup_pool, rec.setup_types, slot);
}

// The sets a major really receives: set 0 only when it is in the set-up list.
std::vector<const scenario_build_set*> applied_sets(const scenario_file& f,
                                                    const scenario_nation_record& rec) {
  std::vector<const scenario_build_set*> sets;
  for (int s = 0; s <= rec.new_sets; ++s) {
    if (s == 0 && setup_position(f, rec.nation) < 0) continue;
    sets.push_back(&rec.builds[static_cast<std::size_t>(s)]);
  }
  return sets;
}

TEST(ScenarioSetup, ListsTheScriptedNationsInAWorkableOrder) {
  const auto& d = data();
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    ASSERT_TRUE(d.files_ok[i]) << scenarios[i].file;
    SCOPED_TRACE(scenarios[i].file);
    const auto& f = *d.files[i];
    const int code = scenarios[i].code;
    std::set<int> listed;
    for (int e = 0; e < f.setup_count; ++e) {
      const auto& entry = f.setup[static_cast<std::size_t>(e)];
      SCOPED_TRACE("nation " + std::to_string(entry.nation));
      EXPECT_TRUE(listed.insert(entry.nation).second) << "listed twice";
      const auto& scripted = facts(code).scripted;
      EXPECT_TRUE(std::count(scripted.begin(), scripted.end(), entry.nation))
          << "no deployment script: a computer side would wait for ever";
      // The construction lists compare a major's order with 1 and 2.
      if (entry.nation <= 4) {
        EXPECT_EQ(entry.order, 1);
      }
      if (entry.nation == 5 || entry.nation == 6) {
        EXPECT_EQ(entry.order, 2);
      }
    }
    auto pos = [&](int nation) { return setup_position(f, nation); };
    auto before = [&](int a, int b) {
      if (pos(a) >= 0 && pos(b) >= 0) {
        EXPECT_LT(pos(a), pos(b)) << a << " before " << b;
      }
    };
    // The U.S.S.R.'s script swaps every Allied major's air, so it comes last of them.
    for (int major : {1, 2, 3}) before(major, 4);
    if (code == 1 || code == 4) {
      EXPECT_EQ(pos(3), -1) << "before turn 12 the palette shows nothing for the USA";
      EXPECT_EQ(pos(15), 0) << "the turn indicator of these scenarios is Poland's";
      before(1, 2);  // France chooses the Allied strategy
      before(6, 5);  // Germany's opening also finds the Italian air on the map
    } else {
      EXPECT_EQ(pos(3), 0) << "the USA sets up first, into its box";
      // Finland's script runs the Axis opening: the last Axis entry.
      for (int e = 0; e < f.setup_count; ++e) {
        const auto& entry = f.setup[static_cast<std::size_t>(e)];
        if (entry.order == 2 && entry.nation != 10) before(entry.nation, 10);
      }
      // Germany's line placements and capital garrisons go before its minor allies.
      for (int minor : {8, 12, 16}) before(5, minor);
      if (code == 2) {
        before(2, 4);  // Britain chooses the Allied strategy
        before(6, 5);  // Italy chooses the Axis strategy
      }
    }
  }
}

TEST(ScenarioSetup, WarsAreMutualAndNeverBetweenAllies) {
  const auto& d = data();
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    ASSERT_TRUE(d.files_ok[i]) << scenarios[i].file;
    SCOPED_TRACE(scenarios[i].file);
    const auto& f = *d.files[i];
    std::set<std::pair<int, int>> wars;
    for (int w = 0; w < f.war_count; ++w) {
      const auto& war = f.wars[static_cast<std::size_t>(w)];
      for (int e = 0; e < war.enemy_count; ++e) {
        wars.insert({war.nation, war.enemies[static_cast<std::size_t>(e)]});
      }
    }
    for (const auto& [a, b] : wars) {
      SCOPED_TRACE(std::to_string(a) + " at war with " + std::to_string(b));
      EXPECT_TRUE(wars.count({b, a})) << "war needs both relations";
      EXPECT_NE(a, b);
      EXPECT_NE(a, 42) << "the set-up makes nation 42 at war with everyone";
      EXPECT_NE(b, 42);
    }
    // War plus alliance gives a relation that is neither.
    for (const auto& [a, b] : facts(scenarios[i].code).allied) {
      EXPECT_FALSE(wars.count({a, b}) || wars.count({b, a}))
          << a << " and " << b << " are allied by the set-up";
    }
    if (scenarios[i].code == 1 || scenarios[i].code == 4) {
      EXPECT_TRUE(wars.count({5, 15})) << "Germany must attack Poland on turn 2";
    }
  }
}

TEST(ScenarioSetup, RecordsBelongToNationsThatSetUp) {
  const auto& d = data();
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    ASSERT_TRUE(d.files_ok[i]) << scenarios[i].file;
    const auto& f = *d.files[i];
    const auto& fx = facts(scenarios[i].code);
    for (int e = 0; e < f.setup_count; ++e) {
      const int nation = f.setup[static_cast<std::size_t>(e)].nation;
      EXPECT_NE(find_record(f, nation), nullptr)
          << where(scenarios[i], nation) << " has nothing to set up";
    }
    for (int r = 0; r < f.nation_count; ++r) {
      const auto& rec = f.nations[static_cast<std::size_t>(r)];
      SCOPED_TRACE(where(scenarios[i], rec.nation));
      EXPECT_FALSE(std::count(fx.conquered.begin(), fx.conquered.end(), rec.nation))
          << "conquered by the set-up";
      if (rec.nation <= 6) continue;
      EXPECT_TRUE(setup_position(f, rec.nation) >= 0 || has_entry_script(rec.nation))
          << "a minor nobody can set up";
      // Done on entering the war needs a ground unit in the capital.
      int ground = 0;
      for (int e = 0; e < rec.setup_types; ++e) {
        const auto& entry = rec.setup_pool[static_cast<std::size_t>(e)];
        if (type_of(rec, entry.type - 1).kind == kind_ground) ground += entry.num;
      }
      EXPECT_GT(ground, 0);
    }
  }
}

// The sums that the air choice can make from the pool's air counters.
std::vector<bool> air_sums(const scenario_nation_record& rec, int limit) {
  std::vector<bool> can(static_cast<std::size_t>(limit + 1), false);
  can[0] = true;
  for (int e = 0; e < rec.setup_types; ++e) {
    const auto& entry = rec.setup_pool[static_cast<std::size_t>(e)];
    const auto& type = type_of(rec, entry.type - 1);
    if (type.kind != kind_air) continue;
    for (int n = 0; n < entry.num; ++n) {
      for (int v = limit; v >= type.factors; --v) {
        if (can[static_cast<std::size_t>(v - type.factors)])
          can[static_cast<std::size_t>(v)] = true;
      }
    }
  }
  return can;
}

// Done needs air_left and naval_left at 0, and the palette offers air of any size not
// above what is left, but only the first naval slot as fleets.
TEST(ScenarioPools, SetupAllowancesArePlaceableExactly) {
  for_each_record(
      [](const scenario_info&, const scenario_file&, const scenario_nation_record& rec) {
        EXPECT_TRUE(air_sums(rec, rec.setup_air)[static_cast<std::size_t>(rec.setup_air)])
            << "air " << rec.setup_air << " cannot be made from the pool";
        const int types =
            static_cast<int>(data().groups[static_cast<std::size_t>(rec.inf_num - 1)].size());
        int fleet_slot = -1;
        for (int slot = 0; slot < types && fleet_slot < 0; ++slot) {
          if (type_of(rec, slot).kind == kind_naval && pool_count(rec, slot) > 0) fleet_slot = slot;
        }
        if (rec.setup_naval == 0) return;
        ASSERT_GE(fleet_slot, 0) << "naval " << rec.setup_naval << " and no naval counter";
        const int size = type_of(rec, fleet_slot).factors;
        EXPECT_EQ(rec.setup_naval % size, 0) << "fleet cell offers " << size << "-factor counters";
        EXPECT_GE(pool_count(rec, fleet_slot), rec.setup_naval / size);
        if (rec.nation <= 6) {
          EXPECT_EQ(size, 9) << "majors place 9-factor fleets";
        }
      });
}

// The box move takes air_left / 5 five-factor counters and naval_left / 9 fleets.
TEST(ScenarioPools, UnitedStatesBoxForceIsWhole) {
  const auto& d = data();
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    if (scenarios[i].code == 3) continue;  // the 1944 USA sets up on the map
    ASSERT_TRUE(d.files_ok[i]) << scenarios[i].file;
    SCOPED_TRACE(scenarios[i].file);
    const auto* us = find_record(*d.files[i], 3);
    ASSERT_NE(us, nullptr);
    EXPECT_EQ(us->setup_air % 5, 0);
    EXPECT_EQ(us->setup_naval % 9, 0);
    EXPECT_GE(pool_count(*us, slot_of(*us, kind_air, 5)), us->setup_air / 5);
    EXPECT_GE(pool_count(*us, slot_of(*us, kind_naval, 9)), us->setup_naval / 9);
  }
}

// Every change of counter size takes a counter from the pool: breakdown, merging,
// combining and building need these spares, and the computer swaps all air for 1-factor
// counters (its level bonuses on top of the allowance).
TEST(ScenarioPools, MajorsKeepTheirSpareBank) {
  for_each_record(
      [](const scenario_info&, const scenario_file& f, const scenario_nation_record& rec) {
        if (rec.nation > 6) return;
        const std::array<int, 7> level_bonus = {0, 25, 45, 50, 25, 25, 45};
        const auto sets = applied_sets(f, rec);
        int max_air = rec.setup_air;
        int max_naval = rec.setup_naval;
        for (const auto* set : sets) {
          max_air = std::max<int>(max_air, set->air);
          max_naval = std::max<int>(max_naval, set->naval);
        }
        const int one = slot_of(rec, kind_air, 1);
        int ones = pool_count(rec, one);
        for (const auto* set : sets) ones += slot_count(set->entries, set->ntypes, one);
        EXPECT_GE(ones, max_air + level_bonus[static_cast<std::size_t>(rec.nation)]);
        EXPECT_EQ(pool_count(rec, one), 70);
        if (in({2, 3, 6}, rec.nation)) {
          ASSERT_FALSE(sets.empty());
          EXPECT_EQ(slot_count(sets[0]->entries, sets[0]->ntypes, one), 10)
              << "ten more 1-factor air in the first addition";
        }
        EXPECT_EQ(pool_count(rec, slot_of(rec, kind_air, 2)), 30);
        EXPECT_GE(pool_count(rec, slot_of(rec, kind_air, 3)), 20);
        EXPECT_GE(pool_count(rec, slot_of(rec, kind_air, 5)), 16);
        EXPECT_EQ(pool_count(rec, slot_of(rec, kind_naval, 9)), (max_naval + 8) / 9 + 3);
        for (int size : {8, 6, 4, 2, 1}) {
          EXPECT_EQ(pool_count(rec, slot_of(rec, kind_naval, size)), 6) << size << "-factor naval";
        }
        // The neutral garrisons take the U.S.S.R.'s slot-3 counters.
        if (rec.nation == 4) {
          EXPECT_GE(slot_count(rec.builds[0].entries, rec.builds[0].ntypes, 3), 15);
        }
      });
}

// What the set-up restrictions demand at Done, as counts over the whole set-up pool and
// allowances: a pool short of them could never finish its set-up. Slots: any of `slots`
// together; air and naval: factors the allowances must reach.
struct restriction_need {
  std::vector<int> codes;
  int nation;
  std::vector<int> slots;
  int counters;
  int air;
  int naval;
  const char* what;
};

TEST(ScenarioPools, SetupRestrictionsCanBeMet) {
  const auto& d = data();
  const std::vector<restriction_need> needs = {
      {{1, 4}, 1, {0}, 2, 0, 0, "2-3 infantry in North Africa and in Lebanon-Syria"},
      {{1, 4}, 2, {2}, 3, 0, 0, "1-3 infantry at Malta, in Palestine and in Egypt"},
      {{1, 4}, 2, {5}, 1, 0, 0, "the light armour in Egypt"},
      {{1, 4}, 2, {10}, 3, 0, 27, "two fleets at Gibraltar, one in Egypt"},
      {{1, 4}, 2, {}, 0, 4, 0, "air at Malta, at Gibraltar and two factors in Egypt"},
      {{1, 4}, 4, {2}, 1, 0, 0, "2-3 infantry at Leningrad"},
      {{1, 4}, 4, {5}, 1, 0, 0, "armour at Moscow"},
      {{1, 4}, 4, {3}, 3, 0, 0, "garrisons at three hexes"},
      {{1, 4, 2}, 6, {3}, 3, 0, 0, "2-3 infantry in Albania and two in Libya"},
      {{2}, 2, {2}, 1, 0, 0, "1-3 infantry in Syria"},
      {{2}, 2, {0}, 2, 0, 0, "two 3-4 infantry in Egypt"},
      {{2}, 2, {9}, 1, 5, 0, "the 5-factor air unit in Egypt"},
      {{2}, 5, {0, 2}, 1, 0, 0, "infantry in Libya"},
      {{2}, 5, {4, 5}, 1, 0, 0, "armour in Libya"},
      {{2}, 40, {0}, 1, 0, 0, "2-3 infantry in North Africa"},
      {{3}, 2, {0}, 3, 0, 0, "3-4 infantry in the Mediterranean"},
      {{3}, 2, {4}, 2, 0, 0, "4-5 armour in the Mediterranean"},
      {{3}, 2, {10}, 4, 0, 36, "9-factor fleets in the Mediterranean"},
  };
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    ASSERT_TRUE(d.files_ok[i]) << scenarios[i].file;
    const auto& f = *d.files[i];
    for (const auto& need : needs) {
      if (!std::count(need.codes.begin(), need.codes.end(), scenarios[i].code)) continue;
      SCOPED_TRACE(where(scenarios[i], need.nation) + ": " + need.what);
      const auto* rec = find_record(f, need.nation);
      ASSERT_NE(rec, nullptr);
      int counters = 0;
      for (int slot : need.slots) counters += pool_count(*rec, slot);
      EXPECT_GE(counters, need.counters);
      EXPECT_GE(rec->setup_air, need.air);
      EXPECT_GE(rec->setup_naval, need.naval);
    }
  }
}

TEST(ScenarioPools, EachNationsTypesAreDistinctAndInSlotOrder) {
  const auto& d = data();
  for (std::size_t i = 0; i < scenarios.size(); ++i) {
    ASSERT_TRUE(d.files_ok[i]) << scenarios[i].file;
    const auto& f = *d.files[i];
    // French, Vichy and Free French counters change nationality within group 1.
    std::map<int, std::map<std::tuple<int, int, int>, int>> sizes_by_owner;
    for (int r = 0; r < f.nation_count; ++r) {
      const auto& rec = f.nations[static_cast<std::size_t>(r)];
      SCOPED_TRACE(where(scenarios[i], rec.nation));
      const int owner = rec.inf_num == 1 ? 1 : rec.nation;
      std::set<int> slots;
      for (int e = 0; e < rec.setup_types; ++e)
        slots.insert(rec.setup_pool[static_cast<std::size_t>(e)].type - 1);
      for (int s = 0; s <= rec.new_sets; ++s) {
        const auto& set = rec.builds[static_cast<std::size_t>(s)];
        for (int e = 0; e < set.ntypes; ++e)
          slots.insert(set.entries[static_cast<std::size_t>(e)].type - 1);
      }
      for (int slot : slots) {
        const auto& t = type_of(rec, slot);
        const auto key = std::make_tuple(
            int{t.kind}, t.kind == kind_ground ? int{t.ground_class} : 0, int{t.factors});
        auto [it, fresh] = sizes_by_owner[owner].emplace(key, slot);
        EXPECT_TRUE(fresh || it->second == slot)
            << "slots " << it->second << " and " << slot << " hold the same size";
      }
      // The computer's pool choice counts the non-empty slots below a ground slot.
      int last_ground = -1, first_other = 99;
      for (int e = 0; e < rec.setup_types; ++e) {
        const int slot = rec.setup_pool[static_cast<std::size_t>(e)].type - 1;
        if (type_of(rec, slot).kind == kind_ground)
          last_ground = std::max(last_ground, slot);
        else
          first_other = std::min(first_other, slot);
      }
      EXPECT_LT(last_ground, first_other) << "an air or naval slot below a ground slot";
    }
  }
}

}  // namespace
}  // namespace game::dataset

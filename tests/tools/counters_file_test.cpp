// Checks over the built "counter.bin": its layout and the counter types the rules rely on.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "scenario_dataset.h"

namespace game::dataset {
namespace {

// Holds the counter definitions of the data set to what the game's rules assume of them. The first
// test parses the raw bytes itself and pins the layout, while the later ones read the already
// parsed groups through data() and stop at once if that parse failed. From there the checks
// narrow: each record alone, then the mix of sizes within a major's group, then single slots named
// by group and type. Groups count from 1 in messages and in the case table but from 0 in the
// arrays, whereas types count from 0 in both.
std::string type_name(int group, int type) {
  return "group " + std::to_string(group) + " type " + std::to_string(type);
}

// A failed parse ends the test here with the parser's reason, since the group sizes would mean
// nothing after it.
TEST(CounterFile, ParsesToItsEndWithTheGroupSizes) {
  const auto bytes = read_data_file("counter.bin");
  counter_groups groups;
  std::string why;
  ASSERT_TRUE(parse_counters(bytes, groups, why)) << why;
  const std::array<std::size_t, 8> sizes = {15, 17, 15, 16, 17, 17, 13, 10};
  for (int g = 0; g < 8; ++g) {
    EXPECT_EQ(groups[static_cast<std::size_t>(g)].size(), sizes[static_cast<std::size_t>(g)])
        << "group " << g + 1;
  }
  EXPECT_EQ(bytes.size(), 55192u);
  const auto zero = placeholders_zero(bytes);
  // The count is the sum of the eight group sizes, 15+17+15+16+17+17+13+10 = 120, so a type added
  // to a group changes this number, that group's size and the byte count together.
  EXPECT_EQ(zero.size(), 120u);
  for (std::size_t i = 0; i < zero.size(); ++i) {
    EXPECT_TRUE(zero[i]) << "record " << i << " of the file: picture pointer not 0";
  }
}

// Every record alone: kinds, the sizes the loss choice and the loss
// takers know, and a picture that is not blank.
TEST(CounterFile, EveryTypeHasAUsableDefinition) {
  const auto& d = data();
  ASSERT_TRUE(d.counters_ok);
  // Each pair is ground class, then factors. Both must match one entry together: class 3 with 1
  // factor passes, class 3 with 2 fails although each number occurs somewhere in the set.
  const std::set<std::pair<int, int>> ground_sizes = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3},
                                                      {2, 4}, {2, 5}, {3, 1}, {4, 2}, {4, 3}};
  for (int g = 0; g < 8; ++g) {
    const auto& types = d.groups[static_cast<std::size_t>(g)];
    for (std::size_t t = 0; t < types.size(); ++t) {
      SCOPED_TRACE(type_name(g + 1, static_cast<int>(t)));
      const auto& r = types[t];
      // Stays true only while every byte read is 0, so a single non-zero byte makes the picture
      // count as drawn.
      bool blank = true;
      for (auto byte : r.picture) blank = blank && byte == 0;
      EXPECT_FALSE(blank) << "picture left empty";
      switch (r.kind) {
        case kind_ground:
          EXPECT_TRUE(ground_sizes.count({r.ground_class, r.factors}))
              << "class " << r.ground_class << " factors " << r.factors;
          EXPECT_GE(r.movement, 0);
          EXPECT_LE(r.movement, 6);
          // Comparing the two conditions tests both directions: a replacement that can move fails,
          // and so does any other ground class with movement 0.
          EXPECT_EQ(r.movement == 0, r.ground_class == class_replacement);
          break;
        case kind_air:
          // The extra parentheses keep the commas of the braced list from being taken as separate
          // macro arguments.
          EXPECT_TRUE((std::set<int>{1, 2, 3, 5}.count(r.factors))) << r.factors;
          EXPECT_EQ(r.movement, 4);
          EXPECT_EQ(r.ground_class, 0) << "the computer reads offset 8 as the ground class";
          break;
        case kind_naval:
          EXPECT_TRUE((std::set<int>{1, 2, 4, 6, 8, 9}.count(r.factors))) << r.factors;
          EXPECT_EQ(r.naval_extra, 0) << "a set-up script reads the factors as an int16";
          break;
        default:
          ADD_FAILURE() << "kind " << int{r.kind};
      }
    }
  }
}

// The majors' merging, breakdown and fleet building need exactly these sizes, and the
// palette's fleet cell shows the first naval slot, which must be the 9-factor fleet.
TEST(CounterFile, MajorsHaveEveryAirAndNavalSize) {
  const auto& d = data();
  ASSERT_TRUE(d.counters_ok);
  for (int g = 0; g < 6; ++g) {
    SCOPED_TRACE("group " + std::to_string(g + 1));
    const auto& types = d.groups[static_cast<std::size_t>(g)];
    // Multisets keep duplicates, so a second 9-factor fleet in a group fails the comparison just
    // as a missing size does.
    std::multiset<int> air, naval;
    int first_naval = 0;
    for (const auto& r : types) {
      if (r.kind == kind_air) air.insert(r.factors);
      if (r.kind == kind_naval) {
        // Must come before the insert, because an empty set is what marks the first naval slot.
        // With no naval type at all the value stays 0 and fails against 9.
        if (naval.empty()) first_naval = r.factors;
        naval.insert(r.factors);
      }
    }
    EXPECT_EQ(air, (std::multiset<int>{1, 2, 3, 5}));
    EXPECT_EQ(naval, (std::multiset<int>{1, 2, 4, 6, 8, 9}));
    EXPECT_EQ(first_naval, 9);
  }
}

// One required slot: group from 1, type from 0, so {1, 7} means the eighth type of the first
// group. The predicate decides, and the text only labels a failure.
struct fixed_type {
  int group;
  int type;
  const char* what;
  std::function<bool(const counter_record&)> holds;
};

// Exact match on all three numbers: "2-3 infantry" is class_infantry with 2 factors and movement
// 3.
bool ground(const counter_record& r, int cls, int factors, int movement) {
  return r.kind == kind_ground && r.ground_class == cls && r.factors == factors &&
         r.movement == movement;
}

// Types that set-up refusal texts, restrictions, scripts and computer-level sets name.
TEST(CounterFile, FixedTypesHoldWhatTheRulesName) {
  const auto& d = data();
  ASSERT_TRUE(d.counters_ok);
  auto is_ground = [](const counter_record& r) { return r.kind == kind_ground; };
  // Captures the factor count by value, so the returned predicate stays valid after this call ends
  // and can be stored in the table.
  auto fleet = [](int f) {
    return [f](const counter_record& r) { return r.kind == kind_naval && r.factors == f; };
  };
  auto air = [](int f) {
    return [f](const counter_record& r) { return r.kind == kind_air && r.factors == f; };
  };
  // A slot may appear more than once, and every row for it must hold: group 2 type 0 must be a 3-4
  // infantry and also satisfy the plain ground row.
  const std::vector<fixed_type> cases = {
      {1, 0, "2-3 infantry", [](auto& r) { return ground(r, class_infantry, 2, 3); }},
      {1, 7, "9-factor fleet", fleet(9)},
      {2, 0, "3-4 infantry", [](auto& r) { return ground(r, class_infantry, 3, 4); }},
      {2, 2, "1-3 infantry", [](auto& r) { return ground(r, class_infantry, 1, 3); }},
      {2, 4, "4-5 armor", [](auto& r) { return ground(r, class_armor, 4, 5); }},
      {2, 9, "not ground (stacked on two ground counters)", std::not_fn(is_ground)},
      {2, 10, "9-factor fleet", fleet(9)},
      {3, 7, "5-factor air (the box move)", air(5)},
      {3, 8, "9-factor fleet (the box move)", fleet(9)},
      {4, 3, "infantry (the neutral garrison)",
       [](auto& r) { return r.kind == kind_ground && r.ground_class == class_infantry; }},
      {4, 5, "ground of 3 factors or more",
       [](auto& r) { return r.kind == kind_ground && r.factors >= 3; }},
      {5, 0, "infantry",
       [](auto& r) { return r.kind == kind_ground && r.ground_class == class_infantry; }},
      {5, 2, "infantry",
       [](auto& r) { return r.kind == kind_ground && r.ground_class == class_infantry; }},
      {5, 4, "armour",
       [](auto& r) { return r.kind == kind_ground && r.ground_class == class_armor; }},
      {5, 5, "armour",
       [](auto& r) { return r.kind == kind_ground && r.ground_class == class_armor; }},
      {5, 1, "airborne or not ground (no stacking in Berlin)",
       [](auto& r) { return r.kind != kind_ground || r.ground_class == class_airborne; }},
      {5, 6, "1-factor air", air(1)},
      {5, 9, "5-factor air (the 5-4 air unit)", air(5)},
      {6, 12, "6-factor naval (the 1944 Italian fleet)", fleet(6)},
      // Computer-level counter sets.
      {1, 1, "ground", is_ground},
      {1, 2, "ground", is_ground},
      {2, 0, "ground", is_ground},
      {2, 4, "ground", is_ground},
      {3, 0, "ground", is_ground},
      {3, 2, "ground", is_ground},
      {3, 3, "ground", is_ground},
      {4, 0, "ground", is_ground},
      {4, 3, "ground", is_ground},
      {4, 4, "ground", is_ground},
      {5, 0, "ground", is_ground},
      {5, 3, "ground", is_ground},
      {5, 5, "ground", is_ground},
      {6, 0, "ground", is_ground},
      {6, 1, "ground", is_ground},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(type_name(c.group, c.type) + ": " + c.what);
    const auto& types = d.groups[static_cast<std::size_t>(c.group - 1)];
    // Guards the indexing below: group 6 type 12 needs at least 13 types. A slot out of range ends
    // the whole test, so later rows and the Vichy check are not reached.
    ASSERT_LT(static_cast<std::size_t>(c.type), types.size());
    EXPECT_TRUE(c.holds(types[static_cast<std::size_t>(c.type)]));
  }
  // Vichy France receives France's slots 3..12, and its set-up places only 1-factor air.
  bool vichy_air = false;
  // Both ends are included, ten slots in all, and one match among them is enough. The indexing
  // relies on group 1 having at least 13 types; the layout test expects 15.
  for (int t = 3; t <= 12; ++t) {
    const auto& r = d.groups[0][static_cast<std::size_t>(t)];
    vichy_air = vichy_air || (r.kind == kind_air && r.factors == 1);
  }
  EXPECT_TRUE(vichy_air) << "group 1 has no 1-factor air type in slots 3..12";
}

}  // namespace
}  // namespace game::dataset

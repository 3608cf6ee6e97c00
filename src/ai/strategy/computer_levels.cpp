// The handicaps of the computer levels, each row a list of effects applied in order.
#include "ai/strategy/computer_levels.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/records.h"
#include "data/state.h"
#include "play/setup.h"
#include "ui/state.h"
#include "ui/status_menu.h"

namespace game {

namespace {

// The fields a scaling touches, applied in this order.
enum field_bits : int {
  // Each bit picks one field of a nation record, and op_scale carries the mask in effect::amount.
  // brp_figures is 2 + 4 + 8 = 14 and leaves the growth rate alone; all_four is 15.
  field_growth = 1,
  field_base = 2,
  field_total = 4,
  field_limit = 8,
  brp_figures = field_base | field_total | field_limit,
  all_four = field_growth | brp_figures,
};

enum effect_op : std::uint8_t { op_scale, op_air, op_naval, op_set, op_slot, op_economy };

// Only the op tells what amount means, so build effects through the helpers below. They fill the
// fields by position, so reordering the members would silently change each row.
struct effect {
  effect_op op = op_scale;
  int nation = 0;
  int amount = 0;     // fields of a scaling, factors added, times a set, counters of a slot
  double factor = 0;  // the scaling factor
  int slot = 0;
};

// These numbers index nation_table directly. The four Allied majors must stay consecutive, because
// add_each_allied loops from france to soviet_union.
constexpr int france = 1, britain = 2, united_states = 3, soviet_union = 4, germany = 5, italy = 6;

// The counter sets: (slot, count) pairs of each major.
struct slot_count {
  int slot, count;
};
// A nation outside the six majors gets an empty list, so op_set adds no counters for it.
std::vector<slot_count> counter_set(int nation) {
  switch (nation) {
    case france:
      return {{0, 3}, {1, 2}, {2, 1}};
    case britain:
      return {{0, 2}, {4, 1}};
    case united_states:
      return {{0, 3}, {2, 1}, {3, 1}};
    case soviet_union:
      return {{0, 5}, {3, 1}, {4, 2}};
    case germany:
      return {{0, 7}, {3, 1}, {5, 3}};
    case italy:
      return {{0, 1}, {1, 1}};
    default:
      return {};
  }
}

using row = std::vector<effect>;

effect scale(int nation, int fields, double f) { return {op_scale, nation, fields, f, 0}; }
effect air(int nation, int n) { return {op_air, nation, n, 0, 0}; }
effect naval(int nation, int n) { return {op_naval, nation, n, 0, 0}; }
effect set(int nation, int times = 1) { return {op_set, nation, times, 0, 0}; }
effect slot(int nation, int s, int count = 1) { return {op_slot, nation, count, 0, s}; }

void add_each_allied(row& r, int fields, double f) {
  for (int n = france; n <= soviet_union; ++n) r.push_back(scale(n, fields, f));
}

// United States BRP figures, Allied growth, then Germany and Italy strengthened: Allied 1, 2.
row favour_axis(double us, double allied_growth, double axis, bool full) {
  // The United States gets two separate scalings: its BRP figures by `us` here, then its growth
  // rate by allied_growth with the other Allies.
  row r{scale(united_states, brp_figures, us)};
  add_each_allied(r, field_growth, allied_growth);
  r.push_back(scale(germany, all_four, axis));
  r.push_back(scale(italy, all_four, axis));
  // With full set, Germany gains a whole counter set of 7 + 1 + 3 = 11 counters. Otherwise it
  // gains five of slot 0 and one of slot 5, and Italy gets naval factors only.
  if (full) {
    r.insert(r.end(), {air(italy, 5), naval(italy, 9), set(italy), air(germany, 5),
                       naval(germany, 9), set(germany)});
  } else {
    r.insert(r.end(), {naval(italy, 9), air(germany, 5), slot(germany, 0, 5), slot(germany, 5)});
  }
  return r;
}

// The Allied counters of Allied level 4 and Axis level 2, then Germany's and Italy's cuts.
void add_level4_tail(row& r) {
  r.insert(r.end(), {slot(france, 0, 2), slot(france, 1), slot(france, 2), naval(britain, 9),
                     slot(britain, 0), slot(britain, 4), naval(united_states, 9),
                     slot(united_states, 0, 3), slot(soviet_union, 0, 3), slot(soviet_union, 3),
                     slot(soviet_union, 4), scale(germany, brp_figures, 0.85),
                     scale(germany, field_growth, 0.9), scale(italy, field_growth, 0.9)});
}

// Allied levels 5, 7 and 8: the Allies strengthened by f with the given additions and sets.
row favour_allies(double f, int mult, int britain_set, int britain_naval, int britain_air,
                  double german_brp, double axis_growth) {
  row r;
  add_each_allied(r, all_four, f);
  // mult scales the additions of France, the United States and the Soviet Union; Britain's amounts
  // are passed separately. With mult 2, France gets 10 air factors and two sets, which is 6, 4 and
  // 2 counters of slots 0, 1 and 2.
  r.insert(r.end(),
           {air(france, 5 * mult), set(france, mult), naval(britain, britain_naval),
            air(britain, britain_air), set(britain, britain_set), naval(united_states, 9 * mult),
            air(united_states, 10 * mult), set(united_states, mult), air(soviet_union, 5 * mult),
            set(soviet_union, mult)});
  // A german_brp of 0 means no cut at all, not a scaling to zero. An axis_growth of 0, by
  // contrast, is applied and brings both growth rates down to 0, as at Allied level 8.
  if (german_brp > 0) r.push_back(scale(germany, brp_figures, german_brp));
  r.push_back(scale(germany, field_growth, axis_growth));
  r.push_back(scale(italy, field_growth, axis_growth));
  return r;
}

// Level 3 has no case and so gets an empty row, which changes nothing, like a level out of range.
row allied_row(int level) {
  switch (level) {
    case 1:
      return favour_axis(0.6, 0.8, 1.2, true);
    case 2:
      return favour_axis(0.8, 0.9, 1.1, false);
    case 4: {
      row r;
      add_each_allied(r, all_four, 1.1);
      add_level4_tail(r);
      return r;
    }
    case 5:
      return favour_allies(1.2, 1, 1, 18, 5, 0.7, 0.8);
    case 6:
      return {effect{op_economy}};
    case 7:
      return favour_allies(1.4, 2, 2, 36, 10, 0.7, 0.6);
    case 8:
      return favour_allies(2.0, 4, 8, 36, 40, 0, 0);
    default:
      return {};
  }
}

// Levels 1, 4 and 5 reuse Allied rows 5, 2 and 1, so a change to one of those rows also changes
// the Axis level that borrows it.
row axis_row(int level) {
  switch (level) {
    case 1:
      return allied_row(5);
    case 2: {
      row r;
      // Unlike Allied level 4, this raises only growth and the BRP base by 1.1; the total and the
      // spending limit keep their values.
      add_each_allied(r, field_growth | field_base, 1.1);
      add_level4_tail(r);
      return r;
    }
    case 4:
      return allied_row(2);
    case 5:
      return allied_row(1);
    case 6:
      return {effect{op_economy}};
    case 7: {
      row r{scale(united_states, brp_figures, 0.6)};
      add_each_allied(r, field_growth, 0.6);
      r.insert(r.end(), {scale(germany, all_four, 1.4), scale(italy, all_four, 1.4), air(italy, 10),
                         naval(italy, 18), set(italy, 2), air(germany, 10), naval(germany, 18),
                         set(germany, 2)});
      return r;
    }
    case 8: {
      row r;
      // The factor 0 sets the growth rate of all four Allied majors to zero; their BRP figures are
      // left as they were.
      add_each_allied(r, field_growth, 0);
      r.insert(r.end(), {scale(germany, all_four, 2.0), scale(italy, all_four, 2.0), air(italy, 40),
                         naval(italy, 18), set(italy, 8), air(germany, 20), naval(germany, 36),
                         set(germany, 4)});
      return r;
    }
    default:
      return {};
  }
}

// trunc(value x f) in double precision, clamped to the field's range.
int scaled(int value, double f, int low, int high) {
  // The clamp works on the double, before the cast, because converting a double outside the range
  // of int is undefined. The cast then drops the fraction: 33 x 0.85 = 28.05 gives 28.
  const double product = static_cast<double>(value) * f;
  const double clamped = std::clamp(product, static_cast<double>(low), static_cast<double>(high));
  return static_cast<int>(clamped);
}

// The sum is formed as an int and then held at the byte's limits, so 250 + 9 gives 255 instead of
// wrapping round to 3.
std::uint8_t byte_sum(int value, int add) {
  return static_cast<std::uint8_t>(std::clamp(value + add, 0, 255));
}

// Negative figures are kept and truncate towards zero: -10 x 0.85 = -8.5 gives -8.
std::int16_t scaled_brps(std::int16_t value, double f) {
  return static_cast<std::int16_t>(scaled(value, f, -32768, 32767));
}

void apply_effect(const effect& e) {
  // An op_economy effect leaves nation at 0, so r then refers to entry 0 and isn't used.
  nation_record& r = nation_table[static_cast<std::size_t>(e.nation)];
  switch (e.op) {
    case op_scale:
      if ((e.amount & field_growth) != 0)
        r.growth_rate = static_cast<std::uint8_t>(scaled(r.growth_rate, e.factor, 0, 255));
      if ((e.amount & field_base) != 0) r.brp_base = scaled_brps(r.brp_base, e.factor);
      if ((e.amount & field_total) != 0) r.brp_total = scaled_brps(r.brp_total, e.factor);
      if ((e.amount & field_limit) != 0) r.spending_limit = scaled_brps(r.spending_limit, e.factor);
      break;
    case op_air:
      r.air_left = byte_sum(r.air_left, e.amount);
      break;
    case op_naval:
      r.naval_left = byte_sum(r.naval_left, e.amount);
      break;
    case op_set:
      for (int i = 0; i < e.amount; ++i) {
        for (const slot_count& s : counter_set(e.nation)) {
          for (int k = 0; k < s.count; ++k) add_pool_counter(e.nation, s.slot);
        }
      }
      break;
    case op_slot:
      for (int k = 0; k < e.amount; ++k) add_pool_counter(e.nation, e.slot);
      break;
    case op_economy:
      modify_economy();
      break;
  }
}

}  // namespace

// The two rows stack on the same records, and each scaling truncates before the next. With Allied
// level 5 and Axis level 1 an Allied growth rate of 24 goes to 28, then 33, where a single factor
// of 1.44 would give 34. A second call would compound everything again.
void apply_computer_level() {
  for (const effect& e : allied_row(allied_level)) apply_effect(e);
  for (const effect& e : axis_row(axis_level)) apply_effect(e);
}

}  // namespace game

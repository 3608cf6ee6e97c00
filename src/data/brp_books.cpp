// The BRP books.
#include "data/brp_books.h"

#include <array>
#include <cstdio>

#include "data/records.h"
#include "data/saved_globals.h"
#include "data/state.h"

namespace game {

namespace {

// Keeps a ledger beside the nation table: add_brps changes a total and records the change by
// nation and cause, and set_brps goes through it. open_brp_books takes the current totals as the
// starting point; brp_books_balance then compares opening plus booked amounts with the live
// totals, so a total written directly shows up as a mismatch. Convoy figures gather in one running
// entry until close_convoy_books compares and clears it, so each convoy must be closed before the
// next is charged.
struct convoy_entry {
  int charged = 0;
  int arrived = 0;
  int lost = 0;
};

// The arrays are indexed by the nation number itself, so slot 0 stays unused.
struct books {
  std::array<int, major_count + 1> opening{};
  std::array<std::array<int, brp_cause_count>, major_count + 1> booked{};
  convoy_entry convoy;        // the convoy being charged or sailing
  bool convoy_fault = false;  // a closed convoy did not add up
  convoy_entry bad_convoy;
};
books ledger;

bool is_major(int nation) { return nation >= 1 && nation <= major_count; }

}  // namespace

void add_brps(int nation, int amount, brp_cause cause) {
  if (nation < 1 || nation >= nation_count) return;
  nation_record& n = nation_table[static_cast<std::size_t>(nation)];
  const int before = n.brp_total;
  // The cast wraps a sum outside 16 bits: 32000 + 1000 is stored as -32536. The change is
  // therefore measured from the stored value, -64536 here, and the books still match the total.
  n.brp_total = static_cast<std::int16_t>(before + amount);
  if (!is_major(nation)) return;
  const int change = n.brp_total - before;
  ledger.booked[static_cast<std::size_t>(nation)][static_cast<std::size_t>(cause)] += change;
  // A charge arrives as a negative change, so it is subtracted: a change of -30 raises charged by
  // 30.
  if (cause == brp_cause::convoy_charged) ledger.convoy.charged -= change;
  if (cause == brp_cause::convoy_arrived) ledger.convoy.arrived += change;
}

void set_brps(int nation, int value, brp_cause cause) {
  if (nation < 1 || nation >= nation_count) return;
  add_brps(nation, value - nation_table[static_cast<std::size_t>(nation)].brp_total, cause);
}

void open_brp_books() {
  ledger = books{};
  for (int n = 1; n <= major_count; ++n) {
    ledger.opening[static_cast<std::size_t>(n)] = nation_table[static_cast<std::size_t>(n)].brp_total;
  }
}

int booked_brps(int nation, brp_cause cause) {
  if (!is_major(nation)) return 0;
  return ledger.booked[static_cast<std::size_t>(nation)][static_cast<std::size_t>(cause)];
}

void note_convoy_loss(int amount) { ledger.convoy.lost += amount; }

void close_convoy_books() {
  const convoy_entry& c = ledger.convoy;
  // Only the first fault is kept until the books reopen; later convoys cannot overwrite its
  // figures.
  if (!ledger.convoy_fault && c.charged != c.arrived + c.lost) {
    ledger.convoy_fault = true;
    ledger.bad_convoy = c;
  }
  ledger.convoy = {};
}

bool brp_books_balance(std::string& why) {
  char text[160];
  for (int n = 1; n <= major_count; ++n) {
    int expected = ledger.opening[static_cast<std::size_t>(n)];
    for (int amount : ledger.booked[static_cast<std::size_t>(n)]) expected += amount;
    const int total = nation_table[static_cast<std::size_t>(n)].brp_total;
    if (total != expected) {
      std::snprintf(text, sizeof text, "major %d holds %d BRPs, the books say %d", n, total, expected);
      why = text;
      return false;
    }
  }
  int pending = 0;
  for (int n = 1; n <= major_count; ++n) pending += nation_table[static_cast<std::size_t>(n)].pending_grant;
  if (pending != murmansk_grants[0] + murmansk_grants[1]) {
    std::snprintf(text, sizeof text, "pending grants %d, lend-lease under way %d + %d", pending,
                  murmansk_grants[0], murmansk_grants[1]);
    why = text;
    return false;
  }
  if (ledger.convoy_fault) {
    const convoy_entry& c = ledger.bad_convoy;
    std::snprintf(text, sizeof text, "a convoy charged %d BRPs, %d arrived and %d were lost", c.charged,
                  c.arrived, c.lost);
    why = text;
    return false;
  }
  why.clear();
  return true;
}

}  // namespace game

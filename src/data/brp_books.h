// The BRP books: every change of a major's BRP total goes through add_brps, which records it
// under its cause, so that a test (or a developer) can prove that no BRPs were made from
// nothing or lost on the way: the totals are their opening figures plus what was recorded,
// the undelivered lend-lease is held by its granters, and every convoy's charge is what
// arrived plus what was lost. Nothing here is saved; the books reopen at every start of play,
// after a load and after each year's base calculation.
#pragma once

#include <cstdint>
#include <string>

namespace game {

// Why a BRP total changed: one cause per rule that moves BRPs.
enum class brp_cause : std::uint8_t {
  build,                 // units built or placed for BRPs (and their refund)
  offensive,             // offensive options bought
  declaration,           // declarations of war and their penalties
  sw_purchase,           // strategic warfare factors bought or sold back
  grant_out,             // a grant made
  grant_in,              // a grant received
  lend_lease_charged,    // lend-lease taken from its granter
  lend_lease_delivered,  // lend-lease reaching the U.S.S.R.
  lend_lease_recalled,   // lend-lease given back to its granter
  convoy_charged,        // a convoy grant taken from its granter
  convoy_arrived,        // what a convoy brought to the U.S.S.R.
  persian_route,         // the price of opening the Persian route
  sw_loss,               // strategic warfare losses of a game turn
  base_deficit,          // the year start: the strategic warfare deficit
  base_growth,           // the year start: growth and the new base
  base_conquests,        // the year start: conquests, Leningrad and Moscow
  base_floor,            // the year start: a negative total raised to 0
  cooperative_conquest,  // BRPs of a cooperative conquest divided
  penalty,               // garrison and minor-country penalties
  us_entry,              // the United States' charge for entering the war
  conquered,             // a conquered major's total set to 0
  city_capture,          // BRPs held at Leningrad and Moscow taken
  editor,                // the status menu's economy editors
  conquest,              // BRPs of conquered and activated countries passing between holders
  vichy,                 // the price of a Vichy activation or deactivation attempt
};
constexpr int brp_cause_count = static_cast<int>(brp_cause::vichy) + 1;

// Adds the amount (negative: subtracts) to the BRP total of the nation and books it for a
// major. The total keeps its 16-bit width; the books record the change actually made.
void add_brps(int nation, int amount, brp_cause cause);
// Sets the total to the value through add_brps.
void set_brps(int nation, int value, brp_cause cause);
// Takes the current totals as the opening figures and clears what was recorded.
void open_brp_books();
// The BRPs recorded under a cause for a major since the books opened.
int booked_brps(int nation, brp_cause cause);
// Convoys: a convoy's charge is booked by add_brps (convoy_charged), its arrival by add_brps
// (convoy_arrived); what it lost on the way is noted here, and close_convoy_books ends it.
void note_convoy_loss(int amount);
void close_convoy_books();
// True when the books balance; otherwise `why` says what does not (naming the major).
bool brp_books_balance(std::string& why);

}  // namespace game

// The figures of the status pages and charts, worked out from the records.
#include "ui/status_figures.h"

#include <algorithm>

#include "data/brp_books.h"
#include "data/file_hooks.h"
#include "data/records.h"
#include "data/rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "data/text_lines.h"
#include "ui/map_view.h"

namespace game {

namespace {

// Works out what the status pages and charts show, reading the nation table, the hex map and the
// scenario globals afresh on each call. Small helpers turn a nation number or a hex into an
// alignment, where 1 counts as Allied and 2 as Axis, and the public functions build totals,
// colours and text lines on them. Nearly everything here only reads; clear_conquered_brps is the
// exception and changes the books. These numbers are subscripts of nation_table, so they must
// match its order.
constexpr int france = 1, britain = 2, united_states = 3, ussr = 4, germany = 5, italy = 6;
constexpr int vichy_france = 40;
constexpr std::size_t vic_cond_visible = 98;  // the page's 100-byte line reader
constexpr int victory_text_rows = 25;

bool is_nation(int n) { return n >= 0 && n < nation_count; }

// A number outside the table yields one shared blank record, so callers can read fields without a
// check of their own. The record is static, which keeps the returned reference valid.
const nation_record& nation(int n) {
  static const nation_record none{};
  return is_nation(n) ? nation_table[static_cast<std::size_t>(n)] : none;
}

int alignment(int n) { return nation(n).setup_order; }
bool conquered(int n) { return nation(n).status == status_conquered; }

// The map is stored by column first, then row. Callers that take free coordinates must test for
// null, the answer off the map.
const hex_record* hex_at(int col, int row) {
  if (col < 0 || col >= map_cols || row < 0 || row >= map_rows) return nullptr;
  return &hex_map[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)];
}

// Off the map the answer is 0, which matches neither side in the tests for 1 and 2.
int controller_alignment(int col, int row) {
  const hex_record* hex = hex_at(col, row);
  return hex == nullptr ? 0 : alignment(hex_controller(*hex));
}

// An Allied bridgehead (a bridgehead counter of nationality 0). Neutral garrisons are of
// nationality 0 too, and take nothing.
bool has_allied_bridgehead(const hex_record& hex) {
  for (const unit_node* u = hex.units; u != nullptr; u = u->next) {
    if (u->kind == kind_bridgehead && u->nationality == 0) return true;
  }
  return false;
}

}  // namespace

// Replaces a null name by an empty one, since nation_column_lines appends the result to a
// std::string, which must not be given null.
const char* nation_display_name(int n) {
  const char* name = file_hooks.nation_name(n);
  return name != nullptr ? name : "";
}

// Reads only a's record, at b's entry, so swapping the arguments reads a different stored value.
// Bits outside relation_mask are dropped.
int relation_nibble(int a, int b) {
  if (!is_nation(a) || !is_nation(b)) return relation_none;
  return nation(a).relations[static_cast<std::size_t>(b)] & relation_mask;
}

// Tallies both sides in one pass over the map and then picks one. An objective whose controller
// has neither alignment counts for nobody, even with a bridgehead on it.
int count_objectives(int side) {
  int allied = 0;
  int axis = 0;
  for (int col = 0; col < map_cols; ++col) {
    for (int row = 0; row < map_rows; ++row) {
      // The loops stay within the limits hex_at checks, so the pointer cannot be null here.
      const hex_record& hex = *hex_at(col, row);
      if ((hex.terrain & terrain_objective) == 0) continue;
      int c = hex_controller(hex);
      // Vichy France is named separately so that its objectives count as Axis whatever its
      // alignment says.
      if (alignment(c) == 2 || c == vichy_france) {
        // An Allied bridgehead in an Axis-held objective takes it back.
        if (has_allied_bridgehead(hex)) {
          ++allied;
        } else {
          ++axis;
        }
      } else if (alignment(c) == 1) {
        ++allied;
      }
    }
  }
  // Any side other than 2 gets the Allied count.
  return side == 2 ? axis : allied;
}

int has_nation0_ground_unit(int col, int row) {
  const hex_record* hex = hex_at(col, row);
  if (hex == nullptr) return 0;
  for (const unit_node* u = hex->units; u != nullptr; u = u->next) {
    if (u->kind == kind_ground && u->nationality == 0) return 1;
  }
  return 0;
}

// Needs the U.S.S.R. aligned with the Allies plus one Allied hex from each group. For example,
// (44,28) with (42,17) opens the route, while all three inland hexes without a gulf hex do not.
int persian_route_is_open() {
  if (alignment(ussr) != 1) return 0;
  bool gulf = controller_alignment(43, 28) == 1 || controller_alignment(44, 28) == 1;
  bool inland = controller_alignment(42, 20) == 1 || controller_alignment(42, 17) == 1 ||
                controller_alignment(47, 23) == 1;
  return gulf && inland ? 1 : 0;
}

int objective_colour(int col, int row) {
  const hex_record* hex = hex_at(col, row);
  if (hex == nullptr) return 0;
  int a = alignment(hex_controller(*hex));
  // Tested before the Axis case: once the U.S.S.R. is conquered, a ground unit of nationality 0
  // turns even an Axis-held objective to colour 12.
  if (a == 1 || (conquered(ussr) && has_nation0_ground_unit(col, row) != 0)) return 12;
  if (a == 2) return 9;
  return 0;
}

void clear_conquered_brps() {
  // Starts at 1 because nation 0 is not one of the majors.
  for (int n = 1; n <= major_count; ++n) {
    if (conquered(n)) set_brps(n, 0, brp_cause::conquered);
  }
}

// Overwrites both results. Italy is left out in scenario 3 and France in scenarios 2 and 3, while
// the U.S.S.R. and the United States join the Allied sum only under the conditions below.
void side_brp_totals(int& axis, int& allied) {
  axis = nation(germany).brp_total;
  if (scenario != 3) axis += nation(italy).brp_total;
  allied = nation(britain).brp_total;
  if (scenario != 2 && scenario != 3) allied += nation(france).brp_total;
  // Relation 2 is what the status page calls allied. The last case covers a U.S.S.R. fighting
  // Germany after Britain and France have both fallen, when no such tie is required.
  bool soviet_with_west =
      relation_nibble(ussr, britain) == 2 || relation_nibble(france, ussr) == 2 ||
      relation_nibble(ussr, united_states) == 2 ||
      (mutually_at_war(ussr, germany) && conquered(britain) && conquered(france));
  if (soviet_with_west) allied += nation(ussr).brp_total;
  // Both conditions must hold: on turn 12 the American total is left out even if relation 2 is
  // already set.
  if (turn_number >= 13 &&
      (relation_nibble(united_states, britain) == 2 ||
       relation_nibble(france, united_states) == 2 || relation_nibble(ussr, united_states) == 2)) {
    allied += nation(united_states).brp_total;
  }
}

const char* nation_status_text(int n) {
  if (n == united_states || n == ussr) {
    return relation_nibble(n, britain) == 2 ? "Status: Allied" : "Status: Neutral";
  }
  if (n == italy) return relation_nibble(italy, germany) == 2 ? "Status: Axis" : "Status: Neutral";
  // Every alignment other than 1 reads as Axis here, 0 included.
  return alignment(n) == 1 ? "Status: Allied" : "Status: Axis";
}

// Uses the same turn 13 threshold as side_brp_totals, but only the tie with Britain counts.
int us_builds_shown() {
  return relation_nibble(united_states, britain) == 2 && turn_number >= 13 ? 1 : 0;
}

// Keeps the order of the arrays and drops conquered nations: with France conquered, the Allied
// list is 2, 3, 4. The result is empty when the whole side has fallen.
std::vector<int> front_option_majors() {
  static constexpr int axis_majors[] = {germany, italy};
  static constexpr int allied_majors[] = {france, britain, united_states, ussr};
  std::vector<int> majors;
  auto take = [&majors](int n) {
    if (!conquered(n)) majors.push_back(n);
  };
  if (phasing_side == 2) {
    for (int n : axis_majors) take(n);
  } else {
    for (int n : allied_majors) take(n);
  }
  return majors;
}

// Each entry has a left figure and a text; plain lines leave the figure empty. The order of the
// pushes is the order on the page.
std::vector<column_line> nation_column_lines(int n) {
  std::vector<column_line> lines;
  const nation_record& r = nation(n);
  auto line = [&lines](const std::string& text) { lines.push_back({"", text}); };
  line(std::string("Nation: ") + nation_display_name(n));
  if (r.status == status_conquered) {
    line("Status: Conquered");
    // Shows half the base, not brp_total, and the division drops the fraction: a base of 75 gives
    // 37.
    line("BRP Total: " + std::to_string(r.brp_base / 2));
    return lines;
  }
  line("BRP Base: " + std::to_string(r.brp_base));
  line("BRP Total: " + std::to_string(r.brp_total));
  line("Spending Limit: " + std::to_string(r.spending_limit));
  line("Spent This Turn: " + std::to_string(r.spent));
  line("Growth Rate: " + std::to_string(r.growth_rate) + "%");
  line(nation_status_text(n));
  line("");
  line("Allowable Builds");
  // The heading is already in the list, so it stands with nothing under it; the air and naval
  // lines are skipped as well.
  if (n == united_states && us_builds_shown() == 0) return lines;
  // Each slot is a chain of counters described by its first one, whose type supplies the text.
  // Empty slots and chains that are not ground units give no line.
  for (const unit_node* first : r.slots) {
    if (first == nullptr || first->kind != kind_ground || first->type_rec == nullptr) continue;
    const counter_type& t = *first->type_rec;
    std::string factors = std::to_string(t.factors);
    // Factors 4 and movement 6 give "4-6"; the default case below shows the factors alone.
    std::string pair = factors + "-" + std::to_string(t.movement);
    std::string what;
    switch (t.ground_class) {
      case class_infantry:
        what = pair + " Infantry";
        break;
      case class_armor:
        what = pair + " Armor";
        break;
      case class_airborne:
        what = pair + " Airborne";
        break;
      default:
        what = factors + " Replacement";
        break;
    }
    lines.push_back({std::to_string(count_list(first)), what});
  }
  if (r.air_left != 0) lines.push_back({std::to_string(r.air_left), "Air Left"});
  if (r.naval_left != 0) lines.push_back({std::to_string(r.naval_left), "Naval Left"});
  return lines;
}

std::vector<coloured_line> special_condition_lines() {
  std::vector<coloured_line> lines;
  if (ussr_may_declare != 0 && !mutually_at_war(ussr, germany)) {
    lines.push_back({"* The U.S.S.R. is free to DoW Germany and her Minor-Allies.", 0});
  }
  // State 5 is excluded because it has its own line below, so at most one Suez line appears; state
  // 1 gives none.
  if (suez_state != 1 && suez_state != 5) lines.push_back({"* The Suez Canal is unuseable.", 0});
  if (suez_state == 5) {
    lines.push_back({"* Allied blockade of the Suez Canal prevents the Axis from using it", 9});
  }
  if (persian_route_is_open() == 0) {
    lines.push_back({"* The Persian Lend-Lease route is not open.", 0});
  }
  if (siberian_transfer != 0) {
    lines.push_back({"The Victory Conditions have changed due to Free Siberian Transfer.", 0});
  }
  // The hex of London, the same coordinates as its entry in page_objectives.
  if (controller_alignment(12, 10) == 2) {
    lines.push_back({"Axis control of London limits U.S. Initial Deployments to 4 per turn", 0});
  }
  if (turn_number < 12) lines.push_back({"Anglo-French Cooperation rules are in effect", 0});
  if (conquered(france)) {
    struct colony {
      int nation;
      const char* name;
    };
    static constexpr colony colonies[] = {
        {28, " Tunisia "}, {37, " Algeria "}, {38, " Morocco "}, {33, " Lebanon-Syria "}};
    std::string free_french = "Free French Colonies";
    std::string vichy = "Vichy Colonies";
    for (const colony& c : colonies) {
      // Compares the controlling nation itself, not its alignment, so a colony held by a third
      // nation appears in neither line. Both headings are shown even with no colony after them.
      if (nation(c.nation).controller == britain) free_french += c.name;
      if (nation(c.nation).controller == vichy_france) vichy += c.name;
    }
    lines.push_back({free_french, 9});
    lines.push_back({vichy, 9});
  }
  return lines;
}

// Returns the character that starts the wanted section of the victory text. Free transfer selects
// the next digit, as '2' becomes '3' in scenario 1; scenario 3 has one text either way. An unknown
// scenario gives 0, for which victory_text_lines returns nothing.
char victory_text_key() {
  bool transfer = siberian_transfer != 0;
  switch (scenario) {
    case 1:
      return transfer ? '3' : '2';
    case 2:
      return transfer ? '5' : '4';
    case 3:
      return '6';
    case 4:
      return transfer ? '8' : '7';
    default:
      return 0;
  }
}

std::vector<std::string> victory_text_lines(std::span<const std::uint8_t> text, char key) {
  std::vector<std::string> shown;
  if (key == 0) return shown;
  std::vector<std::string> lines = text_lines(text);
  // The emptiness test must come first, as a blank line has no first character to compare.
  auto at = std::find_if(lines.begin(), lines.end(),
                         [key](const std::string& l) { return !l.empty() && l[0] == key; });
  if (at == lines.end()) return shown;
  // Starts after the key's own line and stops at 25 rows or the end of the text, not at the next
  // key. A key at index 30 shows indexes 31 to 55.
  for (++at; at != lines.end() && static_cast<int>(shown.size()) < victory_text_rows; ++at) {
    shown.push_back(cut_line(*at, vic_cond_visible));
  }
  return shown;
}

// Three fronts of 14 entries: name, column, row. count_objectives goes by the terrain flag and not
// by this table, so moving an objective means changing both.
const objective_entry page_objectives[3][objectives_per_front] = {
    {{"Astrakhan", 42, 17},
     {"Dnepropetrovsk", 33, 16},
     {"Grozny", 42, 20},
     {"Kharkov", 34, 14},
     {"Krakow", 24, 15},
     {"Leningrad", 29, 3},
     {"Lvov", 26, 15},
     {"Maikop", 37, 20},
     {"Riga", 26, 7},
     {"Moscow", 34, 7},
     {"Smolensk", 31, 9},
     {"Stalingrad", 39, 13},
     {"Stockholm", 24, 4},
     {"Warsaw", 25, 12}},
    {{"Antwerp", 14, 11},
     {"Berlin", 20, 11},
     {"Birmingham", 11, 9},
     {"Bonn", 16, 13},
     {"Breslau", 23, 14},
     {"Budapest", 23, 18},
     {"Essen", 17, 12},
     {"Leipzig", 19, 13},
     {"Lyons", 14, 18},
     {"London", 12, 10},
     {"Manchester", 12, 8},
     {"Marseilles", 13, 21},
     {"Oslo", 20, 2},
     {"Paris", 13, 14}},
    {{"Alexandria", 31, 37},
     {"Athens", 26, 29},
     {"Belgrade", 23, 21},
     {"Genoa", 16, 20},
     {"Gibraltar", 4, 26},
     {"Istanbul", 29, 25},
     {"Madrid", 6, 21},
     {"Malta", 19, 32},
     {"Mosul", 41, 30},
     {"Milan", 16, 19},
     {"Ploesti", 27, 21},
     {"Rome", 18, 24},
     {"Suez", 33, 38},
     {"Tripoli", 18, 34}},
};

}  // namespace game

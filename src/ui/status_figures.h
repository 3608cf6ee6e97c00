// The figures the status pages and charts show, worked out from the records; none of them
// changes the game except clear_conquered_brps.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace game {

// The display name of a nation ("" while the names are not loaded).
const char* nation_display_name(int nation);

// The low nibble of a's relation toward b: 1 at war, 2 allied (bits 4 and 5 mark this
// turn's declarations and are not part of the relation).
int relation_nibble(int a, int b);

// The number of objective hexes that count for the side (1 Allies, 2 Axis; any other value
// gives the Allied count).
int count_objectives(int side);
// 1 when the hex holds a ground unit of nationality 0 (a neutral garrison counter).
int has_nation0_ground_unit(int col, int row);
// The route test of the Persian lend-lease route, without touching the grants under way.
int persian_route_is_open();
// 12 blue (Allied), 9 red (Axis) or 0 black: the colour of an objective's name.
int objective_colour(int col, int row);
// Sets the BRP total of every conquered major to 0.
void clear_conquered_brps();

// The BRP totals of the two sides as the nation status chart counts them.
void side_brp_totals(int& axis, int& allied);
// The status line of major n's column ("Status: Allied" ...).
const char* nation_status_text(int nation);
// 1 when the United States column lists its builds (at war beside Britain from turn 13).
int us_builds_shown();

// The majors of the phasing side whose front options the chart's header lists: Germany and
// Italy, or France, Britain, the United States and the Soviet Union; none conquered.
std::vector<int> front_option_majors();

// One line of a major's column of the nation status chart: the count of a build line (""
// for the others) and its text; a line with neither is the gap before "Allowable Builds".
struct column_line {
  std::string count;
  std::string text;
};
std::vector<column_line> nation_column_lines(int nation);

// One line of a page in its colour.
struct coloured_line {
  std::string text;
  int colour = 0;
};
// The special conditions in force, in page order (empty: none).
std::vector<coloured_line> special_condition_lines();

// The section key of "vic_cond.txt" for the scenario and the Free Siberian Transfer.
char victory_text_key();
// Up to 25 lines after the first line that starts with the key, each cut to what the
// page's 100-byte reader shows; nothing when the key is missing. The search and the read
// both stop at the end of the text.
std::vector<std::string> victory_text_lines(std::span<const std::uint8_t> text, char key);

// The objectives of the page by front: name and hex.
struct objective_entry {
  const char* name;
  std::uint8_t col;
  std::uint8_t row;
};
constexpr int objectives_per_front = 14;
extern const objective_entry page_objectives[3][objectives_per_front];

}  // namespace game

// Hex geometry, the playable-map mask, hex names, stack moves and the random generator.
#include "data/geometry.h"

#include <cassert>
#include <cstdlib>

#include "data/hooks.h"
#include "data/state.h"

namespace game {

namespace {

// Answers where hexes lie and which are playable, converts printed names, reorders and moves
// counter stacks, and draws random numbers. Steps, distances and borders rest on step_hex, and the
// validity tests combine the grid bounds, the landform and the map outline. The move functions
// narrow down to move_top_unit_cost, which relinks the counter between the lists in hex_map and
// tells the screen through data_hooks. A particular counter must therefore be rotated to the top
// before it can move. The random functions share the single random_seed.
bool on_grid(int col, int row) { return is_map_position(col, row); }

// The ragged edges of the playable map, by row; `search_mask` keeps cols 15-16 of rows 17-18.
bool inside_map_outline(int col, int row, bool search_mask = false) {
  // The tests run in row order, so each upper bound covers just the rows not settled above it: row
  // 5 falls to the limit for rows up to 10 and needs col 4 or more.
  if (row == 0 || row == 2) return col >= 8;
  if (row == 1 || row == 3) return col >= 7;
  if (row <= 10) return col >= 4;
  if (row <= 16) return true;
  if (row <= 18) return search_mask || (col != 15 && col != 16);
  if (row <= 27) return true;
  if (row == 28) return col <= 45;
  if (row == 29) return col <= 44;
  if (row == 30) return col <= 45 && (col < 6 || col > 11);
  if (row == 31) return col <= 44 && (col < 5 || col > 11);
  if (row == 32) return col >= 12 && col <= 45;
  return col >= 12 && col <= 40;
}

// Takes the top counter off a hex's list.
unit_node* unlink_top(int col, int row) {
  // A reference to the map's own list head, so assigning to it below really shortens the stack.
  unit_node*& head = hex_map[col][row].units;
  unit_node* top = head;
  if (top != nullptr) {
    head = top->next;
    // Without this the detached counter would still lead to the rest of its old stack.
    top->next = nullptr;
  }
  return top;
}

bool in_hex(const unit_node* node, int col, int row) {
  for (const unit_node* u = hex_map[col][row].units; u != nullptr; u = u->next) {
    if (u == node) return true;
  }
  return false;
}

}  // namespace

void step_hex(int& col, int& row, int direction) {
  const bool odd = (row & 1) != 0;
  switch (direction) {
    case 1:
      // The half-hex shift of odd rows decides whether a diagonal changes the column: north-east
      // from (5,3) is (6,2), but from (5,2) it is (5,1).
      if (odd) ++col;
      --row;
      break;
    case 2: ++col; break;
    case 3:
      if (odd) ++col;
      ++row;
      break;
    case 4:
      if (!odd) --col;
      ++row;
      break;
    case 5: --col; break;
    case 6:
      if (!odd) --col;
      --row;
      break;
    default: break;
  }
}

// Steps diagonally toward the target until row or column agrees, then adds the remaining
// difference. From (2,2) to (5,4) it steps to (2,3) and (3,4), then adds 2 columns, giving 4. Each
// step brings the row one nearer, so the loop ends.
int hex_distance(int col1, int row1, int col2, int row2) {
  int distance = 0;
  for (;;) {
    if (row1 == row2) return distance + std::abs(col2 - col1);
    if (col1 == col2) return distance + std::abs(row2 - row1);
    int direction;
    if (row1 < row2) {
      direction = col1 < col2 ? 3 : 4;
    } else {
      direction = col1 < col2 ? 1 : 6;
    }
    step_hex(col1, row1, direction);
    ++distance;
  }
}

int direction_to(int col, int row, int col2, int row2) {
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    if (c == col2 && r == row2 && is_valid_hex(c, r)) return d;
  }
  return 0;
}

int is_valid_hex(int col, int row) {
  // Must come first, because the landform test indexes hex_map with these values.
  if (!on_grid(col, row)) return 0;
  if (hex_landform(hex_map[col][row]) == landform_impassable) return 0;
  if ((row & 1) != 0 && col == 50) return 0;
  return inside_map_outline(col, row) ? 1 : 0;
}

int on_search_map(int col, int row) {
  if (!on_grid(col, row)) return 0;
  if (hex_landform(hex_map[col][row]) == landform_impassable) return 0;
  if ((row & 1) != 0 && col == 50) return 0;
  return inside_map_outline(col, row, true) ? 1 : 0;
}

int in_special_block(int col, int row) {
  if ((col == 13 || col == 14) && row >= 18 && row <= 21) return 1;
  if ((col == 11 || col == 12) && row >= 17 && row <= 20) return 1;
  return col == 10 && row == 19 ? 1 : 0;
}

bool hex_name_to_rowcol(const char* letters, const char* number, int& row, int& col) {
  if (letters == nullptr || number == nullptr) return false;
  const char first = letters[0];
  if (first < 'A' || first > 'Z') return false;
  int r = first - 'A';
  if (letters[1] != '\0') {
    // A doubled letter: "AA".."NN" are rows 26..39.
    if (letters[1] != first || letters[2] != '\0' || first > 'N') return false;
    r += 26;
  }
  if (number[0] == '\0') return false;
  int value = 0;
  for (const char* c = number; *c != '\0'; ++c) {
    // Refusing a further digit once value exceeds 999 keeps it at 9999 or less, so a long digit
    // string cannot overflow.
    if (*c < '0' || *c > '9' || value > 999) return false;
    value = value * 10 + (*c - '0');
  }
  // "C20" has r = 2, so col = 20 + 1 - 16 = 5; "AA" with "10" has r = 26, so col = 10 + 13 - 16 =
  // 7.
  const int c = value + r / 2 - 16;
  // This name yields col -15, which must not be used to index the map. Row and col are written
  // only on success.
  const bool box_name = r == 0 && value == 1;
  if (!box_name && !on_grid(c, r)) return false;
  row = r;
  col = c;
  return true;
}

std::string hex_row_letters(int label_letter) {
  // Label 1 gives character 65, "A". In the doubled range below, 27 gives 65 again, "AA", and 40
  // gives 78, "NN".
  if (label_letter >= 1 && label_letter <= 26) return std::string(1, static_cast<char>(64 + label_letter));
  if (label_letter >= 27 && label_letter <= 40) {
    return std::string(2, static_cast<char>(38 + label_letter));
  }
  return "?";
}

std::string hex_name(int col, int row) {
  if (!on_grid(col, row)) return "?";
  const hex_record& hex = hex_map[col][row];
  return hex_row_letters(hex.label_letter) + std::to_string(hex.label_number);
}

unit_node* rotate_stack(int col, int row) {
  if (!on_grid(col, row)) return nullptr;
  unit_node*& head = hex_map[col][row].units;
  if (head == nullptr || head->next == nullptr) return head;
  // The walk reads two links ahead, which relies on the test above having ruled out stacks of
  // fewer than two counters.
  unit_node* before_last = head;
  while (before_last->next->next != nullptr) before_last = before_last->next;
  unit_node* last = before_last->next;
  before_last->next = nullptr;
  last->next = head;
  head = last;
  return head;
}

int bring_unit_to_top(unit_node* node, int col, int row) {
  if (!on_grid(col, row)) return 0;
  unit_node* const first = hex_map[col][row].units;
  if (first == node) return 1;
  if (first == nullptr) return 0;
  // Seeing the old top again means a full circle without finding the node, and the order is
  // restored. On success the others stay rotated: bringing B up in A, B, C leaves B, C, A.
  for (;;) {
    unit_node* top = rotate_stack(col, row);
    if (top == node) return 1;
    if (top == first) return 0;
  }
}

int move_top_unit_cost(int col, int row, int col2, int row2, int cost) {
  if (!on_grid(col, row) || !on_grid(col2, row2)) return 0;
  if (hex_map[col][row].units == nullptr) return 0;
  const int dc = std::abs(col2 - col), dr = std::abs(row2 - row);
  // For a move of more than one hex, but under 10 columns and 7 rows, the midpoint is shown first:
  // (4,4) to (10,8) shows (7,6).
  if (!data_hooks.overview_shown() && (dc > 1 || dr > 1) && dc < 10 && dr < 7) {
    data_hooks.make_hex_visible((col + col2) / 2, (row + row2) / 2);
  }
  if (data_hooks.neighbour_wholly_in_view(col, row)) {
    data_hooks.make_hex_visible(col, row);
  } else {
    data_hooks.redraw_hex(col, row);
  }
  // From here until it is linked in below, the counter is on no list, so the redraw of the first
  // hex shows the stack without it.
  unit_node* unit = unlink_top(col, row);
  unit->moved = static_cast<std::int16_t>(unit->moved + cost);
  data_hooks.redraw_hex(col, row);
  data_hooks.make_hex_visible(col2, row2);
  unit->next = hex_map[col2][row2].units;
  hex_map[col2][row2].units = unit;
  data_hooks.redraw_hex(col2, row2);
  return 1;
}

int move_top_unit(int col, int row, int col2, int row2) {
  return move_top_unit_cost(col, row, col2, row2, 0);
}

int move_top_unit_dir(int col, int row, int direction, int cost) {
  int col2 = col, row2 = row;
  step_hex(col2, row2, direction);
  return move_top_unit_cost(col, row, col2, row2, cost);
}

int move_unit_dir_cost(unit_node* node, int col, int row, int direction, int cost) {
  if (!on_grid(col, row) || !bring_unit_to_top(node, col, row)) return 0;
  // A step off the grid also returns 0, but the node has by then been brought to the top of its
  // stack.
  return move_top_unit_dir(col, row, direction, cost);
}

int move_unit_dir(unit_node* node, int col, int row, int direction) {
  return move_unit_dir_cost(node, col, row, direction, 0);
}

void move_unit(unit_node* node, int col, int row, int col2, int row2) {
  if (!on_grid(col, row) || !on_grid(col2, row2) || !in_hex(node, col, row)) return;
  bring_unit_to_top(node, col, row);
  // Owner 3 marks a box hex; the given destination is then replaced by the slot for the counter's
  // kind. A kind or class without a slot keeps the destination passed in.
  if (hex_owner(hex_map[col2][row2]) == 3) {
    const int ground_class =
        node->kind == kind_ground && node->type_rec != nullptr ? node->type_rec->ground_class : 0;
    get_box_slot(node->kind, ground_class, col2, row2);
  }
  move_top_unit(col, row, col2, row2);
}

void get_box_slot(int kind, int ground_class, int& col, int& row) {
  if (kind == kind_ground) {
    switch (ground_class) {
      case class_infantry: col = 0; row = 0; break;
      case class_airborne: col = 0; row = 1; break;
      case class_armor: col = 1; row = 0; break;
      case class_replacement: col = 1; row = 1; break;
      default: break;
    }
  } else if (kind == kind_naval) {
    col = 0;
    row = 2;
  } else if (kind == kind_air) {
    col = 1;
    row = 2;
  }
}

void draw_region_border(int col, int row) {
  if (!is_valid_hex(col, row) || hex_owner(hex_map[col][row]) != 40 ||
      !in_special_block(col, row)) {
    return;
  }
  int x = 0, y = 0;
  data_hooks.strategic_hex_xy(col, row, x, y);
  x += 13;
  y += 27;
  for (int d = 1; d <= 6; ++d) {
    int c = col, r = row;
    step_hex(c, r, d);
    // Row 20 or above: the block's south side faces the sea and gets no border.
    if (is_valid_hex(c, r) && r <= 20 && !in_special_block(c, r)) {
      // Directions 1..6 become the hook's hexsides 0..5.
      data_hooks.draw_direction_tick(x, y, d - 1, 1);
    }
  }
}

void seed_random(std::uint32_t seed) { random_seed = seed; }

int random_value() {
  // The modulus comes from unsigned 32-bit wrap-around, so the seed must keep that type. Seed 1
  // becomes 1103527590, whose value is 16838.
  random_seed = random_seed * 1103515245u + 12345u;
  return static_cast<int>((random_seed >> 16) & 0x7FFF);
}

int random_below(int n) {
  assert(n >= 1 && n <= 32767 && "random_below is defined for 1..32767");
  if (n < 1 || n > 32767) return 0;
  // For n = 6 the divisor is 5461, so a draw of 32766 gives 6 and is cut to 5. An n above 32767
  // would make the divisor zero, hence the range test before it.
  const int quotient = random_value() / (32767 / n);
  return quotient >= n ? n - 1 : quotient;
}

}  // namespace game

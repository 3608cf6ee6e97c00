// Declarations of war.
#include "play/war.h"

#include <algorithm>
#include <cstdio>

#include "data/brp_books.h"
#include "data/geometry.h"
#include "data/hooks.h"
#include "data/messages.h"
#include "data/rules.h"
#include "data/shared_rules.h"
#include "data/saved_globals.h"
#include "data/state.h"
#include "platform/text.h"
#include "platform/video.h"
#include "play/diplomacy.h"
#include "play/front_options.h"
#include "play/hooks.h"
#include "play/phases.h"
#include "play/redeploy.h"
#include "play/setup.h"
#include "play/state.h"
#include "play/turn_end.h"
#include "play/ui_calls.h"
#include "ui/charts.h"
#include "ui/game_screen.h"
#include "ui/page_frame.h"
#include "ui/prompt.h"
#include "ui/state.h"

namespace game {

namespace {

constexpr int fatal_dow_record = 51;
constexpr const char* flag_prompt = "Select the flag of a nation that wishes to declare war";

nation_record& nation(int n) { return nation_table[static_cast<std::size_t>(n)]; }
// Returns a reference, so callers can change the stored byte. Each pair of nations has two bytes,
// one per direction, and most changes must be made to both.
std::uint8_t& relation_byte(int a, int b) { return nation(a).relations[static_cast<std::size_t>(b)]; }
// The mask strips the flag bits, so a relation compares equal whether or not it carries marks such
// as relation_secondary_war.
int nibble(int a, int b) { return relation_byte(a, b) & relation_mask; }
bool allied(int a, int b) { return nibble(a, b) == relation_allied; }
bool conquered(int n) { return nation(n).status == status_conquered; }
int alignment(int n) { return nation(n).setup_order; }

// War both ways with the given flag bits on both relations.
void go_to_war(int a, int b, std::uint8_t bits) {
  // OR leaves flags already on either byte in place, so repeating the call for the same pair
  // changes nothing.
  relation_byte(a, b) |= static_cast<std::uint8_t>(relation_at_war | bits);
  relation_byte(b, a) |= static_cast<std::uint8_t>(relation_at_war | bits);
}
void clear_bits(int a, int b, std::uint8_t bits) {
  relation_byte(a, b) &= static_cast<std::uint8_t>(~bits);
  relation_byte(b, a) &= static_cast<std::uint8_t>(~bits);
}

// A refusal with a text that names a nation.
int refuse_named(int show, const char* format, int n) {
  // The refusal helpers return 0 so that a rule can be tested and answered in one statement. With
  // show at 0 the answer is the same but nothing appears on screen.
  if (show != 0) {
    char text[150];
    std::snprintf(text, sizeof text, format, nation_name(n));
    data_hooks.bad_click(text);
  }
  return 0;
}
int refuse_text(int show, const char* text) {
  if (show != 0) data_hooks.bad_click(text);
  return 0;
}
int refuse_number(int show, int n) {
  if (show != 0) show_error(n);
  return 0;
}

// Rule 14: a nation of the declarer's alignment at war with the target while it is held
// from the side that is not phasing.
bool side_power_at_war_held_by_other_side(int declarer, int target) {
  for (int n = 1; n < nation_count - 1; ++n) {
    // Both parts must hold for the same nation: it shares the declarer's alignment and is at war
    // with the target, yet its controller is on the side that is not phasing.
    if (alignment(n) != alignment(declarer) || !mutually_at_war(n, target)) continue;
    if (get_side(nation(n).controller) != phasing_side) return true;
  }
  return false;
}

// The panels of the phasing side's majors that may declare.
void fill_flag_nations() {
  // The list is rebuilt from the start on each call, leaving out conquered nations. The limit of
  // five in add guards the array.
  dow_work.flag_count = 0;
  auto add = [](int n) {
    if (!conquered(n) && dow_work.flag_count < 5) {
      dow_work.flag_nations[static_cast<std::size_t>(dow_work.flag_count++)] = n;
    }
  };
  if (phasing_side == 2) {
    add(5);
    add(6);
  } else {
    add(1);
    add(2);
    add(4);
    // Nation 3 gets a flag only once its alignment is 1.
    if (alignment(3) == 1) add(3);
  }
}

}  // namespace

// --- The step ---

void start_dow_step() {
  // Without the work buffer the step cannot run, so a failure here is fatal.
  if (!set_work_buffer(2)) fatal_crit(fatal_dow_record);
  // Starts with no declarer and no target, which makes the panel show the flags to choose from.
  dow_work = dow_work_record{};
  dow_work_active = 1;
  data_hooks.show_prompt(flag_prompt);
  play_ui.draw_window(4);
}

void end_dow_step() {
  set_work_buffer(0);
  dow_work = dow_work_record{};
  // Clicks and panel drawing test this flag first, so they do nothing once the step is over.
  dow_work_active = 0;
  set_phase(0, 2);
  set_up_forces();
}

// --- The panel ---

int flag_at(int x, int y) {
  // Undoes the placing in draw_flag_panel: flags start every 70 pixels and are 55 wide. With an
  // offset of 10, x = 210 gives c = 75, flag 1; x = 195 gives c = 60, which is in the gap and
  // returns 99. The two functions must change together.
  const int c = x - flag_panel_offset - 125;
  if (y < 376 || y > 419 || c < 0 || c % 70 >= 55) return 99;
  return c / 70;
}

void draw_flag_panel(int nation_number, int k) {
  const int x = flag_panel_offset + 70 * k + 125;
  const int y = 376;
  platform::video_set_colour(0);
  platform::video_fill_rect(x, y, x + 54, y + 39);
  draw_flag(nation_number, x, y + 39);
  platform::text_select_font(info_font);
  platform::text_set_alignment(0, -1);
  print_at(x + 27, y + 45, nation_name(nation_number));
  char text[32];
  std::snprintf(text, sizeof text, "BRPS: %d", spendable_brps(nation_number));
  print_at(x + 27, y + 55, text);
  platform::text_set_alignment(-1, -1);
}

void show_nation_relations(int nation_number) {
  // Slot 0 puts the declarer's flag at the left, and the three columns start to its right at x =
  // 195.
  draw_flag_panel(nation_number, 0);
  struct column {
    const char* caption;
    const char* underline;
    int relation;  // 0: the conquered nations
  };
  static constexpr column columns[] = {{"At war", "______", relation_at_war},
                                       {"Allied", "______", relation_allied},
                                       {"Conquered", "_________", 0}};
  int x = 195;
  platform::text_select_font(info_font);
  platform::text_set_alignment(-1, -1);
  for (const column& col : columns) {
    print_at(x, 376, col.caption);
    print_at(x, 378, col.underline);
    int y = 385;
    int line = 0;
    int width = 0;
    int column_x = x;
    // The relation value chooses the list: a nonzero one selects nations by that relation, 0 the
    // conquered ones.
    if (col.relation != 0) {
      list_related_nations(nation_number, column_x, y, line, width, col.relation, 390);
    } else {
      list_conquered_nations(nation_number, column_x, y, line, width, 390);
    }
    x = column_x + width + 15;
  }
}

void show_dow_panels() {
  if (dow_work_active == 0) return;
  if (dow_work.declarer != 0) {
    // flag_at uses the same offset, so it has to match the view on screen: a fixed 10 for one
    // declarer, a computed value for the row of flags.
    flag_panel_offset = 10;
    show_nation_relations(dow_work.declarer);
    data_hooks.show_prompt("Select any hex of the nation that war is being declared on");
    return;
  }
  fill_flag_nations();
  // Half a panel step is taken off for each flag, which keeps the row centred: two flags cover x
  // 203 to 327 and three cover 168 to 362, both around 265.
  flag_panel_offset = 148 - 35 * dow_work.flag_count;
  for (int k = 0; k < dow_work.flag_count; ++k) {
    draw_flag_panel(dow_work.flag_nations[static_cast<std::size_t>(k)], k);
  }
}

void click_dow_panel(int, int x, int y, int button) {
  if (dow_work_active == 0) return;
  if (dow_work.declarer != 0) {
    // Button 2 takes back the choice of declarer. Other buttons leave it, since the next click is
    // expected on the map.
    if (button == 2) {
      dow_work.declarer = 0;
      dow_work.target = 0;
    }
  } else {
    // Filled again before the click is read, so that the index is looked up in a current list.
    fill_flag_nations();
    // The panel geometry knows no count: a point past the last flag is no flag.
    const int k = flag_at(x, y);
    if (k != 99 && k < dow_work.flag_count) dow_work.declarer = dow_work.flag_nations[static_cast<std::size_t>(k)];
  }
  play_ui.draw_window(4);
}

// --- Declaring ---

void click_declare_war(int, int col, int row, int) {
  if (dow_work_active == 0) return;
  // A result of 1 covers both a declaration made and a "no" to the question, and both clear the
  // choice. A refusal returns 0 and keeps the declarer, so that another hex can be tried.
  if (declare_war(col, row) == 1) {
    dow_work.declarer = 0;
    dow_work.target = 0;
  }
  play_ui.draw_window(4);
}

int declare_war(int col, int row) {
  const int a = dow_work.declarer;
  if (a == 0) {
    play_ui.beep(200, 100);
    return 0;
  }
  if (!is_map_position(col, row)) return 0;
  int b = hex_owner(hex_map[col][row]);
  // A country marked held_from_start cannot be the target itself while it has a controller; the
  // declaration goes to the controller instead.
  if (nation(b).held_from_start != 0 && nation(b).controller != 0) b = nation(b).controller;
  // A garrisoned Axis minor stands for Germany: the target becomes nation 5. This applies while
  // ussr_may_declare is 0 and the minor is not already at war with 5; nation 40 is exempt.
  if (is_axis_minor_ally(b) != 0 && b != 40 && !mutually_at_war(b, 5) &&
      ussr_may_declare == 0 && has_axis_garrison(b) != 0) {
    b = 5;
  }
  // dow_allowed reads the target from dow_work, so it must be stored first. The check also fills
  // in the cost that is charged below.
  dow_work.target = b;
  if (dow_allowed(1) == 0) return 0;

  char question[150];
  std::snprintf(question, sizeof question, "%s declares war on %s ?", nation_name(a), nation_name(b));
  // Nothing has been paid or changed at this point, so a "no" needs no undoing.
  if (!play_ui.ask_yes_no(question)) return 1;

  add_brps(a, -dow_work.cost, brp_cause::declaration);
  nation(a).spent += dow_work.cost;
  relation_byte(a, b) |= relation_at_war;
  relation_byte(b, a) |= relation_at_war;
  const bool minor = b > major_count;
  if (minor) relation_byte(a, b) |= relation_declared_this_turn;
  if (a == 5 && b == 4) {
    play_ui.play_sound("gwar.raw");
    play_ui.wait_seconds(3);
  }
  data_hooks.show_prompt(flag_prompt);
  // Tested before the war spreads: if the minor is allied to nation 5, spreading puts 4 and 5 at
  // war and this condition would fail.
  if (a == 4 && nation(b).status == status_minor_ally && !mutually_at_war(4, 5)) {
    nation(b).ussr_dow_mark = 1;
  }
  spread_war_to_allies(a, b);
  if (minor) relation_byte(b, a) |= relation_declared_this_turn | relation_secondary_war;
  // A neutral minor takes its alignment from the attacker: 6 when side 2 declares, otherwise 7 for
  // nation 40 and 8 for the rest. It brings no allies with it, so the further spreading is left to
  // the other branch.
  if (minor && alignment(b) == 0) {
    nation(b).setup_order = static_cast<std::uint8_t>(get_side(a) == 2 ? 6 : (b == 40 ? 7 : 8));
  } else {
    // True on turns 3, 7, 11 and so on, when nation 4 is the declarer.
    if (a == 4 && turn_number % 4 == 3) announce_russian_winter();
    // The swapped call finds nations already at war with a and makes them allies of b. The call
    // after it then carries the changed alliances back to a's side.
    spread_war_to_allies(b, a);
    spread_war_to_allies(a, b);
  }
  if (b == 40) vichy_state = 999;
  // The step goes on after a declaration: declarer, target and cost are reset, while the list of
  // flags is kept.
  dow_work = dow_work_record{.flag_count = dow_work.flag_count, .flag_nations = dow_work.flag_nations};
  play_ui.draw_window(4);
  return 1;
}

int dow_allowed(int show) {
  // From turn 10 the restriction on nation 4 is lifted for good, as a side effect of the check,
  // even when show is 0.
  if (turn_number >= 10) ussr_may_declare = 1;
  const int a = dow_work.declarer;
  const int b = dow_work.target;
  // Must come before the rules, which use both numbers as table indexes. Declarer or target 0
  // means that nothing is selected.
  if (b <= 0 || b >= nation_count || a <= 0 || a >= nation_count) return 0;
  // True while nation 4 is still restricted: the flag is not set and it is not at war with nation
  // 5.
  const bool ussr_held = ussr_may_declare == 0 && !mutually_at_war(4, 5);

  if (conquered(b)) return refuse_named(show, "%s has been conquered", b);
  if (a == 1 && nation(1).status == status_capital_lost) return refuse_number(show, 155);
  if (b == 25) return refuse_number(show, 156);
  if (mutually_at_war(a, b)) return refuse_named(show, "%s is already at war!", b);
  if (a == 4 && allied(b, 2)) return refuse_number(show, 157);
  if (a == 5 && b == 23 && turn_number == 2) {
    return refuse_text(show, "Germany may not declare war on the Baltic in Fall 1939");
  }
  if (a == 5 && b == 4 && turn_number == 2) {
    return refuse_text(show, "Germany may not declare war on Russia in Fall 1939");
  }
  if (b == 39 && (a == 5 || a == 6) && turn_number < 4 && !mutually_at_war(a, 4)) {
    return refuse_number(show, 159);
  }
  if (b == 3 && alignment(a) == 1) return refuse_number(show, 160);
  if (b == 3 && turn_number < 12) return refuse_number(show, 160);
  // A country held from the start is also protected through its controller: being allied to the
  // controller is enough.
  if (allied(a, b) || (nation(b).held_from_start != 0 && allied(a, nation(b).controller))) {
    return refuse_named(show, "%s is your ally!", b);
  }
  // Minors that already took an alignment through a declaration, and Vichy with its 6, fall in
  // this range.
  if (alignment(b) >= 5 && alignment(b) <= 8) return refuse_number(show, 161);
  if (b <= major_count && alignment(b) == alignment(a)) return refuse_number(show, 162);
  if ((a == 4 || a == 5 || a == 6) && b > major_count && side_power_at_war_held_by_other_side(a, b)) {
    return refuse_number(show, 163);
  }
  if (a == 5 && has_axis_garrison(b) != 0) {
    return refuse_text(show, "Germany may not declare war on a garrisoned minor");
  }
  if (a == 4 && ussr_may_declare == 0 && b != 5 && borders_russia(b) == 0) {
    return refuse_text(show, "Russia may only declare war on bordering countries");
  }
  // Narrows the rules to nation 4 against an Axis minor: the minor must border Russia and have no
  // Axis garrison.
  const bool soviet_on_axis_minor = ussr_held && a == 4 && is_axis_minor_ally(b) != 0;
  if (soviet_on_axis_minor && borders_russia(b) == 0) {
    return refuse_text(show, "Russia may only declare war on bordering countries");
  }
  if (soviet_on_axis_minor && b != 5 && b != 6 && has_axis_garrison(b) != 0) {
    return refuse_named(show, "The German Garrison in %s prohibits this DoW", b);
  }
  if (ussr_held && turn_number < 10 && a == 4) {
    if (b == 5 || b == 6) return refuse_named(show, "Russia may not declare war on %s before fall 1941", b);
    if (has_axis_garrison(b) != 0) return refuse_named(show, "The German Garrison in %s prohibits this DoW", b);
  }
  // The cost: unlike the rules above, a total too small does not end the check.
  int result = 1;
  // A neutral minor costs 10 BRPs; a major, or a minor that is no longer neutral, costs 35.
  const int cost = (b > major_count && alignment(b) == 0) ? 10 : 35;
  if (cost > nation(a).brp_total) {
    refuse_text(show, "Not enough BRPS to declare war");
    result = 0;
  } else {
    // Kept in dow_work because declare_war charges this amount after the question.
    dow_work.cost = cost;
  }
  // Looks at the spending limit as well as the total: with a limit of 50 and 20 already spent, a
  // cost of 35 makes 55 and is refused.
  if (nation(a).spent + dow_work.cost > nation(a).spending_limit) {
    return refuse_named(show, "%s does not have enough spendable BRPs to make this DoW", a);
  }
  return result;
}

// --- Spreading and cancelling ---

void spread_war_to_allies(int a, int b) {
  // War between 4 and 5 also activates minor 15, under nation 2 or, if that is conquered, under
  // nation 4.
  if (a == 4 && b == 5) activate_minor_ally(15, conquered(2) ? 4 : 2);
  for (int i = 1; i <= 41; ++i) {
    if (i == a) continue;
    // A nation already fighting b joins a as an ally. Minors do so only with the status of an
    // intervened nation or a minor ally.
    if (mutually_at_war(i, b) && !allied(i, a) && !allied(a, i) && !conquered(i)) {
      const int status = nation(i).status;
      if (i > major_count && status != status_intervened && status != status_minor_ally) continue;
      // Alliances are joined with OR: adding could carry into the flag bits.
      relation_byte(i, a) |= relation_allied;
      relation_byte(a, i) |= relation_allied;
      relation_byte(i, b) |= relation_secondary_war;
      relation_byte(b, i) |= relation_secondary_war;
      // The new allies must end with the same enemies, not just b.
      share_wars(i, a);
    }
    // Existing allies follow their partner into the war, on both sides. The secondary flag marks
    // such a war as inherited, and cancel_dow relies on it to find what to undo.
    if (allied(a, i) && !conquered(i) && !mutually_at_war(i, b)) go_to_war(i, b, relation_secondary_war);
    if (allied(b, i) && !conquered(i) && !mutually_at_war(i, a)) go_to_war(i, a, relation_secondary_war);
  }
  if (ussr_may_declare == 0 && mutually_at_war(4, 5)) ussr_may_declare = 1;
}

void share_wars(int i, int a) {
  for (int j = 1; j <= 41; ++j) {
    if (j == i) continue;
    // Makes the enemies of the two nations common: one that fights i also fights a, and one that
    // fights only a also fights i.
    if (mutually_at_war(j, i)) {
      go_to_war(j, a, relation_secondary_war);
    } else if (mutually_at_war(j, a)) {
      go_to_war(j, i, relation_secondary_war);
    }
  }
}

void cancel_dow(int a, int b) {
  if (!mutually_at_war(a, b)) return;
  char text[150];
  std::snprintf(text, sizeof text, " %s's DoW on %s has been cancelled", nation_name(a), nation_name(b));
  play_ui.show_message(text);
  clear_bits(a, b, relation_at_war | relation_declared_this_turn);
  const bool minor = b > major_count;
  // A minor is put back to neutral and the function returns from this branch. Majors and active
  // minor allies keep their hexes and units and have only their relations undone below.
  if (minor && nation(b).status != status_minor_ally) {
    for (int c = 0; c < map_cols; ++c) {
      for (int r = 0; r < map_rows; ++r) {
        hex_record& h = hex_map[c][r];
        // Country 39 keeps its present controllers; for other minors, hexes they own or controlled
        // at the start return to them.
        if (b != 39 && (hex_owner(h) == b || hex_start_controller(h) == b)) set_hex_controller(h, b);
      }
    }
    // Undoes the alignment set by declare_war, so a later declaration on this minor costs 10
    // again.
    nation(b).setup_order = 0;
    if (b != 40) {
      // Only the counters that go back to the pool give their factors back to the allowances.
      for (int c = 0; c < map_cols; ++c) {
        for (int r = 0; r < map_rows; ++r) {
          for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
            if (u->nationality != b || u->type_rec == nullptr) continue;
            if (u->kind == kind_air) {
              nation(b).air_left = clamp_allowance(nation(b).air_left + u->type_rec->factors);
            } else if (u->kind == kind_naval) {
              nation(b).naval_left = clamp_allowance(nation(b).naval_left + u->type_rec->factors);
            }
          }
        }
      }
      // Has to follow the count above, which reads the counters while they are still on the map.
      play_hooks.remove_nation_units(b);
    }
    for (int i = 1; i <= 41; ++i) {
      // Only wars inherited through the alliance with a end here; an ally whose war with b lacks
      // the secondary flag stays at war.
      if (i == a || !allied(i, a) || (relation_byte(i, b) & relation_secondary_war) == 0) continue;
      clear_bits(i, b, relation_at_war);
    }
    return;
  }
  if (a == 4) return;
  for (int i = 1; i <= 41; ++i) {
    if (i == a) continue;
    // An alliance between a and i is dissolved when both the war with b and the relation to a
    // carry the secondary flag. Doing this first also makes the last test in the loop fail for i,
    // so its war with b goes on.
    if (allied(a, i) && mutually_at_war(b, i) && (relation_byte(b, i) & relation_secondary_war) != 0 &&
        (relation_byte(i, a) & relation_secondary_war) != 0) {
      clear_bits(a, i, relation_allied);
    }
    if (allied(b, i) && mutually_at_war(a, i) && (relation_byte(a, i) & relation_secondary_war) != 0) {
      clear_bits(a, i, relation_at_war);
    }
    if (allied(a, i) && mutually_at_war(b, i) && (relation_byte(b, i) & relation_secondary_war) != 0) {
      clear_bits(b, i, relation_at_war);
    }
  }
}

// --- Queries ---

int has_axis_garrison(int country) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      if (hex_owner(hex_map[c][r]) != country) continue;
      for (const unit_node* u = hex_map[c][r].units; u != nullptr; u = u->next) {
        // Goes by the nation a unit serves under, so any nationality under a nation of alignment 2
        // is a garrison. The range test protects the table lookup.
        if (u->nation < nation_count && alignment(u->nation) == 2) return 1;
        // The airbase itself is tested, but units behind it in the list are not looked at.
        if (u->kind == kind_airbase) break;
      }
    }
  }
  return 0;
}

int touches_russia(int col, int row) {
  const int owner = is_map_position(col, row) ? hex_owner(hex_map[col][row]) : 0;
  for (int d = 1; d <= 6; ++d) {
    // step_hex moves the coordinates it is given, so each direction starts from a fresh copy.
    int c = col;
    int r = row;
    step_hex(c, r, d);
    if (is_valid_hex(c, r) == 0) continue;
    const int n = hex_owner(hex_map[c][r]);
    if (n == 4) return 1;
    // Land of a conquered nation counts as Russian once nation 4 controls that nation.
    if (conquered(n) && nation(n).controller == 4) return 1;
    // For hexes of 18 and 14, a neighbouring conquered nation also counts if nation 10 is
    // controlled by 4, whoever controls the neighbour.
    if ((owner == 18 || owner == 14) && n != owner && conquered(n) && nation(10).controller == 4) return 1;
  }
  return 0;
}

int borders_russia(int country) {
  for (int c = 0; c < map_cols; ++c) {
    for (int r = 0; r < map_rows; ++r) {
      const hex_record& h = hex_map[c][r];
      // Country 39 is recognised by the region flag of its hexes, the others by the hex owner.
      const bool of_country = country == 39 ? (hex_flags(h) & flag_region) != 0 : hex_owner(h) == country;
      if (of_country && touches_russia(c, r) != 0) return 1;
    }
  }
  return 0;
}

int nation_has_units_on_map(int nation_number) {
  for (const auto& column : hex_map) {
    for (const hex_record& h : column) {
      for (const unit_node* u = h.units; u != nullptr; u = u->next) {
        // Counts units serving under the nation, whatever their nationality.
        if (u->nation == nation_number) return 1;
      }
    }
  }
  return 0;
}

void clear_entered_dow_marks() {
  for (int n = 1; n < nation_count; ++n) {
    // The mark set by declare_war lasts until nation 4 is present in the country.
    if (nation(n).ussr_dow_mark != 0 && is_present_in_country(4, n) != 0) nation(n).ussr_dow_mark = 0;
  }
}

}  // namespace game

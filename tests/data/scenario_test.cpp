// The scenario loader on a small scenario file: what it takes into the records, the fixed
// set-up of each scenario, and every refusal of a damaged file, each naming its field.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/line_files.h"
#include "data/saved_globals.h"
#include "data/scenario.h"
#include "data/scenario_file.h"
#include "data/state.h"
#include "game_files_fixture.h"

namespace game {
namespace {

using testing_support::game_files_test;

// Shared by the two lambdas that the damaged-file test installs in file_hooks. They capture
// nothing, so the flag has to live outside the test body. One sets it when the names are loaded
// and the other returns no name until then, so the name "Germany" in a message proves the order of
// the two calls.
bool names_read = false;

// 1939-like: Germany at war with Poland; France (group 1) with a slot above 3, Germany with a
// later set, Poland (group 7) with build entries that a minor's record ignores.
std::unique_ptr<scenario_file> fixture() {
  // Every call builds a new object, so a test can change its copy without affecting the next one.
  auto f = std::make_unique<scenario_file>();
  f->turn_number = 2;
  f->last_turn = 28;
  f->setup_count = 3;
  f->setup[0] = {1, 1};
  f->setup[1] = {5, 2};
  f->setup[2] = {15, 1};
  f->brp_count = 42;
  // The index is the nation number minus one, so nation 7 gets 10 + 6 = 16, which the 1939 test
  // checks.
  for (int i = 0; i < 42; ++i) f->brp_base[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(10 + i);
  // Has to follow the loop, which would otherwise put 14 back here.
  f->brp_base[4] = 151;  // Germany
  f->growth_count = 6;
  f->growth_rate = {15, 20, 40, 30, 20, 10};
  f->war_count = 2;
  // A record holds a nation, its enemy count and the enemies. It sets the relation from that
  // nation only, so a war on both sides takes two records.
  f->wars[0] = {5, 1, {15}};
  f->wars[1] = {15, 1, {5}};
  f->nation_count = 3;
  auto& france = f->nations[0];
  france.nation = 1;
  france.inf_num = 1;
  france.setup_types = 2;
  france.setup_air = 10;
  france.setup_naval = 18;
  // An entry is a type and a number of units. Type n ends up in slots[n - 1], so this one puts
  // three units in slots[0].
  france.setup_pool[0] = {1, 3};
  france.setup_pool[1] = {5, 2};  // slot 4: also the Free French's
  auto& germany = f->nations[1];
  germany.nation = 5;
  germany.inf_num = 5;
  germany.setup_types = 1;
  germany.setup_pool[0] = {2, 4};
  // The values are arrival turn, number of types, air and naval. Set 0 is always written and
  // new_sets counts only the sets after it, so new_sets = 1 below means that builds[0] and
  // builds[1] both go into the file.
  germany.builds[0] = {0, 1, 20, 27, {}};
  germany.builds[0].entries[0] = {1, 5};
  germany.new_sets = 1;
  germany.builds[1] = {16, 1, 25, 36, {}};
  germany.builds[1].entries[0] = {4, 2};
  auto& poland = f->nations[2];
  poland.nation = 15;
  poland.inf_num = 7;
  poland.setup_types = 1;
  poland.setup_air = 2;
  poland.setup_pool[0] = {1, 7};
  poland.new_sets = 1;
  // Types 2 and 3 and the air values 9 and 5 differ from Poland's own pool (type 1, air 2). If a
  // minor's sets were taken in by mistake, slots[1] or air_left would show it.
  poland.builds[0] = {0, 1, 9, 9, {}};
  poland.builds[0].entries[0] = {2, 3};
  poland.builds[1] = {10, 1, 5, 5, {}};
  poland.builds[1].entries[0] = {3, 1};
  return f;
}

// Walks the next pointers to the end of the list. A null list counts as 0.
int count(const unit_node* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

// Gives each test a set of supporting files that load without error, plus a map hex for Poland. A
// test then changes what it needs, calls write_scenario and runs load_scenario, which takes its
// input from the global scenario number and the files in data.
class scenarios : public game_files_test {
 protected:
  // GoogleTest calls only this override, so the base class set-up has to be called here, before
  // its data member is used.
  void SetUp() override {
    game_files_test::SetUp();
    // Two entries, so that the 1939 test can check the second one's column, 26, and not just the
    // first.
    const line_entry pact[] = {{25, 12, 0x03}, {26, 13, 0x01}};
    data.write("nsppline.bin", write_line_file(pact));
    const line_entry front[] = {{30, 5, 0x20}};
    data.write("1942line.bin", write_line_file(front));
    data.write("1944line.bin", write_line_file(front));
    // Full-size files with no hex bit set. A test that wants a hex controlled writes its own
    // version over one of these before loading.
    for (const char* name : {"germ42.con", "brit42.con", "italy42.con", "ussr42.con",
                             "vichy42.con", "germ44.con", "brit44.con", "ussr44.con"}) {
      data.write(name, std::vector<std::uint8_t>(control_file_size, 0));
    }
    // These are globals and would otherwise keep whatever an earlier test left in them.
    phase = 1;
    setup_script_sides = 0;
    // Poland, listed for the set-up, garrisons a capital of its own.
    set_hex_owner(hex_map[33][13], 15);
    // Or-ing keeps the hex's other terrain bits. The fixture lists Poland for the set-up, and a
    // listed minor with no capital hex is refused, as the nation 18 case below shows.
    hex_map[33][13].terrain |= terrain_capital;
  }
  // Also selects the scenario, so the next load_scenario reads this file. Values are written
  // without a range check, which the damaged-file cases depend on: a BRP base of 1001 reaches the
  // reader as it stands.
  void write_scenario(int s, const scenario_file& f) {
    scenario = s;
    data.write(scenario_file_name(s), write_scenario_file(f));
  }
};

TEST_F(scenarios, TheFileFillsTheRecordsAnd1939CompletesTheMap) {
  write_scenario(1, *fixture());
  load_scenario();
  EXPECT_EQ(turn_number, 2);
  EXPECT_EQ(last_turn, 28);
  ASSERT_EQ(setup_list_count, 3);
  EXPECT_EQ(setup_list[1].nation, 5);
  EXPECT_EQ(nation_table[5].setup_order, 2);
  EXPECT_EQ(nation_table[5].brp_base, 151);
  EXPECT_EQ(nation_table[5].brp_total, 151);
  // Half of 151 with the fraction dropped.
  EXPECT_EQ(nation_table[5].spending_limit, 75);
  EXPECT_EQ(nation_table[7].brp_base, 16);
  EXPECT_EQ(nation_table[7].brp_total, 0);  // only majors get a total
  EXPECT_EQ(nation_table[3].growth_rate, 40);
  // One relation value holds both a state and flags, so each is masked out before it is compared.
  EXPECT_EQ(nation_table[5].relations[15] & relation_mask, relation_at_war);
  EXPECT_EQ(nation_table[5].relations[15] & relation_declared_this_turn, relation_declared_this_turn);
  EXPECT_EQ(nation_table[5].relations[1] & relation_mask, 0);  // one direction per entry
  EXPECT_EQ(nation_table[1].air_left, 10);
  EXPECT_EQ(nation_table[1].naval_left, 18);
  EXPECT_EQ(count(nation_table[1].slots[0]), 3);
  EXPECT_EQ(count(nation_table[1].slots[4]), 2);
  ASSERT_EQ(count(nation_table[41].slots[4]), 2);  // the Free French share France's slot 4
  // The single entry {5, 2} fills slot 4 for both nations, and the units in this list must carry
  // 41 and not France's number.
  EXPECT_EQ(nation_table[41].slots[4]->nationality, 41);
  EXPECT_EQ(nation_table[41].slots[4]->nation, 41);
  EXPECT_EQ(nation_table[41].slots[0], nullptr);
  EXPECT_EQ(count(nation_table[5].slots[1]), 4);
  EXPECT_EQ(pool_additions[5][0].air, 20);
  EXPECT_EQ(pool_additions[5][0].naval, 27);
  EXPECT_EQ(count(pool_additions[5][0].slots[0]), 5);
  EXPECT_EQ(pool_additions[5][1].arrival_turn, 16);
  EXPECT_EQ(count(pool_additions[5][1].slots[3]), 2);
  EXPECT_EQ(nation_table[5].new_sets, 1);
  // A minor's build sets are read through and change nothing but its own pool.
  EXPECT_EQ(count(nation_table[15].slots[0]), 7);
  EXPECT_EQ(nation_table[15].slots[1], nullptr);
  EXPECT_EQ(nation_table[15].air_left, 2);
  // The 1939 completion.
  EXPECT_EQ(nation_table[15].setup_order, 1);
  EXPECT_EQ(nation_table[15].status, status_intervened);
  EXPECT_EQ(nation_table[15].controller, 2);
  EXPECT_EQ(nation_table[33].status, status_conquered);
  EXPECT_EQ(nation_table[33].controller, 1);
  EXPECT_EQ(nation_table[29].held_from_start, 1);
  // The fixture's only war is between 5 and 15, so this one comes from the fixed 1939 set-up,
  // which sets both directions.
  EXPECT_EQ(nation_table[42].relations[7] & relation_mask, relation_at_war);
  EXPECT_EQ(nation_table[7].relations[42] & relation_mask, relation_at_war);
  EXPECT_EQ(nation_table[2].relations[1] & relation_mask, relation_allied);
  EXPECT_EQ(nsppline_table[1].col, 26);
  EXPECT_EQ(count(nation_table[5].airbases), 3);
}

TEST_F(scenarios, The1942And1944SetUpsTakeControlFilesAndStatuses) {
  std::vector<std::uint8_t> german(control_file_size, 0);
  // A control file has one bit per hex: column and row pick the byte, the column alone picks the
  // bit. The bit set here makes nation 5 the controller of hex 30,5.
  german[hex_bit_byte(30, 5)] |= hex_bit_mask(30);
  data.write("germ42.con", german);
  std::vector<std::uint8_t> vichy(control_file_size, 0);
  vichy[hex_bit_byte(12, 18)] |= hex_bit_mask(12);
  data.write("vichy42.con", vichy);
  // The hex starts as France's, so an owner of 40 after the load can only come from the Vichy
  // control file.
  set_hex_owner(hex_map[12][18], 1);
  set_hex_controller(hex_map[12][18], 1);
  set_hex_owner(hex_map[20][9], 23);
  set_hex_flags(hex_map[20][9], flag_region);
  write_scenario(2, *fixture());
  load_scenario();
  EXPECT_EQ(hex_controller(hex_map[30][5]), 5);
  EXPECT_EQ(hex_owner(hex_map[12][18]), 40);  // Vichy territory
  EXPECT_EQ(hex_owner(hex_map[20][9]), 39);   // the flagged region
  EXPECT_EQ(hex_controller(hex_map[20][9]), 5);
  EXPECT_EQ(line_table[0].col, 30);
  EXPECT_EQ(nation_table[1].status, status_conquered);
  EXPECT_EQ(nation_table[1].controller, 5);
  EXPECT_EQ(nation_table[40].setup_order, 0);
  EXPECT_EQ(nation_table[16].status, status_minor_ally);
  EXPECT_EQ(ussr_may_declare, 1);
  EXPECT_EQ(france_fall_turns, 3);
  EXPECT_EQ(vichy_state, 0);  // Vichy France is alive and neutral in 1942
  EXPECT_EQ(phase, 1);        // the activations ran at phase 12345, then it came back
  EXPECT_EQ(count(nation_table[40].airbases), 3);  // France starts conquered: Vichy's bases
  EXPECT_EQ(nation_table[1].airbases, nullptr);

  // A second load within the same test. The lists of the first are freed so that the counts below
  // belong to this load alone, and Poland's capital hex is marked again after the counters are
  // reloaded.
  write_scenario(3, *fixture());
  free_all_game_data();
  load_counters();
  set_hex_owner(hex_map[33][13], 15);
  hex_map[33][13].terrain |= terrain_capital;
  load_scenario();
  EXPECT_EQ(vichy_state, 1);
  EXPECT_EQ(nation_table[6].status, status_conquered);
  EXPECT_EQ(nation_table[6].setup_order, 3);
  EXPECT_EQ(nation_table[12].status, status_minor_ally);
  EXPECT_EQ(nation_table[12].conqueror, 5);
  EXPECT_EQ(nation_table[41].controller, 2);
  // The base of 151 from the file plus 45 that this scenario adds. In 1939 the total equals the
  // base.
  EXPECT_EQ(nation_table[5].brp_total, 151 + 45);
  EXPECT_EQ(sw_sac, 5);
  EXPECT_EQ(count(nation_table[40].airbases), 3);
  EXPECT_EQ(nation_table[1].airbases, nullptr);
}

TEST_F(scenarios, DamagedFilesStopWithAFatalErrorNamingTheField) {
  struct damaged {
    const char* what;
    void (*change)(scenario_file&);
    // A regular expression searched for in the error output, hence the escaped parentheses. They
    // hold "-" when the field is not tied to an accepted nation record, otherwise the nation.
    const char* message;
  };
  const damaged cases[] = {
      {"setup nation 43", [](scenario_file& f) { f.setup[2].nation = 43; },
       "39scen.bin: value 43 for 'setup nation' \\(-\\) is outside 1 to 42"},
      {"nation at war 43", [](scenario_file& f) { f.wars[1].nation = 43; },
       "39scen.bin: value 43 for 'nation at war' \\(-\\) is outside 1 to 42"},
      {"a record for nation 43", [](scenario_file& f) { f.nations[2].nation = 43; },
       "39scen.bin: value 43 for 'nation number' \\(-\\) is outside 1 to 42"},
      {"a second record for a nation", [](scenario_file& f) { f.nations[2].nation = 5; },
       "39scen.bin: value 5 for 'nation number' \\(-\\) is given twice"},
      {"a slot given twice", [](scenario_file& f) {
         f.nations[0].setup_pool[1] = f.nations[0].setup_pool[0];
       }, "39scen.bin: value 1 for '1st build type' \\(nation 1\\) is given twice"},
      {"the United States in the set-up list before turn 12",
       [](scenario_file& f) { f.setup[2] = {3, 1}; },
       "39scen.bin: nation 3 is listed for the set-up before turn 12"},
      {"a minor with no capital hex in the set-up list",
       [](scenario_file& f) { f.setup[2] = {18, 1}; },
       "39scen.bin: nation 18 is listed for the set-up but has no capital hex"},
      {"a type beyond its group", [](scenario_file& f) { f.nations[1].setup_pool[0].type = 6; },
       "39scen.bin: value 6 for '1st build type' \\(nation 5\\) is outside 1 to 5"},
      {"BRPs above 1000", [](scenario_file& f) { f.brp_base[3] = 1001; },
       "39scen.bin: value 1001 for 'BRPs' \\(-\\) is outside 0 to 1000"},
  };
  for (const damaged& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = fixture();
    c.change(*f);
    write_scenario(1, *f);
    // The load runs in a child process that must exit with code 255, so the loop goes on and
    // nothing half-loaded reaches the next case.
    EXPECT_EXIT(load_scenario(), testing::ExitedWithCode(255), c.message);
  }
  // Three new sets: the record cannot hold them, so the file is patched. Germany's record,
  // written last here, has "Number of new sets" as its ninth field.
  {
    auto f = fixture();
    f->nation_count = 2;
    f->nations[1].new_sets = 0;
    std::vector<std::uint8_t> bytes = write_scenario_file(*f);
    // Counted in 16-bit fields: 9 fixed ones, one pool entry of 2, one set 0 entry of 2, and the
    // nation set-up count, 14 in all. This holds only with new_sets at 0 and Germany last.
    const std::size_t record_fields = 9 + 2 * 1 + 2 * 1 + 1;
    // The record starts 28 bytes from the end and its ninth field 16 bytes later. Only the low
    // byte is changed, as the high byte is already 0.
    bytes[bytes.size() - 2 * record_fields + 2 * 8] = 3;
    scenario = 1;
    data.write("39scen.bin", bytes);
    EXPECT_EXIT(load_scenario(), testing::ExitedWithCode(255),
                "39scen.bin: value 3 for 'Number of new sets' \\(nation 5\\) is outside 0 to 2");
  }
  // A file that ends inside a field names the field and the file.
  std::vector<std::uint8_t> bytes = write_scenario_file(*fixture());
  // Leaves the whole of turn_number and half of last_turn.
  bytes.resize(3);
  scenario = 1;
  data.write("39scen.bin", bytes);
  EXPECT_EXIT(load_scenario(), testing::ExitedWithCode(255),
              "Scenario field 'scen last_turn' \\(-\\) is missing from 39scen.bin");
  // The nation is named by its name: the name table is read before the file.
  file_hooks.load_nation_names = [] { names_read = true; };
  file_hooks.nation_name = [](int n) { return n == 5 && names_read ? "Germany" : nullptr; };
  auto f = fixture();
  // This field lies inside Germany's record, so the message can name the nation.
  f->nations[1].setup_air = 31;
  write_scenario(1, *f);
  EXPECT_EXIT(load_scenario(), testing::ExitedWithCode(255), "'setup total air' \\(Germany\\)");
  // No file was written for scenario 4, so it fails on opening.
  scenario = 4;
  EXPECT_EXIT(load_scenario(), testing::ExitedWithCode(255), "Could not open the file campscen.bin");
}

// A minor ally is not asked to garrison a capital: it may be listed without one (Rumania is
// activated by the 1942 set-up), and the United States from turn 12.
TEST_F(scenarios, ASetUpListOfMinorAlliesAndTheUnitedStatesFromTurn12Loads) {
  auto f = fixture();
  f->turn_number = 12;
  // The same entry is refused at turn 2 in the test above, so turn 12 itself must already be
  // allowed.
  f->setup[0] = {3, 1};
  f->setup[2] = {16, 2};
  write_scenario(2, *f);
  load_scenario();
  EXPECT_EQ(setup_list[0].nation, 3);
  EXPECT_EQ(nation_table[16].status, status_minor_ally);
}

TEST_F(scenarios, ShortLineAndControlFilesAreFatalNamingTheFile) {
  data.write("nsppline.bin", {0x05, 0x00, 1, 2});
  write_scenario(1, *fixture());
  EXPECT_EXIT(load_scenario(), testing::ExitedWithCode(255), "The data file nsppline.bin is damaged");
  // A good file again, so that the one damaged file left is brit44.con, a single byte short.
  const line_entry pact[] = {{25, 12, 0x03}};
  data.write("nsppline.bin", write_line_file(pact));
  data.write("brit44.con", std::vector<std::uint8_t>(control_file_size - 1, 0));
  write_scenario(3, *fixture());
  EXPECT_EXIT(load_scenario(), testing::ExitedWithCode(255), "The data file brit44.con is damaged");
}

}  // namespace
}  // namespace game

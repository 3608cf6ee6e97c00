// The program as it ships: the hook tables after the start-up of main.cpp, and one headless
// run of the real executable that sets up a side from the second of two setup scripts.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "combat/hooks.h"
#include "data/file_hooks.h"
#include "data/hooks.h"
#include "play/hooks.h"
#include "program_hooks.h"
#include "ui/hooks.h"
#include "ui/state.h"

namespace game {
namespace {

// The tables as they stand before any layer fills them.
data_hook_table least_data_hooks;
file_hook_table least_file_hooks;
play_hook_table least_play_hooks;
combat_hook_table least_combat_hooks;
const ui_hook_table least_ui_hooks{};

struct hook_entry {
  const char* name;
  bool (*wired)();
};

#define OWNED(table, entry)                                                      \
  {#table "." #entry,                                                             \
   [] { return table.entry != nullptr && table.entry != least_##table.entry; }},
#define WAITING(table, entry)
const hook_entry owned[] = {
#include "owned_entries.h"
};
#undef OWNED
#undef WAITING

#define OWNED(table, entry) #table "." #entry,
#define WAITING(table, entry) #table "." #entry,
const char* const listed[] = {
#include "owned_entries.h"
};
#undef OWNED
#undef WAITING

class wiring : public testing::Test {
 protected:
  void SetUp() override {
    reset_data_hooks();
    reset_file_hooks();
    reset_play_hooks();
    reset_combat_hooks();
    ui_hooks = ui_hook_table{};
    least_combat_hooks = combat_hooks;
    least_data_hooks = data_hooks;
    least_file_hooks = file_hooks;
    least_play_hooks = play_hooks;
    install_program_hooks();
  }
  void TearDown() override {
    reset_data_hooks();
    reset_file_hooks();
    reset_play_hooks();
    reset_combat_hooks();
    ui_hooks = ui_hook_table{};
  }
};

TEST_F(wiring, every_owned_entry_is_filled_by_the_start_up) {
  for (const hook_entry& e : owned) EXPECT_TRUE(e.wired()) << e.name << " is not filled at start-up";
}

// A new entry of a table must be listed, as OWNED or WAITING, so that it cannot be left
// unfilled by oversight.
TEST_F(wiring, the_list_names_every_entry_of_the_tables_once) {
  std::set<std::string_view> names;
  for (const char* n : listed) EXPECT_TRUE(names.insert(n).second) << n << " is listed twice";
  auto count = [&](std::string_view table) {
    std::size_t n = 0;
    for (std::string_view name : names) n += name.substr(0, name.find('.')) == table ? 1 : 0;
    return n;
  };
  using entry = void (*)();
  EXPECT_EQ(count("data_hooks"), sizeof(data_hook_table) / sizeof(entry));
  EXPECT_EQ(count("file_hooks"), sizeof(file_hook_table) / sizeof(entry));
  EXPECT_EQ(count("ui_hooks"), sizeof(ui_hook_table) / sizeof(entry));
  EXPECT_EQ(count("play_hooks"), sizeof(play_hook_table) / sizeof(entry));
  EXPECT_EQ(count("combat_hooks"), sizeof(combat_hook_table) / sizeof(entry));
}

// --- The real program, headless ---

std::filesystem::path run_folder() {
  return std::filesystem::current_path() / "wiring_run";
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::vector<std::string> lines_of(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The exit status of the game run with these options and input script.
int run_game(const std::filesystem::path& folder, const std::string& script) {
  write_file(folder / "input.txt", script);
  const std::string command = std::string("\"") + WARGAME_EXE + "\" --headless" +
                              " --user=\"" + (folder / "user").string() + "\"" +
                              " --capture-dir=\"" + folder.string() + "\"" +
                              " --script=\"" + (folder / "input.txt").string() + "\"" +
                              " --record=\"" + (folder / "run.rec").string() + "\"" +
                              " --idle-limit=20000 >\"" + (folder / "console.txt").string() +
                              "\" 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Two Axis scripts for 1939: German infantry and armour in Hamburg, or in Berlin and Breslau.
// The second is chosen from the list; then Shift-F7 saves the Axis positions as a third
// script, which must hold the second script's counters and not the first's.
TEST(real_program, a_file_set_up_places_the_second_of_two_scripts) {
  const std::filesystem::path folder = run_folder();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "user");
  write_file(folder / "user" / "script0.139", "Hamburg\n5 1 1 3 K 30 \n5 1 2 4 K 30 \n");
  write_file(folder / "user" / "script1.139", "Berlin and Breslau\n5 1 1 3 L 31 \n5 1 2 4 O 32 \n");
  // Menu window at (81, 128): 1939, both sides human, the Axis from a file, "New Game".
  // The list of two scripts: window 120 pixels high at y 180, the second row at y 230..241.
  const std::string script =
      "wait 500\n"
      "click 1 102 164\n"
      "click 1 155 305\n"
      "click 1 155 335\n"
      "click 1 301 406\n"
      "click 1 474 154\n"
      "wait 3000\n"
      "capture list.png\n"
      "click 1 320 235\n"
      "wait 3000\n"
      "capture setup.png\n"
      "key 0 90\n"   // Shift-F7
      "wait 500\n"
      "key o\n"      // Okay: the Axis, chosen beforehand
      "wait 500\n"
      "keys from the file\n"
      "key 13 0\n"
      "wait 500\n"
      "key o\n"      // "Saved Setup File"
      "wait 500\n"
      "end 0\n";
  const int status = run_game(folder, script);
  std::ifstream console(folder / "console.txt");
  std::stringstream text;
  text << console.rdbuf();
  ASSERT_EQ(status, 0) << text.str();

  const std::filesystem::path saved = folder / "user" / "script2.139";
  ASSERT_TRUE(std::filesystem::exists(saved)) << text.str();
  const std::vector<std::string> lines = lines_of(saved);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "from the file");
  const std::set<std::string> placed(lines.begin() + 1, lines.end());
  EXPECT_TRUE(placed.count("5 1 1 3 L 31 ")) << "the infantry of the second script";
  EXPECT_TRUE(placed.count("5 1 2 4 O 32 ")) << "the armour of the second script";
  EXPECT_FALSE(placed.count("5 1 1 3 K 30 ")) << "the first script is not run";
  EXPECT_GT(std::filesystem::file_size(folder / "run.rec"), 0u);
}

}  // namespace
}  // namespace game

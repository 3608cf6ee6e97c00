// The program's start as a newcomer meets it: the intro's argument, the data set's files, and
// the exit statuses of a normal end and a fatal error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/messages.h"
#include "platform/headless.h"
#include "platform/headless_fixture.h"
#include "platform/platform.h"
#include "ui/game_start.h"
#include "ui/state.h"
#include "ui/windows.h"

namespace {

using namespace game;

// An optional sign and then digits up to the very end. A parser that stops at the first odd
// character would wrongly take "3x" and "3.5", and one that skips blanks would take " 3".
TEST(start_arguments, OnlyAPlainNumberPlaysTheIntro) {
  for (const char* yes : {"3", "0", "-1", "+7", "123456"}) EXPECT_TRUE(is_intro_argument(yes)) << yes;
  for (const char* no : {"", "-", "-h", "x3", "3x", "3.5", " 3"}) {
    EXPECT_FALSE(is_intro_argument(no)) << no;
  }
  // A null pointer must give false, not be read as text.
  EXPECT_FALSE(is_intro_argument(nullptr));
}

// Each start runs in a child process, because program_main and the idle hook may end the process;
// the test itself then reads the child's exit status and output.
class start_files : public platform_test::headless {
 protected:
  // The start run in a child on the data folder given, up to the main menu's first idle pass.
  platform_test::child_result start_on(const std::string& folder) {
    return platform_test::run_child([&] {
      platform::platform_config c = config();
      // The fixture's own configuration with only the data folder changed; restart puts the
      // platform on that folder before the program begins.
      c.data_dir = folder;
      restart(c);
      // Ends the child with status 0 at the first idle pass. A start that fails earlier never gets
      // here, so its output lacks "menu reached" and its status is that of the failure.
      platform::headless_set_idle_hook([] {
        platform::console_print("menu reached\n");
        platform::process_exit(0);
      });
      char name[] = "wargame";
      // The list ends with a null pointer, as the one given to main does, and argc does not count
      // it.
      char* argv[] = {name, nullptr};
      platform::process_exit(program_main(1, argv));
    });
  }
  // Writes the start files except the one named. The argument must not be null, since it is
  // compared with a std::string.
  void put_start_files(const char* except) {
    for (const char* name : {"palette.pcx", "message.fgf", "intro.pcx", "scenpic.img",
                             "checkse2.img", "leftar.img", "rightar.img"}) {
      // One byte is enough where only the presence of the file matters, but it is no valid
      // picture.
      if (std::string(name) != except) platform_test::write_bytes(data + "/" + name, "x");
    }
  }
};

TEST_F(start_files, DataErrorsNameTheFolderAndTheFirstFileMissing) {
  platform_test::child_result r = start_on(root + "/nowhere");
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.output.find(root + "/nowhere does not exist"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("palette.pcx"), std::string::npos) << r.output;

  // With the other start files present, intro.pcx is the only one of them that the message can
  // name.
  put_start_files("intro.pcx");
  r = start_on(data);
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.output.find("The data set in the folder " + data + " is incomplete: intro.pcx"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("menu reached"), std::string::npos);
}

TEST_F(start_files, ADamagedPaletteIsRefusedLikeAnyDataFile) {
  put_start_files("");  // every file there, "palette.pcx" one byte long
  // Nine line ends put the message on the tenth line of the file. The output must show that line
  // with %s replaced by the file's name.
  platform_test::write_bytes(data + "/critfail.txt",
                             std::string(9, '\n') + "Cannot open the data file %s.\n");
  const platform_test::child_result r = start_on(data);
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.output.find("Cannot open the data file palette.pcx."), std::string::npos)
      << r.output;
}

TEST_F(start_files, TheDefaultDataSetReachesTheMenu) {
  const char* dir = std::getenv("IV_DATA_DIR");
  if (dir == nullptr || !std::filesystem::exists(std::string(dir) + "/scenpic.img")) {
    GTEST_SKIP() << "the default data set is not built";
  }
  const platform_test::child_result r = start_on(dir);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("menu reached"), std::string::npos) << r.output;
}

// The menu's first idle pass, with the virtual time it came at.
void report_menu() {
  // The hook runs on idle passes during the intro too, so it waits until window 1 exists, then
  // prints the time and ends the child.
  if (find_window(1) == nullptr) return;  // still in the intro
  platform::console_print(("menu at " + std::to_string(platform::headless_now_ms()) + "\n").c_str());
  platform::process_exit(0);
}

TEST_F(start_files, OneKeyAtAnyMomentOfTheIntroReachesTheMenu) {
  const char* dir = std::getenv("IV_DATA_DIR");
  if (dir == nullptr || !std::filesystem::exists(std::string(dir) + "/korvel.flc")) {
    GTEST_SKIP() << "the default data set is not built";
  }
  // Each moment gets a child of its own, so every intro starts from the beginning.
  for (int ms : {300, 4000, 9000, 15000, 25000, 40000}) {
    SCOPED_TRACE(ms);
    const platform_test::child_result r = platform_test::run_child([&] {
      platform::platform_config c = config();
      c.data_dir = dir;
      restart(c);
      // For 300 the script reads "wait 300", then "key g": one key press and no other input.
      platform::headless_load_script(("wait " + std::to_string(ms) + "\nkey g\n").c_str());
      platform::headless_set_idle_hook(report_menu);
      char name[] = "wargame";
      // A plain number is what is_intro_argument accepts, so this start plays the intro.
      char number[] = "3";
      char* argv[] = {name, number, nullptr};
      platform::process_exit(program_main(2, argv));
    });
    EXPECT_EQ(r.status, 0) << r.output;
    const std::size_t at = r.output.find("menu at ");
    ASSERT_NE(at, std::string::npos) << r.output;
    // "menu at " is 8 characters long, so the number starts at at + 8; stol stops at the line end
    // after it.
    const long reached = std::stol(r.output.substr(at + 8));
    // For 4000 the menu must come between 4000 and 4100 ms. An earlier time would mean that the
    // intro ended without the key.
    EXPECT_GE(reached, ms);
    EXPECT_LE(reached, ms + 100) << "the intro went on after the key";
  }
}

TEST_F(start_files, AFatalErrorEndsWithStatus255) {
  // The call ends its process, so it needs a child to leave the test run alive.
  const platform_test::child_result r =
      platform_test::run_child([] { fatal_message("a damaged record"); });
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.output.find("a damaged record\nAborting..."), std::string::npos) << r.output;
}

}  // namespace

// The nation names files: whole lines cut to their fields, and the refusal of a missing or
// short file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "play/setup.h"
#include "play/state.h"
#include "play_fixture.h"

namespace game {
namespace {

using testing_support::play_test;

// Loads the nation names from a temporary data directory that holds only the files a test writes
// and a copy of critfail.txt. SetUp needs IV_DATA_DIR to be set and points the platform at the new
// directory, so load_nation_names reads what write produced.
class NationNames : public play_test {
 protected:
  void SetUp() override {
    play_test::SetUp();
    std::string pattern = (std::filesystem::temp_directory_path() / "wargame-names-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so it needs the string's own writable buffer.
    root = mkdtemp(pattern.data());
    std::filesystem::copy_file(std::filesystem::path(std::getenv("IV_DATA_DIR")) / "critfail.txt",
                               root + "/critfail.txt");
    platform::platform_config config;
    config.data_dir = root;
    config.user_dir = root + "/user";
    config.headless = true;
    platform::platform_init_with(config, platform::headless_backend());
  }
  void TearDown() override {
    play_test::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  void write(const std::string& name, int lines, const std::string& long_line = "") const {
    std::ofstream out(root + "/" + name, std::ios::binary);
    for (int k = 1; k <= lines; ++k) out << (k == 2 && !long_line.empty() ? long_line : "Nation " + std::to_string(k)) << "\r\n";
  }
  std::string root;
};

TEST_F(NationNames, ALongLineIsCutAndShiftsNothing) {
  write("names.txt", 42, "A name far too long for its field");
  write("names2.txt", 42, "An adjective far too long");
  load_nation_names();
  // The name keeps 13 characters and the adjective 15.
  EXPECT_STREQ(nation_name(2), "A name far to");
  EXPECT_STREQ(nation_adjectives[2].data(), "An adjective fa");
  EXPECT_STREQ(nation_name(3), "Nation 3");
  EXPECT_STREQ(nation_name(42), "Nation 42");
}

TEST_F(NationNames, AMissingOrShortFileIsFatal) {
  write("names.txt", 42);
  // The exit happens in a child process, so the test can go on to write a file one line short.
  EXPECT_EXIT(load_nation_names(), testing::ExitedWithCode(255), "names2.txt");
  write("names2.txt", 41);
  EXPECT_EXIT(load_nation_names(), testing::ExitedWithCode(255), "names2.txt is damaged");
}

}  // namespace
}  // namespace game

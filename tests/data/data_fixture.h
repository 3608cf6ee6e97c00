// Shared helpers of the data model's tests: a scratch data directory and a clean game state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/hooks.h"
#include "data/state.h"
#include "data/teardown.h"
#include "platform/backend.h"
#include "platform/platform.h"

namespace game::testing_support {

// Fresh data and user directories for one test, removed afterwards; the headless platform
// is started on them, so the data model reads from the data directory.
class scratch_data_dir {
 public:
  scratch_data_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wargame-data-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    path_ = root_ + "/data";
    std::filesystem::create_directories(path_);
    platform::platform_config config;
    config.data_dir = path_;
    config.user_dir = root_ + "/user";
    config.headless = true;
    platform::platform_init_with(config, platform::headless_backend());
  }
  ~scratch_data_dir() {
    platform::platform_shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  scratch_data_dir(const scratch_data_dir&) = delete;
  scratch_data_dir& operator=(const scratch_data_dir&) = delete;

  void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(std::filesystem::path(path_) / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  void write_text(const std::string& name, const std::string& text) const {
    std::ofstream out(std::filesystem::path(path_) / name, std::ios::binary);
    out << text;
  }

 private:
  std::string root_;
  std::string path_;
};

// Every test starts and ends with empty game data and the least hooks.
class data_test : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    reset_data_hooks();
    free_all_game_data();
    reset_data_hooks();
  }
  void TearDown() override {
    reset_data_hooks();
    free_all_game_data();
  }
};

}  // namespace game::testing_support

/*
 * Gives a fuzz process one headless platform with a temporary user directory of its own, and keeps
 * the fuzzed files there. start has to run before the file helpers, because they build their paths
 * from the user_dir it fills in. Later calls to start return at once, so it can be called for each
 * input.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/teardown.h"
#include "platform/backend.h"
#include "platform/video.h"

#ifndef FUZZ_DATA_DIR
#define FUZZ_DATA_DIR ""
#endif

namespace fuzz {

namespace {

std::string user_dir;
bool started = false;

// The platform goes down before its directory is deleted, and the error code keeps a failed
// removal from throwing during exit.
void remove_user_dir() {
  platform::platform_shutdown();
  std::error_code ignored;
  if (!user_dir.empty()) std::filesystem::remove_all(user_dir, ignored);
}

}  // namespace

void start() {
  if (started) return;
  started = true;
  const char* data = std::getenv("IV_DATA_DIR");
  platform::platform_config config;
  config.data_dir = data != nullptr && *data != 0 ? data : FUZZ_DATA_DIR;
  std::string pattern = (std::filesystem::temp_directory_path() / "wargame-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name only after this call.
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  user_dir = pattern;
  config.user_dir = user_dir;
  config.headless = true;
  if (!platform::platform_init_with(config, platform::headless_backend())) std::abort();
  platform::video_set_mode(platform::video_mode::game_16);
  std::atexit(remove_user_dir);
}

void put_file(const char* name, std::span<const std::uint8_t> bytes) {
  const std::string path = user_dir + "/" + name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

void remove_file(const char* name) { std::remove((user_dir + "/" + name).c_str()); }

void clean_game() {
  game::free_all_game_data();
  // The fatal report's log would otherwise grow with every refused input.
  remove_file("messages.log");
}

}  // namespace fuzz

// A headless platform started on fresh temporary data and user directories, and child runs.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"

namespace platform_test {

// Returns an empty string when the directory cannot be made; SetUp checks for that.
inline std::string make_temp_dir() {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/platform-XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  char* dir = mkdtemp(buf.data());
  return dir ? std::string(dir) : std::string();
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A missing file reads as an empty string.
inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class headless : public ::testing::Test {
 protected:
  std::string root, data, user;

  // Built afresh on each call, so a test can change its copy, for instance the capture directory,
  // before passing it on.
  platform::platform_config config() const {
    platform::platform_config c;
    c.data_dir = data;
    c.user_dir = user;
    c.headless = true;
    return c;
  }

  void SetUp() override {
    root = make_temp_dir();
    ASSERT_FALSE(root.empty());
    data = root + "/data";
    user = root + "/user";
    std::filesystem::create_directories(data);
    ASSERT_TRUE(platform::platform_init_with(config(), platform::headless_backend()));
  }

  // Keeps the directories, so files from before the restart are still there.
  void restart(const platform::platform_config& c) {
    platform::platform_shutdown();
    ASSERT_TRUE(platform::platform_init_with(c, platform::headless_backend()));
  }

  void TearDown() override {
    platform::platform_shutdown();
    std::error_code ec;
    // The error_code form does not throw when the removal fails.
    std::filesystem::remove_all(root, ec);
  }
};

struct child_result {
  int status;          // exit status, or -1 when the child did not exit normally
  std::string output;  // what it wrote on standard output
};

// Runs `body` in a child process and collects its exit status and standard output.
inline child_result run_child(const std::function<void()>& body) {
  // Output still buffered at the fork would be copied into the child and end up in the collected
  // text.
  std::fflush(stdout);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {-1, {}};
  pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    dup2(pipe_fds[1], STDOUT_FILENO);
    body();
    // _exit does not flush stdio, so this has to come first.
    std::fflush(stdout);
    // Status 99 marks a body that returned instead of ending the process. _exit also keeps the
    // child from running the parent's exit handlers.
    _exit(99);
  }
  // While the parent holds a write end, read would never report the end of the stream.
  close(pipe_fds[1]);
  // The pipe is drained before waitpid; a child blocked on a full pipe would otherwise never exit.
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(pipe_fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace platform_test

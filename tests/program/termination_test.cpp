// A termination request from the system (SIGTERM, SIGINT) to a game in progress: the program
// ends through its one teardown with status 0, without the exit question.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/platform.h"
#include "data/state.h"
#include "program_hooks.h"
#include "ui/game_start.h"
#include "ui/state.h"

namespace game {
namespace {

// Set in the child before the game starts, since the idle hook takes no arguments and has to read
// the signal from here.
int signal_to_send = SIGTERM;

// The game's first idle pass in its set-up: the request arrives.
void request_termination() {
  // The parent never runs this hook, so each forked child starts with `sent` false and raises its
  // signal once.
  static bool sent = false;
  if (sent || phase != 1) return;
  sent = true;
  std::printf("in progress, phase %d\n", phase);
  // Flushed before the raise, so the line reaches the pipe even if the signal kills the process
  // outright.
  std::fflush(stdout);
  std::raise(signal_to_send);
}

void teardown_ran() { std::printf("teardown, question %d\n", exit_question_open); }

TEST(termination, ASignalToAGameInProgressEndsItWithStatusZero) {
  const char* data = std::getenv("IV_DATA_DIR");
  if (data == nullptr || !std::filesystem::exists(std::string(data) + "/fullmap.jsf")) {
    GTEST_SKIP() << "the built data set is not at IV_DATA_DIR";
  }
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    std::string pattern =
        (std::filesystem::temp_directory_path() / "wargame-term-XXXXXX").string();
    const std::string user = mkdtemp(pattern.data());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // Empties the buffer before the fork; otherwise the child would inherit pending text and write
    // it into the pipe as well.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      dup2(fds[1], STDOUT_FILENO);
      platform::platform_config config;
      config.data_dir = data;
      config.user_dir = user;
      config.headless = true;
      if (!platform::platform_init_with(config, platform::headless_backend())) _exit(98);
      install_program_hooks();
      platform::process_add_shutdown(teardown_ran);
      signal_to_send = sig;
      platform::headless_set_idle_hook(request_termination);
      start_game(start_new_game, "", 1, 0, 0, 0, 0, 0);
      // Reached only if start_game returns; 99, like 98 for a failed platform start, cannot pass
      // for the expected status 0.
      _exit(99);
    }
    // The parent's write end must be closed, or the read loop below would never see end of file.
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // False when the signal's default action killed the child instead of a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("in progress, phase 1\nteardown, question 0\n"), std::string::npos) << out;
    std::error_code ignored;
    std::filesystem::remove_all(user, ignored);
  }
}

}  // namespace
}  // namespace game

// A hidden prompt turns the terminal's echo off; however the prompt ends, by a line or by
// a signal that ends the program, the user's shell must not be left that way.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/console.h"

namespace {

bool EchoOn(int terminal) {
  termios settings{};
  return tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
}

TEST(ConsoleEcho, ComesBackWhenAHiddenPromptEnds) {
  const struct {
    const char* what;
    int signal;  // 0: the line is typed and read
  } cases[] = {
      {"line typed", 0},
      {"SIGINT", SIGINT},
      {"SIGTERM", SIGTERM},
      {"SIGHUP", SIGHUP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ASSERT_TRUE(EchoOn(slave));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(slave, STDIN_FILENO);
      dup2(slave, STDOUT_FILENO);
      close(master);
      std::string line;
      const bool got = platform::ReadConsoleLine(line, 80, true);
      _exit(got && line == "secret" ? 0 : 1);
    }
    // Wait until the prompt has turned echo off, then answer it or end the program.
    bool off = false;
    for (int i = 0; i < 500 && !off; ++i) {
      off = !EchoOn(slave);
      if (!off) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(off) << "the prompt never turned echo off";
    if (c.signal == 0) {
      ASSERT_EQ(write(master, "secret\n", 7), 7);
    } else {
      kill(child, c.signal);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.signal == 0) {
      // The line came back whole.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    } else {
      // The signal still ends the program the way it always would.
      EXPECT_TRUE(WIFSIGNALED(status)) << "wait status " << status;
      if (WIFSIGNALED(status)) {
        EXPECT_EQ(WTERMSIG(status), c.signal);
      }
    }
    EXPECT_TRUE(EchoOn(slave)) << "echo stayed off";
    close(master);
    close(slave);
  }
}

}  // namespace
#endif

// A hidden prompt turns the terminal's echo off; a signal that ends the program must not
// leave the user's shell that way.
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

TEST(ConsoleEcho, ComesBackWhenASignalEndsAHiddenPrompt) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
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
      platform::ReadConsoleLine(line, 80, true);
      _exit(0);
    }
    // Wait until the prompt has turned echo off, then end the program.
    bool off = false;
    for (int i = 0; i < 500 && !off; ++i) {
      off = !EchoOn(slave);
      if (!off) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(off);
    kill(child, signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The signal still ends the program the way it always would.
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), signal);
    }
    EXPECT_TRUE(EchoOn(slave));
    close(master);
    close(slave);
  }
}

TEST(ConsoleEcho, ComesBackAfterTheLineIsRead) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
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
  bool off = false;
  for (int i = 0; i < 500 && !off; ++i) {
    off = !EchoOn(slave);
    if (!off) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(off);
  ASSERT_EQ(write(master, "secret\n", 7), 7);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(EchoOn(slave));
  close(master);
  close(slave);
}

}  // namespace
#endif

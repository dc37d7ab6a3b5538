// The program on a terminal, as a user sees it (POSIX): the hidden password prompt, and
// what Ctrl-C there leaves behind.
#include "e2e_support.h"

namespace qhdec::testing {
namespace {

#if !defined(_WIN32)

constexpr std::int32_t kTime = 1000000000;

using TerminalTest = E2eTest;

TEST_F(TerminalTest, CtrlCAtThePasswordPromptGivesTheEchoBack) {
  qhpack::Options options;
  options.password = "PASS";
  const std::string archive = MakeArchive("p.qh1", {MakeEntry("secret.txt", "the secret", kTime)}, options);
  TerminalSession session;
  ASSERT_TRUE(session.Start(QhdecProgram(), {"-t", archive}));
  ASSERT_TRUE(session.ReadUntil("Please input password.?:", 10000)) << session.shown();
  // The prompt hides what is typed; wait until it has turned the echo off.
  for (int i = 0; i < 100 && session.EchoOn(); ++i) session.ReadUntil("\x01", 20);
  EXPECT_FALSE(session.EchoOn());
  session.Type("\x03");
  const int status = session.Wait();
  EXPECT_NE(status, 0);
  EXPECT_TRUE(session.EchoOn());
}

TEST_F(TerminalTest, ATypedPasswordIsNotShown) {
  qhpack::Options options;
  options.password = "PASS";
  const std::string archive = MakeArchive("p.qh1", {MakeEntry("secret.txt", "the secret", kTime)}, options);
  TerminalSession session;
  ASSERT_TRUE(session.Start(QhdecProgram(), {"-t", archive}));
  ASSERT_TRUE(session.ReadUntil("Please input password.?:", 10000)) << session.shown();
  for (int i = 0; i < 100 && session.EchoOn(); ++i) session.ReadUntil("\x01", 20);
  session.Type("PASS\n");
  EXPECT_EQ(session.Wait(), 0);
  EXPECT_EQ(session.shown().find("PASS"), std::string::npos) << session.shown();
  EXPECT_NE(session.shown().find("Information(1019):"), std::string::npos) << session.shown();
  EXPECT_TRUE(session.EchoOn());
}

#endif

}  // namespace
}  // namespace qhdec::testing

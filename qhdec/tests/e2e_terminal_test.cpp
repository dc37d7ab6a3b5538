// The program on a terminal, as a user sees it (POSIX): the hidden password prompt, and
// what the terminal is left with however the prompt is answered.
#include "e2e_support.h"

namespace qhdec::testing {
namespace {

#if !defined(_WIN32)

constexpr std::int32_t kTime = 1000000000;

using TerminalTest = E2eTest;

TEST_F(TerminalTest, ThePasswordPromptHidesWhatIsTypedAndGivesTheEchoBack) {
  const struct {
    const char* what;
    const char* typed;
    bool succeeds;
    const char* shownAfter;  // nullptr: nothing in particular
    const char* neverShown;  // nullptr: nothing in particular
  } cases[] = {
      {"Ctrl-C at the prompt", "\x03", false, nullptr, nullptr},
      {"the right password typed", "PASS\n", true, "Information(1019):", "PASS"},
  };
  qhpack::Options options;
  options.password = "PASS";
  const std::string archive = MakeArchive("p.qh1", {MakeEntry("secret.txt", "the secret", kTime)}, options);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TerminalSession session;
    ASSERT_TRUE(session.Start(QhdecProgram(), {"-t", archive}));
    ASSERT_TRUE(session.ReadUntil("Please input password.?:", 10000)) << session.shown();
    // The prompt hides what is typed; wait until it has turned the echo off.
    for (int i = 0; i < 100 && session.EchoOn(); ++i) session.ReadUntil("\x01", 20);
    EXPECT_FALSE(session.EchoOn()) << "the prompt left the echo on";
    session.Type(c.typed);
    const int status = session.Wait();
    if (c.succeeds) {
      EXPECT_EQ(status, 0) << session.shown();
    } else {
      EXPECT_NE(status, 0) << session.shown();
    }
    if (c.shownAfter != nullptr) {
      EXPECT_NE(session.shown().find(c.shownAfter), std::string::npos)
          << "expected " << c.shownAfter << " on the terminal, it showed: " << session.shown();
    }
    if (c.neverShown != nullptr) {
      EXPECT_EQ(session.shown().find(c.neverShown), std::string::npos)
          << "expected no " << c.neverShown << " on the terminal, it showed: " << session.shown();
    }
    EXPECT_TRUE(session.EchoOn()) << "the echo stayed off";
  }
}

#endif

}  // namespace
}  // namespace qhdec::testing

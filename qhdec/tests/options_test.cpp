/*
 * Checks how command-line arguments become settings. ParseOption fills RunOptions with the mode,
 * output folder, quiet, json and include patterns. It puts the all-yes answer and the password
 * into ConsoleCallback. RecognizeOption sorts an argument into an OptionKind. Each case builds its
 * own console, callback and options, so no setting carries over between cases. Two tests change
 * process-wide state, HOME and engine::Language, and restore it before they end.
 */
#include "qhdec/options.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/language.h"
#include "fake_console.h"

namespace qhdec {
namespace {

using testing::FakeConsole;

// "-yes" acts as "-y" and "-ty" as "-t", with the trailing letter ignored. For "-d" and "-p" the
// rest of the argument is the value. A repeated "-d", "-p" or mode option replaces the earlier
// one.
TEST(OptionsTest, OnlyTheCharacterAfterTheDashDecides) {
  const struct {
    std::vector<std::string> arguments;
    std::int32_t mode;
    bool allYes;
    const char* folder;    // null: none chosen
    const char* password;  // null: none given
  } cases[] = {
      {{"-yes"}, kModeExtract, true, nullptr, nullptr},
      {{"-ty"}, kModeTest, false, nullptr, nullptr},           // options do not combine
      {{"-dy"}, kModeExtract, false, "y", nullptr},             // -dy names the folder y
      {{"-dC:\\TMP"}, kModeExtract, false, "C:\\TMP", nullptr},
      {{"-da", "-db"}, kModeExtract, false, "b", nullptr},      // the later one replaces
      {{"-pone", "-ptwo"}, kModeExtract, false, nullptr, "two"},
      {{"-t", "-l"}, kModeList, false, nullptr, nullptr},
      {{"-l", "-test"}, kModeTest, false, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    FakeConsole console;
    ConsoleCallback callback(console);
    RunOptions options;
    for (const std::string& argument : c.arguments) EXPECT_TRUE(ParseOption(options, callback, console, argument));
    EXPECT_EQ(options.mode, c.mode) << c.arguments[0];
    EXPECT_EQ(callback.allYes, c.allYes) << c.arguments[0];
    EXPECT_EQ(options.outputFolder.has_value(), c.folder != nullptr) << c.arguments[0];
    EXPECT_EQ(options.outputFolder.value_or("<none>"), c.folder != nullptr ? c.folder : "<none>");
    EXPECT_EQ(callback.password.has_value(), c.password != nullptr) << c.arguments[0];
    EXPECT_EQ(callback.password.value_or("<none>"), c.password != nullptr ? c.password : "<none>");
    // Accepting an option prints nothing.
    EXPECT_EQ(console.out, "");
  }
}

// A long option must match exactly and have two dashes: "--Help", "--helpme" and "-help" are
// illegal. "--include" needs "=" and a non-empty pattern. "-quiet" counts as "-q" under the
// one-character rule.
TEST(OptionsTest, LongOptionsAndQuiet) {
  const struct {
    const char* argument;
    OptionKind kind;
  } cases[] = {
      {"--help", OptionKind::kHelp},      {"--version", OptionKind::kVersion},
      {"--json", OptionKind::kJson},      {"--include=*.txt", OptionKind::kInclude},
      {"-q", OptionKind::kQuiet},         {"-quiet", OptionKind::kQuiet},
      {"--include=", OptionKind::kIllegal}, {"--include", OptionKind::kIllegal},
      {"--helpme", OptionKind::kIllegal}, {"--Help", OptionKind::kIllegal},
      {"-help", OptionKind::kIllegal},    {"--", OptionKind::kIllegal},
  };
  for (const auto& c : cases) EXPECT_EQ(RecognizeOption(c.argument), c.kind) << c.argument;

  FakeConsole console;
  ConsoleCallback callback(console);
  RunOptions options;
  for (const char* argument : {"-q", "--json", "--include=a/*", "--include=b?"})
    EXPECT_TRUE(ParseOption(options, callback, console, argument));
  EXPECT_TRUE(options.quiet);
  EXPECT_TRUE(options.json);
  // Include patterns pile up in the order given, unlike "-d", where the later value replaces the
  // earlier one.
  EXPECT_EQ(options.includes, (std::vector<std::string>{"a/*", "b?"}));
}

#if !defined(_WIN32)
TEST(OptionsTest, LeadingTildeIsTheHomeFolder) {
  const char* saved = std::getenv("HOME");
  // The value is copied before setenv, because the string getenv returned need not stay valid
  // afterwards.
  const std::string savedHome = saved != nullptr ? saved : "";
  setenv("HOME", "/home/user/", 1);
  // Only a leading "~" on its own or followed by "/" expands. "~user" and a tilde later in the
  // path stay as they are, and so does "~/x" when HOME is unset.
  EXPECT_EQ(ExpandHomeFolder("~"), "/home/user/");
  EXPECT_EQ(ExpandHomeFolder("~/x"), "/home/user/x");
  EXPECT_EQ(ExpandHomeFolder("~user/x"), "~user/x");
  EXPECT_EQ(ExpandHomeFolder("a/~"), "a/~");
  EXPECT_EQ(ExpandHomeFolder(""), "");
  unsetenv("HOME");
  EXPECT_EQ(ExpandHomeFolder("~/x"), "~/x");
  // HOME is restored only if it was set when the test began; otherwise it stays unset.
  if (saved != nullptr) setenv("HOME", savedHome.c_str(), 1);
}
#endif

TEST(OptionsTest, IllegalOptions) {
  // A bare "-p" has no password, "-T" and "-Y" show that case matters, and "-" and "--" have no
  // option character.
  for (const char* argument : {"-", "-p", "-T", "-Y", "-x", "-/", "--"}) {
    FakeConsole console;
    ConsoleCallback callback(console);
    RunOptions options;
    EXPECT_FALSE(ParseOption(options, callback, console, argument)) << argument;
  }
}

TEST(OptionsTest, BareFolderOptionAsksAndAnEmptyAnswerChoosesNone) {
  // The scripted lines answer the prompts in order. The second "-d" reads the empty line and
  // clears the folder chosen the first time.
  FakeConsole console({"typed folder", ""});
  ConsoleCallback callback(console);
  RunOptions options;
  ASSERT_TRUE(ParseOption(options, callback, console, "-d"));
  EXPECT_EQ(options.outputFolder.value_or("<none>"), "typed folder");
  // The prompt ends without a newline, so the answer is typed on the same line.
  EXPECT_EQ(console.out, "DirNameInput:\nPlease choose a folder you want to put extracted file(s)  into.?:");
  ASSERT_TRUE(ParseOption(options, callback, console, "-d"));
  EXPECT_FALSE(options.outputFolder.has_value());
}

TEST(OptionsTest, JapaneseOptionSwitchesTheLanguage) {
  FakeConsole console;
  ConsoleCallback callback(console);
  RunOptions options;
  // Starting from English makes the result independent of earlier tests, and resetting it
  // afterwards leaves English for the tests that follow.
  engine::Language = engine::kEnglish;
  ASSERT_TRUE(ParseOption(options, callback, console, "-jp"));
  EXPECT_EQ(engine::Language, engine::kJapanese);
  engine::Language = engine::kEnglish;
}

}  // namespace
}  // namespace qhdec

/*
 * Checks what ConsoleCallback writes to and reads from a console, using FakeConsole to supply
 * typed lines. FakeConsole records standard output and error, the capacity and hidden flag of the
 * last read, and the number of flushes. Messages, notices, questions and password prompts appear
 * as a Kind(number): header line followed by the text. Progress figures end in a carriage return
 * so the next one overwrites them, and ShowLine redraws the last figure below each line. The
 * switches allYes, quiet, lineOutput, dialogueOnErr and password are set directly on the callback
 * before the calls under test.
 */
#include "qhdec/console_callback.h"

#include <gtest/gtest.h>

#include "fake_console.h"

namespace qhdec {
namespace {

using testing::FakeConsole;

// A line feed inside the text is kept as it is, and each frame ends with one.
TEST(ConsoleCallbackTest, MessageAndInformationFrames) {
  FakeConsole console;
  ConsoleCallback callback(console);
  const std::int32_t error = 2020;
  const std::int32_t notice = 1038;
  callback.Message("File(a) cannot be opened", &error);
  callback.Information("done\nreally", &notice);
  EXPECT_EQ(console.out, "Message(2020):\nFile(a) cannot be opened\nInformation(1038):\ndone\nreally\n");
}

TEST(ConsoleCallbackTest, QuestionAnswersFromTypedLines) {
  const std::string asked = "Question(4027):\nWrite over? [y/n]:";
  // Only an answer whose first character is n or N counts as no (1). An empty line, a leading
  // space or any other letter counts as yes (0), and each read asks for 80 bytes.
  const struct {
    const char* typed;  // nullptr: the input has ended
    std::int32_t answer;
    std::string shown;
  } cases[] = {
      {"n", 1, asked}, {"N", 1, asked},   {"no", 1, asked}, {"nein", 1, asked}, {"", 0, asked},
      {"y", 0, asked}, {"yes", 0, asked}, {" n", 0, asked}, {"x", 0, asked},
      {nullptr, 1, asked + "\n"},  // no answer is no, and the prompt's line is ended
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed == nullptr ? std::string("end of input") : '"' + std::string(c.typed) + '"');
    FakeConsole console(c.typed == nullptr ? std::deque<std::string>{} : std::deque<std::string>{c.typed});
    ConsoleCallback callback(console);
    const std::int32_t question = 4027;
    EXPECT_EQ(callback.Question("Write over?", &question), c.answer);
    EXPECT_EQ(console.out, c.shown);
    EXPECT_EQ(console.lastCapacity, 80u);
  }
}

// With room for 80 bytes, a read takes 79 characters. The first answer is therefore 79 y (yes),
// and the second question reads the remaining "no" as no.
TEST(ConsoleCallbackTest, QuestionReadsAtMost79CharactersPerAnswer) {
  // The rest of a long line answers the next question.
  FakeConsole console({std::string(79, 'y') + "no"});
  ConsoleCallback callback(console);
  const std::int32_t question = 4070;
  EXPECT_EQ(callback.Question("first", &question), 0);
  EXPECT_EQ(callback.Question("second", &question), 1);
}

TEST(ConsoleCallbackTest, AllYesAnswersWithoutReading) {
  FakeConsole console({"n"});
  ConsoleCallback callback(console);
  // With allYes, the prompt is followed by All YES. and no read happens, so lastCapacity stays 0
  // and the typed n is left unread.
  callback.allYes = true;
  const std::int32_t question = 4071;
  EXPECT_EQ(callback.Question("Go on?", &question), 0);
  EXPECT_EQ(console.out, "Question(4071):\nGo on? [y/n]:All YES.\n");
  EXPECT_EQ(console.lastCapacity, 0u);  // nothing was read
}

// Passwords are read hidden, with room for 256 bytes. They are not stored in callback.password, so
// every call prompts and reads again. The prompt ends in ?: rather than [y/n]:.
TEST(ConsoleCallbackTest, PasswordPromptIsHiddenAndAskedEachTime) {
  FakeConsole console({"secret", "again"});
  ConsoleCallback callback(console);
  const std::int32_t prompt = 3023;
  EXPECT_STREQ(callback.InputPassword("Please input password.", &prompt), "secret");
  EXPECT_TRUE(console.lastHidden);
  EXPECT_EQ(console.lastCapacity, 256u);
  EXPECT_EQ(console.out, "InputPassword(3023):\nPlease input password.?:");
  EXPECT_STREQ(callback.InputPassword("Please input password.", &prompt), "again");
  EXPECT_FALSE(callback.password.has_value());
  // End of input gives the empty password.
  EXPECT_STREQ(callback.InputPassword("Please input password.", &prompt), "");
}

// A password set beforehand answers every prompt with no output and no read.
TEST(ConsoleCallbackTest, GivenPasswordIsReturnedWithoutPrompt) {
  FakeConsole console({"typed"});
  ConsoleCallback callback(console);
  callback.password = "PASS";
  const std::int32_t prompt = 3023;
  EXPECT_STREQ(callback.InputPassword("Please input password.", &prompt), "PASS");
  EXPECT_STREQ(callback.InputPassword("Please input password.", &prompt), "PASS");
  EXPECT_EQ(console.out, "");
}

TEST(ConsoleCallbackTest, ProgressFigures) {
  // Permille is shown as a percent with one decimal, right-aligned in seven places. Remaining time
  // is given in centiseconds and rounded up to whole seconds: 250 gives 3, 99 gives 1 and 123456
  // gives 1235. A remaining time of 0 leaves the seconds out.
  const struct {
    std::int32_t permille;
    std::int32_t remaining;
    const char* shown;
  } cases[] = {
      {5, 0, "   0.5%\r"},
      {1000, 0, " 100.0%\r"},
      {0, 0, "   0.0%\r"},
      {123, 250, "  12.3%   3sec.\r"},
      {999, 99, "  99.9%   1sec.\r"},
      {500, 123456, "  50.0% 1235sec.\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.permille << " permille, " << c.remaining << " cs remaining");
    FakeConsole console;
    ConsoleCallback callback(console);
    EXPECT_EQ(callback.Progress(&c.permille, &c.remaining), 0);
    EXPECT_EQ(console.out, c.shown);
    EXPECT_EQ(callback.lastPermille, c.permille);
    EXPECT_EQ(callback.lastRemainingCs, c.remaining);
    // At least one flush, so the figure appears even though no line feed follows it.
    EXPECT_GE(console.flushes, 1);
  }
}

TEST(ConsoleCallbackTest, ShowLineRepeatsTheLastProgress) {
  FakeConsole console;
  ConsoleCallback callback(console);
  // Before any Progress call there is no figure to redraw, so only the line and its line feed
  // appear.
  EXPECT_EQ(callback.ShowLine("before any progress"), 0);
  EXPECT_EQ(console.out, "before any progress\n");

  const std::int32_t permille = 123;
  const std::int32_t remaining = 250;
  callback.Progress(&permille, &remaining);
  console.out.clear();
  EXPECT_EQ(callback.ShowLine("test 1/2: a.txt (1 byte)"), 0);
  // The whole seconds of the estimate, one less than Progress shows.
  EXPECT_EQ(console.out, "test 1/2: a.txt (1 byte)\n  12.3%   2sec.\r");

  const std::int32_t done = 1000;
  const std::int32_t none = 0;
  // A finished figure with no time left redraws as the bare percentage.
  callback.Progress(&done, &none);
  console.out.clear();
  callback.ShowLine("next archive");
  EXPECT_EQ(console.out, "next archive\n 100.0%\r");
}

// The zero-based index is shown one-based, the size gets thousands separators, and no line feed
// follows. A name holding %s or %d is printed literally, not used as a format.
TEST(ConsoleCallbackTest, BeginEntryLineHasNoLineFeedAndKeepsPercentSigns) {
  const struct {
    const char* name;
    std::int32_t size;
    std::int32_t index;
    std::int32_t count;
    const char* shown;
  } cases[] = {
      {"a.txt", 1234, 0, 3, "out 1/3: a.txt (1,234 byte)"},
      {"100%s%d.txt", 0, 2, 3, "out 3/3: 100%s%d.txt (0 byte)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeConsole console;
    ConsoleCallback callback(console);
    const engine::EntryRecord entry{c.name, c.size, 0};
    EXPECT_EQ(callback.BeginEntry(&entry, &c.index, &c.count), 0);
    EXPECT_EQ(console.out, c.shown);
  }
}

// A 3000-character name passes through BeginEntry and ShowLine whole.
TEST(ConsoleCallbackTest, LongNamesAreNeverCut) {
  FakeConsole console;
  ConsoleCallback callback(console);
  const std::string name(3000, 'x');
  const std::int32_t index = 0;
  const std::int32_t count = 1;
  const engine::EntryRecord entry{name.c_str(), 5, 0};
  callback.BeginEntry(&entry, &index, &count);
  EXPECT_EQ(console.out, "out 1/1: " + name + " (5 byte)");
  console.out.clear();
  callback.ShowLine(name.c_str());
  EXPECT_EQ(console.out, name + "\n");
}

// lineOutput stops figures from being drawn but still records them, and ends each entry line with
// a line feed.
TEST(ConsoleCallbackTest, LineOutputHasNoFiguresAndEndsEveryLine) {
  FakeConsole console;
  ConsoleCallback callback(console);
  callback.lineOutput = true;
  const std::int32_t permille = 123;
  const std::int32_t remaining = 250;
  EXPECT_EQ(callback.Progress(&permille, &remaining), 0);
  EXPECT_EQ(console.out, "");
  EXPECT_EQ(callback.lastPermille, 123);
  callback.ShowLine("test 1/2: a.txt (1 byte)");
  const std::int32_t index = 1;
  const std::int32_t count = 2;
  const engine::EntryRecord entry{"b.txt", 1234, 0};
  callback.BeginEntry(&entry, &index, &count);
  EXPECT_EQ(console.out, "test 1/2: a.txt (1 byte)\nout 2/2: b.txt (1,234 byte)\n");
}

// quiet hides progress, ShowLine lines, entry lines and the Information numbers 1019, 1033 and
// 1038.
TEST(ConsoleCallbackTest, QuietLeavesOutWhatSaysAllIsWell) {
  FakeConsole console({"n"});
  ConsoleCallback callback(console);
  callback.quiet = true;
  const std::int32_t permille = 500;
  const std::int32_t none = 0;
  callback.Progress(&permille, &none);
  callback.ShowLine("in name: a.qh1 (1 byte)");
  const std::int32_t index = 0;
  const engine::EntryRecord entry{"a.txt", 1, 0};
  callback.BeginEntry(&entry, &index, &index);
  for (const std::int32_t summary : {1019, 1033, 1038}) callback.Information("done", &summary);
  EXPECT_EQ(console.out, "");
  // Errors, the notices that something went wrong, and questions that need an answer.
  const std::int32_t error = 2043;
  const std::int32_t differ = 1034;
  const std::int32_t mismatch = 1025;
  const std::int32_t question = 4027;
  callback.Message("cannot", &error);
  callback.Information("differ", &differ);
  callback.Information("wrong password", &mismatch);
  // The quiet question still reads the typed n and answers no.
  EXPECT_EQ(callback.Question("Write over?", &question), 1);
  EXPECT_EQ(console.out,
            "Message(2043):\ncannot\nInformation(1034):\ndiffer\nInformation(1025):\nwrong password\n"
            "Question(4027):\nWrite over? [y/n]:");
  // A question that -y answers is not shown.
  console.out.clear();
  // With allYes as well, the question is answered yes and nothing at all is shown.
  callback.allYes = true;
  EXPECT_EQ(callback.Question("Write over?", &question), 0);
  EXPECT_EQ(console.out, "");
}

// dialogueOnErr sends messages and prompts to standard error and leaves standard output empty; the
// password is still read hidden.
TEST(ConsoleCallbackTest, DialogueOnStandardErrorLeavesStandardOutputToTheDocument) {
  FakeConsole console({"secret"});
  ConsoleCallback callback(console);
  callback.dialogueOnErr = true;
  const std::int32_t error = 2020;
  const std::int32_t prompt = 3023;
  callback.Message("cannot open", &error);
  EXPECT_STREQ(callback.InputPassword("Please input password.", &prompt), "secret");
  EXPECT_TRUE(console.lastHidden);
  EXPECT_EQ(console.out, "");
  EXPECT_EQ(console.err, "Message(2020):\ncannot open\nInputPassword(3023):\nPlease input password.?:");
}

// Reserved and BeginArchive return 0 even when given null arguments, and BeginArchive prints
// nothing.
TEST(ConsoleCallbackTest, FixedResults) {
  FakeConsole console;
  ConsoleCallback callback(console);
  EXPECT_EQ(callback.Reserved(nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(callback.BeginArchive("a.qh1", nullptr), 0);
  EXPECT_EQ(console.out, "");
}

}  // namespace
}  // namespace qhdec

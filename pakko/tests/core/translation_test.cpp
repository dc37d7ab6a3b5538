// Zip and UnZip command-line translation without response files.
#include <gtest/gtest.h>

#include "pakko/command_line.h"
#include "pakko/translation.h"

namespace pakko {
namespace {

// A command line and the operands SplitCommandLine must return for it.
struct SplitCase {
  const char* line;
  std::vector<std::string> operands;
};

// Blank, tab and line feed separate operands, but a carriage return does not. A quote starts a run
// in which separators count as text, and the quotes stay in the operand. The operand ends at the
// closing quote, so "ab\"c d\"ef" splits after the second quote. An unclosed quote discards the
// rest of the line.
TEST(SplitCommandLine, Operands) {
  const SplitCase cases[] = {
      {"", {}},
      {"  \t\r\n ", {}},
      {"a b\tc\nd", {"a", "b", "c", "d"}},
      {"a\rb", {"a\rb"}},  // a carriage return separates nothing
      {"  -r   x.zip  ", {"-r", "x.zip"}},
      {"\"C:\\My Files\\a.zip\" b", {"\"C:\\My Files\\a.zip\"", "b"}},
      {"ab\"c d\"ef", {"ab\"c d\"", "ef"}},       // the operand ends at its closing quote
      {"x \"never closed", {"x"}},               // bytes after an open quote are dropped
      {"\"\" a", {"\"\"", "a"}},
      {"\"a\tb\nc\"", {"\"a\tb\nc\""}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitCommandLine(c.line), c.operands) << "[" << c.line << "]";
  }
}

// Shared by the Zip and UnZip tables: the input line and the exact command string passed to the
// back end.
struct ZipCase {
  const char* line;
  const char* command;  // what the back end receives
};

// The expected command is verb, -tzip, translated switches, "--", the archive, then the remaining
// operands. Switches map as follows: -r to -r0, -R to -r1, -9 to -mx9, -q to -hide, -f to the
// -up... form and -b to -w. A digit switch keeps only its first character, mapping 0 to -mx0, 1
// and 3 to -mx5, and 7 and 9 to -mx9. The verb and repeated switches depend on order, as the
// -d/-u/-f rows show. The archive is the first operand ending in .zip, even after "*.*". Slashes
// become backslashes, and the [[] and [-] escapes are undone in file operands but not in the
// archive name.
TEST(TranslateZip, CommandsForTheBackEnd) {
  const ZipCase cases[] = {
      // the documented examples
      {"-r -9 test.zip C:\\src\\ *.c", "a -tzip -r0 -mx9 -- test.zip C:\\src\\ *.c"},
      {"-u -q out.zip *.*", "u -tzip -hide -- out.zip *"},
      {"-f -1 -r -R a.zip x/y.txt", "a -tzip -up2r0x2y2z2w2 -mx5 -r1 -- a.zip x\\y.txt"},
      {"-bC:\\tmp a.zip", "a -tzip -wC:\\tmp -- a.zip"},
      // edge cases
      {"", "a -tzip --"},
      {"*.* a.zip", "a -tzip -- a.zip *"},
      {"a.zip C:\\one\\ D:\\two\\", "a -tzip -- a.zip C:\\one\\ D:\\two\\"},
      {"a.zip \"C:\\with blank\\\" f", "a -tzip -- a.zip \"C:\\with blank\\\" f"},
      {"a.zip \x81\x5C", "a -tzip -- a.zip \x81\x5C"},  // last byte 0x5C counts, whatever it is
      {"-9x -0 -3 -7 a.zip", "a -tzip -mx9 -mx0 -mx5 -mx9 -- a.zip"},
      {"-rq a.zip", "a -tzip -r0 -- a.zip"},
      {"-r -j -R -r a.zip", "a -tzip -r0 -- a.zip"},
      {"-h -l -n -S - a.zip", "a -tzip -- a.zip"},
      {"-\x81 a.zip", "a -tzip -- a.zip"},
      {"-Psecret -e a.zip", "a -tzip -psecret -p -- a.zip"},
      {"-d -u -f a.zip", "a -tzip -up2r0x2y2z2w2 -- a.zip"},
      {"-f -f -d a.zip", "d -tzip -up2r0x2y2z2w2 -up2r0x2y2z2w2 -- a.zip"},
      {"x/y.zip \"a/b\"", "a -tzip -- x\\y.zip \"a\\b\""},
      {"[[]a[-]b].zip [[]a[-]b].txt", "a -tzip -- [[]a[-]b].zip [a-b].txt"},
      {"a.zip \"\" f", "a -tzip -- a.zip \"\" f"},  // an empty quoted operand is a file
      {"\"*.*\" a.zip", "a -tzip -- \"*.*\" a.zip"},  // only the exact bytes *.* are special
  };
  for (const ZipCase& c : cases) {
    // Every row must be sent to the back end; an unsupported outcome would leave the command
    // unchecked.
    const Translation t = TranslateZip(c.line);
    EXPECT_EQ(t.outcome, Outcome::kSend) << c.line;
    EXPECT_EQ(t.command, c.command) << "[" << c.line << "]";
  }
}

// Any of these switches makes the whole line unsupported, even after valid switches and operands,
// as "a.zip -9 -m --sfx" shows. A bare "--" is rejected as well.
TEST(TranslateZip, UnsupportedSwitchesEndTheTranslation) {
  for (const char* line : {"-! a.zip", "-A a.zip", "-F a.zip", "-J a.zip", "-g a.zip", "-k a.zip", "-m a.zip",
                           "-z a.zip", "--other a.zip", "-- a.zip", "--SFX a.zip", "a.zip -9 -m --sfx"}) {
    EXPECT_EQ(TranslateZip(line).outcome, Outcome::kUnsupported) << line;
  }
}

// A --sfx line with the archive piece and stub path the translation must hand to the builder.
struct SfxCase {
  const char* line;
  const char* archive;
  const char* stub;
};

// The archive comes back with a trailing blank. The stub defaults to sfx32gui.dat and is otherwise
// the text after the first '='. An empty value gives an empty stub path. Any switch beginning with
// --sfx selects the builder, even without an archive. A later unsupported switch still wins over
// --sfx.
TEST(TranslateZip, SelfExtractorSwitch) {
  const SfxCase cases[] = {
      {"--sfx a.zip", "a.zip ", "sfx32gui.dat"},
      {"-9 -r --sfx \"my a.zip\" f.txt", "\"my a.zip\" ", "sfx32gui.dat"},
      {"--sfx=C:\\s\\stub.dat a.zip", "a.zip ", "C:\\s\\stub.dat"},
      {"--sfx= a.zip", "a.zip ", ""},
      {"--sfx=x=y a.zip", "a.zip ", "x=y"},
      {"--sfxanything", "", "sfx32gui.dat"},
  };
  for (const SfxCase& c : cases) {
    const Translation t = TranslateZip(c.line);
    EXPECT_EQ(t.outcome, Outcome::kSelfExtractor) << c.line;
    EXPECT_EQ(t.archive, c.archive) << c.line;
    EXPECT_EQ(t.stubPath, c.stub) << c.line;
  }
  // The unsupported -k follows --sfx here, yet the call as a whole is still rejected.
  EXPECT_EQ(TranslateZip("--sfx -k a.zip").outcome, Outcome::kUnsupported);
}

// The verb defaults to x. -j selects e, -l selects l and -t selects t, while -o adds -aoa and -n
// adds -aos. Each operand ending in a backslash becomes an -o switch placed before the archive,
// with its slashes converted. In this flavour only [[] is undone and [-] stays. Some switches are
// also accepted with a double dash, and others are ignored without trace.
TEST(TranslateUnZip, CommandsForTheBackEnd) {
  const ZipCase cases[] = {
      // the documented examples
      {"a.zip C:\\out\\ *.txt", "x -oC:\\out\\ a.zip *.txt"},
      {"-o -j a.zip", "e -aoa a.zip"},
      {"--i -l a.zip", "l -hide a.zip"},
      {"-t a.zip", "t a.zip"},
      {"-n a.zip D:\\x/y\\", "x -aos -oD:\\x\\y\\ a.zip"},
      {"-x a.zip *.*", "x a.zip *"},
      // edge cases
      {"", "x"},
      {"-i a.zip", "x a.zip"},
      {"--j a.zip", "x a.zip"},
      {"-j --j a.zip", "x a.zip"},
      {"-v -u a.zip", "x a.zip"},
      {"-a -q -s -C -U -V -X a.zip", "x a.zip"},
      {"-n -o a.zip", "x -aos -aoa a.zip"},
      {"-Ppass a.zip", "x -ppass a.zip"},
      {"--Ppass a.zip", "x -ppass a.zip"},
      {"C:\\one\\ a.zip \"D:\\two dir\\\"", "x -oC:\\one\\ -o\"D:\\two dir\\\" a.zip"},
      {"a.zip [[]x[-]y].txt C:\\[[]o\\", "x -oC:\\[[]o\\ a.zip [x[-]y].txt"},
      {"\"a.zip\" \"b/c.txt\"", "x \"a.zip\" \"b\\c.txt\""},
  };
  for (const ZipCase& c : cases) {
    // Every row must produce a command for the back end, not a rejection.
    const Translation t = TranslateUnZip(c.line);
    EXPECT_EQ(t.outcome, Outcome::kSend) << c.line;
    EXPECT_EQ(t.command, c.command) << "[" << c.line << "]";
  }
}

// Includes a bare "-", a bare "--", a lead byte after the dash and an unknown switch after valid
// ones, and each one rejects the whole line.
TEST(TranslateUnZip, UnsupportedSwitches) {
  for (const char* line : {"-d a.zip", "-e a.zip", "-f a.zip", "-p a.zip", "-r a.zip", "-w a.zip", "-z a.zip",
                           "-A a.zip", "-1 a.zip", "-- a.zip", "- a.zip", "-\x81 a.zip", "a.zip -t -%"}) {
    EXPECT_EQ(TranslateUnZip(line).outcome, Outcome::kUnsupported) << line;
  }
}

}  // namespace
}  // namespace pakko

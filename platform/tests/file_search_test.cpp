// The wildcard search as the uninstallers use it: '*' and '?' only, brackets literal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_search.h"
#include "platform/files.h"
#include "platform/host_path.h"
#include "platform/system.h"
#include "platform/text.h"

namespace {

using platform::hostpath::Join;

TEST(FindFiles, StarAndQuestionMarkOnlyBracketsAreLiteral) {
  // The millisecond counter varies the folder name between runs, so a folder left behind by an
  // earlier run does not make MakeFolder fail.
  const std::string folder = platform::Format("platform_search_%u", platform::MilliCounter());
  ASSERT_TRUE(platform::MakeFolder(folder));
  const std::vector<std::string> names = {"keep1.txt", "[k]eep.txt", "k.txt", "Report.TXT", "a.b.c"};
  for (const std::string& name : names) {
    // CreateNewFile makes the file only where nothing stands, so a null here means the name is
    // already taken or could not be made.
    std::FILE* f = platform::CreateNewFile(Join(folder, name));
    ASSERT_NE(f, nullptr) << name;
    std::fclose(f);
  }
  struct Case {
    const char* pattern;
    std::vector<std::string> found;
  } cases[] = {
      {"[k]*", {"[k]eep.txt"}},                     // not a set of characters
      {"k*", {"k.txt", "keep1.txt"}},
      {"?.txt", {"k.txt"}},
      {"*.txt", {"Report.TXT", "[k]eep.txt", "k.txt", "keep1.txt"}},  // letters without regard to case
      {"*.*", {"Report.TXT", "[k]eep.txt", "a.b.c", "k.txt", "keep1.txt"}},
      {"*e*p*", {"[k]eep.txt", "keep1.txt", "Report.TXT"}},
      {"nothing*", {}},
  };
  for (const Case& c : cases) {
    std::vector<platform::FoundFile> found;
    const bool any = platform::FindFiles(Join(folder, c.pattern), found);
    std::vector<std::string> got;
    // Patterns such as "*.*" may also report "." and "..", so they are left out before comparing.
    for (const auto& f : found)
      if (f.name != "." && f.name != "..") got.push_back(f.name);
    // FindFiles promises no order, so both sides are sorted by bytes before comparing.
    std::sort(got.begin(), got.end());
    std::vector<std::string> want = c.found;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.pattern;
    // The answer is checked against the unfiltered list: true exactly when anything was found, so
    // "nothing*" must give false and no entries.
    EXPECT_EQ(any, !found.empty()) << c.pattern;
  }
  for (const std::string& name : names) platform::RemoveFile(Join(folder, name));
  platform::RemoveFolder(folder);
}

}  // namespace

#include "testing/scratch_folder.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

using qhtest::ScratchFolder;

bool Exists(const std::string& path) {
  platform::FileStatus status;
  return platform::GetLinkStatus(path, status);
}

TEST(ScratchFolder, IsAFreshFolderNamedAfterTheTestAndGoesAwayWithItsContents) {
  std::string path;
  {
    ScratchFolder folder("own_");
    path = folder.path();
    EXPECT_EQ(path, "own_ScratchFolder_IsAFreshFolderNamedAfterTheTestAndGoesAwayWithItsContents");
    const std::string full = folder.FullPath();
    ASSERT_GT(full.size(), path.size());
    EXPECT_EQ(full.substr(full.size() - path.size() - 1), qhtest::kSeparator + path) << full;
#if defined(_WIN32)
    EXPECT_EQ(full.substr(1, 2), ":\\") << full;
#else
    EXPECT_EQ(full.front(), '/') << full;
#endif
    ASSERT_TRUE(platform::MakeFolder(folder.Path("sub")));
    folder.Write(std::string("sub") + qhtest::kSeparator + "deep.bin", std::string("a\0b", 3));
    EXPECT_EQ(folder.Read(std::string("sub") + qhtest::kSeparator + "deep.bin"), std::string("a\0b", 3));
    EXPECT_TRUE(folder.Exists("sub"));
    EXPECT_FALSE(folder.Exists("missing"));
    EXPECT_EQ(folder.Read("missing"), "");
  }
  EXPECT_FALSE(Exists(path)) << path;
}

TEST(ScratchFolder, StartsEmptyWhenAnEarlierRunLeftItsFolder) {
  std::string leftover;
  {
    ScratchFolder first;
    leftover = first.Write("left.txt", "from an earlier run");
    // A second folder of the same test stands for the next run: it clears what is there.
    ScratchFolder second;
    EXPECT_EQ(second.path(), first.path());
    EXPECT_FALSE(Exists(leftover));
  }
}

#if !defined(_WIN32)
// Removing a scratch folder that holds a link to a folder outside it removes the link, not
// what the link leads to: a test that plants links must not cost files elsewhere.
TEST(ScratchFolder, RemovingTheTreeNeverFollowsALink) {
  ScratchFolder outside("outside_");
  const std::string kept = outside.Write("kept.txt", "still here");
  {
    ScratchFolder inside("inside_");
    // Both folders stand in the working folder; a link's target is read from its own folder.
    ASSERT_EQ(symlink(("../" + outside.path()).c_str(), inside.Path("to_outside").c_str()), 0);
    ASSERT_EQ(symlink(("../" + kept).c_str(), inside.Path("to_file").c_str()), 0);
    ASSERT_EQ(inside.Read("to_file"), "still here");  // the links lead where they should
  }
  EXPECT_EQ(outside.Read("kept.txt"), "still here");

  // A link handed to RemoveTree itself goes the same way.
  ScratchFolder links("links_");
  ASSERT_EQ(symlink(("../" + outside.path()).c_str(), links.Path("to_outside").c_str()), 0);
  qhtest::RemoveTree(links.Path("to_outside"));
  EXPECT_FALSE(links.Exists("to_outside"));
  EXPECT_EQ(outside.Read("kept.txt"), "still here");
}
#endif

}  // namespace

// Memory that an archive asks for and the system does not give: a message and status 2,
// never an abort. The program runs under an address-space limit (POSIX; not under the
// address sanitizer, which reserves far more address space than any limit allows).
#include "e2e_support.h"

namespace qhdec::testing {
namespace {

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)

constexpr std::int32_t kTime = 1000000000;
constexpr std::size_t kBig = std::size_t{32} << 20;

using MemoryTest = E2eTest;

// qhdec with its address space limited to `megabytes`.
ChildResult QhdecLimited(const std::string& folder, int megabytes, const std::vector<std::string>& arguments,
                         const std::string& input = "") {
  std::vector<std::string> shell{"-c", "ulimit -v " + std::to_string(megabytes * 1024) + " && exec \"$0\" \"$@\"",
                                 QhdecProgram()};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  return RunChild("/bin/sh", shell, input, folder);
}

TEST_F(MemoryTest, BuffersAnArchiveAsksForFailSoftly) {
  // One entry of 32 MB (zeros pack small): its decode buffer, and for a comparison a
  // second buffer of the same size.
  const std::string archive = MakeArchive("big.qh1", {MakeEntry("big.bin", std::string(kBig, '\0'), kTime)});
  const ChildResult tested = QhdecLimited(folder_, 24, {"-t", archive});
  EXPECT_EQ(tested.exitCode, 2) << tested.out << tested.err;
  EXPECT_NE(tested.out.find("Message(2026):\nMemory is scarce. Needs 33,554,432 bytes to extract."), std::string::npos)
      << tested.out;

  ASSERT_EQ(Qhdec({"-q", "-y", archive}).exitCode, 0);
  // Enough to decode, not enough to hold the file beside it.
  const ChildResult compared = QhdecLimited(folder_, 32 + 24, {archive}, "n\ny\n");
  EXPECT_EQ(compared.exitCode, 2) << compared.out << compared.err;
  EXPECT_NE(compared.out.find("Message(2073):\nMemory is scarce. Needs 33,554,432 bytes."), std::string::npos)
      << compared.out;
  EXPECT_EQ(QhdecLimited(folder_, 2 * 32 + 24, {archive}, "n\ny\n").exitCode, 0);
}

TEST_F(MemoryTest, ADirectoryTooLargeForMemoryIsAMessage) {
  // Many entries: whatever allocation fails first, in the engine or in the front end, the
  // run ends with the no-memory message and status 2, and the next archive still runs.
  std::vector<qhpack::Entry> entries;
  for (int i = 0; i < 400000; ++i)
    entries.push_back(MakeEntry(platform::Format("folder-with-a-long-name\\entry-%07d.txt", i), "", kTime));
  const std::string many = MakeArchive("many.qh1", entries);
  const std::string small = MakeArchive("small.qh1", {MakeEntry("a.txt", "a", kTime)});
  const ChildResult result = QhdecLimited(folder_, 16, {"-l", many, small});
  EXPECT_EQ(result.exitCode, 2) << result.err;
  EXPECT_NE(result.out.find("Message(2026):\nMemory is scarce."), std::string::npos) << result.out.substr(0, 2000);
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find("1/1 2001/09/09  1:46:40        1 a.txt\n"), std::string::npos);
}

#endif

}  // namespace
}  // namespace qhdec::testing

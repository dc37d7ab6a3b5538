// Real names and hostile situations on Linux: host paths reach the file system byte for
// byte, stored names are converted before they are joined, and nothing is written through
// a link, over a file the user cannot write, or outside the output folder.
#include <sys/stat.h>
#include <unistd.h>

#include "e2e_support.h"

namespace qhdec::testing {
namespace {

#if !defined(_WIN32)

constexpr std::int32_t kTime = 1000000000;

// Host names (UTF-8) that have no CP932 form, or whose bytes a CP932 scan would misread.
struct HostName {
  const char* label;
  std::string name;
};

std::vector<HostName> HostNames() {
  std::string long250;
  for (int i = 0; i < 125; ++i) long250 += "\xC3\xA9";  // é
  return {
      {"Latin with accents", "Ma\xC3\x9F caf\xC3\xA9"},
      {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {"CJK outside CP932", "\xE4\xB8\x82\xF0\xA0\xAE\xB7\xEA\xB0\x80"},  // 丂 𠮷 가
      {"emoji", "\xF0\x9F\x98\x80 smile"},
      // 'Ā' is C4 80: a CP932 scan takes 0x80 for a lead byte and the '/' behind it for
      // its second byte, hiding the separator.
      {"lead-byte lookalike before '/'", "d\xC4\x80/sub"},
      {"250 bytes", long250},
  };
}

class NamesTest : public E2eTest {
 protected:
  // A path under the scratch folder, its bytes exactly as given.
  std::string HostIn(const std::string& relative) const { return folder_ + "/" + relative; }

  std::string Archive(const std::string& hostPath, const std::vector<qhpack::Entry>& entries) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(qhpack::WriteArchive(entries, {}, bytes, &error)) << error;
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    WriteBytes(hostPath, std::string(bytes.begin(), bytes.end()));
    return hostPath;
  }

  std::string Read(const std::string& hostPath) const { return ReadBytes(hostPath); }
};

std::vector<qhpack::Entry> TwoEntries() {
  return {MakeEntry("a.txt", "first", kTime), MakeEntry("sub\\b.txt", "second", kTime)};
}

TEST_F(NamesTest, ArchivePathsAndOutputFoldersAreTakenByteForByte) {
  for (const HostName& h : HostNames()) {
    const std::string& name = h.name;
    SCOPED_TRACE(h.label);
    // The archive inside a folder of that name: its files land beside it.
    const std::string archive = Archive(HostIn(name + "/a.qh1"), TwoEntries());
    WriteBytes(HostIn("a.txt"), "NOTES");
    ChildResult result = Qhdec({"-y", archive});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(Read(HostIn(name + "/a.txt")), "first");
    EXPECT_EQ(Read(HostIn(name + "/sub/b.txt")), "second");
    EXPECT_EQ(Read(HostIn("a.txt")), "NOTES");  // the current folder is left alone
    EXPECT_NE(result.out.find("in name: " + archive + " ("), std::string::npos) << result.out;
    EXPECT_EQ(Qhdec({"-l", archive}).exitCode, 0);
    EXPECT_EQ(Qhdec({"-t", archive}).exitCode, 0);

    // The output folder of that name, given with and without a separator at its end.
    for (const std::string& ending : {std::string(""), std::string("/")}) {
      std::filesystem::remove_all(HostIn("out"));
      const std::string out = HostIn("out/" + name) + ending;
      result = Qhdec({"-y", "-d" + out, archive});
      EXPECT_EQ(result.exitCode, 0) << result.out;
      EXPECT_EQ(Read(HostIn("out/" + name + "/a.txt")), "first");
      EXPECT_EQ(Read(HostIn("out/" + name + "/sub/b.txt")), "second");
      EXPECT_EQ(ModifiedTime(HostIn("out/" + name + "/sub/b.txt")), kTime);
    }
    std::filesystem::remove_all(HostIn(name.substr(0, name.find('/'))));
    std::filesystem::remove_all(HostIn("out"));
  }
}

TEST_F(NamesTest, StoredNamesOnLinux) {
  const std::string longName = std::string(246, 'n') + ".txt";  // 250 bytes: no room left for a suffix
  const struct {
    const char* label;
    std::string stored;   // CP932
    std::string onDisk;   // host name under out/, empty: nothing written (skipped)
    std::string shown;    // as the entry line shows it
  } cases[] = {
      {"Japanese", "\x95\x5C\\\x83\x5C\x83\x74\x83\x67.txt", "\xE8\xA1\xA8/\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88.txt",
       "\xE8\xA1\xA8/\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88.txt"},
      {"names Windows keeps for devices", "aux.c", "aux.c", "aux.c"},
      {"con.txt", "con.txt", "con.txt", "con.txt"},
      {"a colon", "12:30.txt", "12:30.txt", "12:30.txt"},
      {"250 bytes", longName, longName, longName},
      // A byte pair that is no CP932 character is written under its stored bytes.
      {"no CP932 character", "x\x85\x40.txt", "x\x85\x40.txt", "x\x85\x40.txt"},
      // Control characters reach the disk as stored and the console escaped.
      {"control characters", "evil\x1B[2K\rreadme.txt", "evil\x1B[2K\rreadme.txt", "evil\\x1B[2K\\x0Dreadme.txt"},
      // A lead byte before '/': no CP932 character, and its raw bytes would hold a separator.
      {"lead byte and slash", "d\x81/x.txt", "", "d\x81/x.txt"},
      {"parent folder", "sub\\..\\..\\up.txt", "", "sub/../../up.txt"},
      {"absolute", "\\abs.txt", "", "/abs.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(HostIn("out"));
    const std::string archive = Archive(
        HostIn("s.qh1"), {MakeEntry("first.txt", "1", kTime), MakeEntry(c.stored, "payload", kTime),
                        MakeEntry("last.txt", "3", kTime)});
    const ChildResult result = Qhdec({"-y", "-d" + HostIn("out"), archive});
    EXPECT_EQ(Read(HostIn("out/first.txt")), "1");
    EXPECT_EQ(Read(HostIn("out/last.txt")), "3");
    if (!c.onDisk.empty()) {
      EXPECT_EQ(result.exitCode, 0) << result.out;
      EXPECT_EQ(Read(HostIn("out/" + c.onDisk)), "payload");
      EXPECT_NE(result.out.find("out 2/3: " + c.shown + " (7 byte)\n"), std::string::npos) << result.out;
    } else {
      EXPECT_EQ(result.exitCode, 2);
      EXPECT_NE(result.out.find("Message(2079):\nFile name(" + c.shown + ") points outside"), std::string::npos)
          << result.out;
      EXPECT_FALSE(Exists(HostIn("up.txt")));
      EXPECT_FALSE(Exists("/abs.txt"));
    }
    const ChildResult listed = Qhdec({"-l", archive});
    EXPECT_NE(listed.out.find("2/3 2001/09/09  1:46:40        7 " + c.shown + "\n"), std::string::npos) << listed.out;
  }
}

TEST_F(NamesTest, IncludePatternsAreHostTextMatchedAsStoredNames) {
  const std::string archive = HostIn("j.qh1");
  Archive(archive, {MakeEntry("\x95\x5C\\a.txt", "1", kTime), MakeEntry("b.txt", "2", kTime)});
  // 表/* typed in UTF-8 takes the entry stored as 0x95 0x5C '\\' ...
  const ChildResult listed = Qhdec({"-l", "--include=\xE8\xA1\xA8/*", archive});
  EXPECT_EQ(listed.exitCode, 0);
  EXPECT_NE(listed.out.find("1/2 2001/09/09  1:46:40        1 \xE8\xA1\xA8/a.txt\n"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("b.txt"), std::string::npos) << listed.out;
  // ... and a pattern no stored name can hold is a usage error.
  const ChildResult refused = Qhdec({"-l", "--include=caf\xC3\xA9*", archive});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.out.find("the pattern has characters that no stored name can hold"), std::string::npos);
}

TEST_F(NamesTest, PlantedLinksAreNeverWrittenThrough) {
  const std::string archive = Archive(
      HostIn("l.qh1"), {MakeEntry("link\\x.txt", "evil", kTime), MakeEntry("file-link", "evil", kTime),
                      MakeEntry("ok.txt", "fine", kTime)});
  std::filesystem::create_directories(HostIn("out"));
  std::filesystem::create_directories(HostIn("outside"));
  WriteBytes(HostIn("outside/victim"), "keep");
  std::filesystem::create_directory_symlink("../outside", HostIn("out/link"));
  std::filesystem::create_symlink("../outside/victim", HostIn("out/file-link"));
  for (const std::vector<std::string>& options : {std::vector<std::string>{"-y"}, {}}) {
    std::vector<std::string> arguments = options;
    arguments.push_back("-d" + HostIn("out"));
    arguments.push_back(archive);
    // Without -y: answered no, then yes: compare, which reads nothing through the links either.
    const ChildResult result = Qhdec(arguments, "n\ny\n");
    EXPECT_EQ(result.exitCode, 2) << result.out;
    EXPECT_NE(result.out.find("Message(2079):\nFile name(link/x.txt) points outside"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Message(2079):\nFile name(file-link) points outside"), std::string::npos) << result.out;
    EXPECT_FALSE(Exists(HostIn("outside/x.txt")));
    EXPECT_EQ(Read(HostIn("outside/victim")), "keep");
  }
  EXPECT_EQ(Read(HostIn("out/ok.txt")), "fine");
  EXPECT_TRUE(std::filesystem::is_symlink(HostIn("out/link")));
}

// qhdec run as an ordinary user (root may write any file).
ChildResult QhdecAsUser(const std::string& folder, const std::vector<std::string>& arguments) {
  if (geteuid() != 0) return RunChild(QhdecProgram(), arguments, "", folder);
  std::vector<std::string> wrapped{"--reuid=65534", "--regid=65534", "--clear-groups", QhdecProgram()};
  wrapped.insert(wrapped.end(), arguments.begin(), arguments.end());
  return RunChild("/usr/bin/setpriv", wrapped, "", folder);
}

TEST_F(NamesTest, AFileTheUserCannotWriteIsKept) {
  const std::string archive = Archive(HostIn("r.qh1"), {MakeEntry("a.txt", "new", kTime), MakeEntry("b.txt", "new b", kTime)});
  const std::string out = HostIn("out");
  std::filesystem::create_directories(out);
  WriteBytes(out + "/a.txt", "old, read-only");
  WriteBytes(out + "/b.txt", "old b");
  chmod(out.c_str(), 0777);
  chmod((out + "/a.txt").c_str(), 0444);
  chmod((out + "/b.txt").c_str(), 0640);
  chmod(folder_.c_str(), 0755);
  if (geteuid() == 0) {
    // The user runs in a folder of its own: the files the program writes are its own.
    chown((out + "/b.txt").c_str(), 65534, 65534);
    chown((out + "/a.txt").c_str(), 65534, 65534);
  }
  const ChildResult result = QhdecAsUser(folder_, {"-y", "-d" + out, archive});
  EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
  EXPECT_NE(result.out.find("Message(2043):\nFile(" + out + "/a.txt) cannot be opened.(fopen)"), std::string::npos)
      << result.out;
  EXPECT_EQ(Read(out + "/a.txt"), "old, read-only");
  struct stat st {};
  ASSERT_EQ(stat((out + "/a.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  // Nothing is left behind under a temporary name.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(out)) {
    ++files;
    EXPECT_EQ(entry.path().filename().string().rfind(".qh", 0), std::string::npos) << entry.path();
  }
  EXPECT_EQ(files, 2u);

  // A file the user may write is replaced and keeps its permission bits.
  chmod((out + "/a.txt").c_str(), 0640);
  const ChildResult again = QhdecAsUser(folder_, {"-y", "-d" + out, archive});
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_EQ(Read(out + "/a.txt"), "new");
  EXPECT_EQ(Read(out + "/b.txt"), "new b");
  ASSERT_EQ(stat((out + "/b.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

#endif

}  // namespace
}  // namespace qhdec::testing

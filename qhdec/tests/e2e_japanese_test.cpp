// Japanese texts (-j) and Japanese names. Written in UTF-8, compiled to CP932.
#include "e2e_support.h"

namespace qhdec::testing {
namespace {

constexpr std::int32_t kTime = 1000000000;

using JapaneseTest = E2eTest;

// Every text under -j is compared in host encoding through Host().
TEST_F(JapaneseTest, UsageAndSummariesInJapanese) {
  const ChildResult usage = Qhdec({"-j"});
  EXPECT_EQ(usage.exitCode, 1);
  EXPECT_EQ(Body(usage),
            std::string(kUsageLine) + "\n" +
                Host("       : A> qhdec file.qh1           (ファイル'file.qh1'を解凍)\n"
                "       : A> qhdec -d file.qh1        (解凍して選択したディレクトリに出力)\n"
                "       : A> qhdec -dC:\\TMP\\ file.qh1 (解凍してディレクトリ'C:\\TMP\\'に出力)\n"
                "       : A> qhdec -pPASS file.qh1    (パスワードに'PASS'を指定して解凍)\n"
                "       : A> qhdec -y file.qh1        (Yes/No Question にて ALL YES を選択)\n"
                "       : A> qhdec -t file.qh1        (ファイルを出力せずに解凍テスト)\n"
                "       : A> qhdec -l file.qh1        (ファイルを出力せずに一覧リストのみ)\n"
                "       : A> qhdec -j file.qh1        (メッセージを日本語で)\n"));
  // A -j behind an illegal option comes too late for the usage.
  const ChildResult late = Qhdec({"-x", "-j"});
  EXPECT_NE(late.out.find("(Japanese message.)"), std::string::npos);

  const std::string archive = MakeArchive("a.qh1", {MakeEntry("a.txt", "hello", kTime)});
  const ChildResult extracted = Qhdec({archive, "-j"});
  EXPECT_EQ(extracted.exitCode, 0);
  EXPECT_NE(Body(extracted).find(Host("Information(1038):\n伸長処理を終了しました。(処理時間：T 秒, R byte/秒)\n")),
            std::string::npos)
      << extracted.out;
  const ChildResult tested = Qhdec({"-j", "-t", archive});
  EXPECT_NE(Body(tested).find(Host("Information(1019):\n解凍テストを終了しました。\n問題ありません。\n(処理時間：T 秒, R byte/秒)\n")),
            std::string::npos);
  // a.txt exists from the run above, so "n" to overwriting and "n" to comparing stop the run with
  // status 2.
  const ChildResult asked = Qhdec({"-j", archive}, "n\nn\n");
  EXPECT_EQ(asked.exitCode, 2);
  EXPECT_EQ(Body(asked),
            Host("Question(4027):\nファイル(1 file)が既に存在します。\n上書きしますか？ [y/n]:"
            "Question(4028):\nファイルの内容と圧縮ファイルの内容を比較しますか？ [y/n]:"
            "Information(1029):\nファイルを出力せずに終了します。\n"));
  const ChildResult missing = Qhdec({"-j", "-l", In("none.qh1")});
  // The path is shown as given, between host-encoded message parts.
  EXPECT_EQ(Body(missing), Host("Message(2020):\nファイル(") + In("none.qh1") + Host(")が入力(fopen)できません。\n処理を中止します。\n"));
}

TEST_F(JapaneseTest, FolderPromptFollowsTheLanguageChosenBeforeIt) {
  const std::string archive = MakeArchive("a.qh1", {MakeEntry("a.txt", "hello", kTime)});
  // -d with no path asks for the folder on standard input. Because -j comes after -d, the prompt
  // is still in English.
  const ChildResult english = Qhdec({"-d", "-j", archive}, In("english") + "\n");
  EXPECT_EQ(english.exitCode, 0);
  const std::string englishPrompt =
      "DirNameInput:\nPlease choose a folder you want to put extracted file(s)  into.?:in name: ";
  EXPECT_EQ(Body(english).substr(0, englishPrompt.size()), englishPrompt);
  EXPECT_EQ(ReadBytes(In("english/a.txt")), "hello");

  // With -j first, the prompt is Japanese, and the typed Japanese folder name is created and used.
  const ChildResult japanese = Qhdec({"-j", "-d", archive}, In("日本") + "\n");
  EXPECT_EQ(japanese.exitCode, 0);
  const std::string prompt = Host("DirNameInput:\n解凍ファイルの出力フォルダを選んでください。?:");
  EXPECT_EQ(Body(japanese).substr(0, prompt.size()), prompt);
  EXPECT_EQ(ReadBytes(In("日本/a.txt")), "hello");

  // An empty answer: the folder of the archive.
  std::filesystem::remove(In("a.txt"));
  // The earlier runs wrote into other folders, so a.txt in the archive's folder can only come from
  // this empty answer.
  EXPECT_EQ(Qhdec({"-d", archive}, "\n").exitCode, 0);
  EXPECT_EQ(ReadBytes(In("a.txt")), "hello");
}

TEST_F(JapaneseTest, NamesWithABackslashByteInsideACharacter) {
  // 表 is 0x95 0x5C: its second byte is no folder separator.
  const std::string archive = MakeArchive(
      "j.qh1", {MakeEntry("表\\表.txt", "first", kTime), MakeEntry("ソフト/予定表.txt", "second", kTime)});
  const ChildResult listed = Qhdec({"-l", archive});
  EXPECT_EQ(Body(listed),
            "1/2 2001/09/09  1:46:40        5 " + Shown("表\\表.txt") + "\n" +
                "2/2 2001/09/09  1:46:40        6 " + Shown("ソフト\\予定表.txt") + "\n");
  const ChildResult result = Qhdec({"-d" + In("表"), archive});
  EXPECT_EQ(result.exitCode, 0) << result.out;
  EXPECT_EQ(ReadBytes(In("表/表/表.txt")), "first");
  EXPECT_EQ(ReadBytes(In("表/ソフト/予定表.txt")), "second");
  EXPECT_EQ(ModifiedTime(In("表/ソフト/予定表.txt")), kTime);

  // A Japanese password typed on the console (host text) opens an archive made with its CP932 bytes.
  qhpack::Options options;
  // The source is compiled to CP932, so the archive's password is made from CP932 bytes.
  options.password = "秘密";
  const std::string secret = MakeArchive("s.qh1", {MakeEntry("s.txt", "ok", kTime)}, options);
  EXPECT_EQ(Qhdec({"-t", secret}, Host("秘密") + "\n").exitCode, 0);
  EXPECT_EQ(Qhdec({"-t", "-p" + Host("秘密"), secret}).exitCode, 0);
  // Only the full password opens the archive; its first character alone fails with status 2.
  EXPECT_EQ(Qhdec({"-t", "-p" + Host("秘"), secret}).exitCode, 2);
}

}  // namespace
}  // namespace qhdec::testing

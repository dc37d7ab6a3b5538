// Every failure of opening an archive, in both languages. This file's Japanese literals
// are compiled to code page 932 like the engine's own texts.
#include <gtest/gtest.h>

#include "archive_builder.h"
#include "engine/archive.h"
#include "engine/language.h"
#include "engine/messages.h"
#include "platform/text.h"
#include "testing/scratch_folder.h"

namespace {

using namespace enginetest;

// Sets engine::Language for one scope and puts the previous value back on destruction, even when
// an assertion returns early.
class LanguageGuard {
 public:
  explicit LanguageGuard(std::int32_t language) : saved_(engine::Language) { engine::Language = language; }
  ~LanguageGuard() { engine::Language = saved_; }

 private:
  std::int32_t saved_;
};

std::vector<std::uint8_t> Image(const HeaderFields& h, const std::vector<std::uint8_t>& decoded) {
  std::vector<std::uint8_t> image = Header(h);
  const auto stream = LiteralStream(decoded);
  image.insert(image.end(), stream.begin(), stream.end());
  return image;
}

// Unlike Image, writes the code tables and then the caller's raw tokens, so a test can build a
// stream that fails while decoding.
std::vector<std::uint8_t> StreamImage(const HeaderFields& h, void (*tokens)(BitWriter&)) {
  std::vector<std::uint8_t> image = Header(h);
  BitWriter w;
  SimpleTables::Header(w);
  tokens(w);
  image.insert(image.end(), w.bytes().begin(), w.bytes().end());
  return image;
}

// A non-null password makes the callback answer the password prompt, which adds that prompt as a
// report before the failure.
struct FailureCase {
  const char* name;
  std::vector<std::uint8_t> file;  // empty: the file does not exist
  const char* password;
  char kind;
  std::int32_t code;
  const char* english;
  const char* japanese;
};

TEST(OpenFailures, EachIsReportedOnceInTheChosenLanguage) {
  // Flag 0x04 with this check byte makes Open ask for a password. An empty answer gives 1024 and
  // the answer "b" gives 1025.
  HeaderFields scrambled;
  scrambled.flags = 0x04;
  scrambled.check = 0x62;  // "a"
  // Directory and total of 10 bytes. Two literals plus a 9-byte match need 11 bytes, which gives
  // 2031. A match on slot 3 before anything is decoded refers to an empty slot, which gives 2032.
  HeaderFields pastEnd;
  pastEnd.total = pastEnd.directory = 10;
  HeaderFields inconsistent;
  // A total beyond the signed 32-bit range, which the hostile-input cases also report as 2033.
  inconsistent.total = 0x80000000u;

  const std::vector<FailureCase> cases = {
      {"missing file", {}, nullptr, 'M', 2020,
       "File(%s) cannot be opened(fopen)\nProcess can not continue. Thus stopped.",
       "ファイル(%s)が入力(fopen)できません。\n処理を中止します。"},
      {"fewer than 20 bytes", std::vector<std::uint8_t>(19, 'q'), nullptr, 'M', 2021,
       "File(%s) cannot be opened(fread)\nProcess can not continue. Thus stopped.",
       "ファイル(%s)が入力(fread)できません。\n処理を中止します。"},
      {"no magic", std::vector<std::uint8_t>(64, 'x'), nullptr, 'M', 2022,
       "This file(%s) is not QH-compressed file.\nProcess can not continue. Thus stopped.",
       "ファイル(%s)はＱＨ圧縮されているファイルではありません。\n解凍処理を中止します。"},
      {"empty password", Image(scrambled, {}), "", 'I', 1024,
       "Password was not be input.\nProcess can not continue. Thus stopped.",
       "パスワードが入力されませんでした。\n処理を中止します。"},
      {"wrong password", Image(scrambled, {}), "b", 'I', 1025,
       "Password is not match !\nProcess can not continue. Thus stopped.",
       "パスワードが一致しません。\n処理を中止します。"},
      {"code over the area",
       StreamImage(pastEnd, [](BitWriter& w) { SimpleTables::Literals(w, "aa"); SimpleTables::NewMatch(w, 255, 9); }),
       nullptr, 'M', 2031,
       "Data in input file is extraordinary.\na code exists over  area.\n"
       "Process can not continue. Thus stopped. And did not make any files.",
       "入力データが異常である。\n入力データ内にエリアを超えて解凍しようとするコードがある。\n"
       "ファイルを比較せずに終了します。"},
      {"reference to nothing", StreamImage(pastEnd, [](BitWriter& w) { SimpleTables::NewMatch(w, 3, 2); }),
       nullptr, 'M', 2032,
       "Data in input file is extraordinary.\na data refer a data(s) which does not exist.\n"
       "Process can not continue. Thus stopped. And did not make any files.",
       "入力データが異常である。\n入力データ内に存在しないデータを示すコードがある。\n"
       "ファイルを比較せずに終了します。"},
      {"inconsistent header", Image(inconsistent, {}), nullptr, 'M', 2033,
       "Data in input file(%s) is extraordinary.\nits header or directory is inconsistent.\n"
       "Process can not continue. Thus stopped.",
       "入力データ(%s)が異常である。\nヘッダーまたはディレクトリ情報に矛盾がある。\n処理を中止します。"},
  };

  // The missing-file case opens "none.qh1" in the folder, a name that is never written.
  qhtest::ScratchFolder folder;
  // Language 0 is checked against the English texts, because only kJapanese selects the Japanese
  // ones.
  for (std::int32_t language : {engine::kEnglish, engine::kJapanese, 0}) {
    LanguageGuard guard(language);
    for (const FailureCase& c : cases) {
      const std::string path = c.file.empty() ? folder.Path("none.qh1") : folder.Write("f.qh1", c.file);
      RecordingCallback callback;
      if (c.password != nullptr) callback.password = c.password;
      engine::ArchiveExtractor extractor(&callback, nullptr);
      EXPECT_EQ(extractor.Open(path), -1) << c.name;
      ASSERT_FALSE(callback.reports.empty()) << c.name;
      const auto& last = callback.reports.back();
      // One report, or two when the password prompt came first; the failure is always the last
      // report.
      EXPECT_EQ(callback.reports.size(), c.password != nullptr ? 2u : 1u) << c.name;
      EXPECT_EQ(last.kind, c.kind) << c.name;
      EXPECT_EQ(last.code, c.code) << c.name;
      // HostMessage turns the code page 932 literal into the text the host receives. The first
      // "%s" stands for the archive's path.
      std::string expected = language == engine::kJapanese ? platform::HostMessage(c.japanese) : c.english;
      const std::size_t at = expected.find("%s");
      if (at != std::string::npos) expected.replace(at, 2, path);
      EXPECT_EQ(last.text, expected) << c.name << " language " << language;
    }
  }
}

TEST(OpenFailures, PromptAndMemoryTextsInBothLanguages) {
  {
    LanguageGuard guard(engine::kJapanese);
    EXPECT_STREQ(engine::EngineText(3023), platform::HostMessage("パスワードを入力して下さい。"));
    EXPECT_STREQ(engine::EngineText(2026),
                 platform::HostMessage("解凍先のメモリ(%s byte)が確保できません。\n処理を中止します。"));
#if defined(__GNUC__) && !defined(__clang__)
#if defined(_WIN32)
    // The program holds code page 932 bytes and Windows shows them as they are: "パ" is 0x83 0x70.
    EXPECT_EQ(static_cast<unsigned char>(engine::EngineText(3023)[0]), 0x83);
    EXPECT_EQ(static_cast<unsigned char>(engine::EngineText(3023)[1]), 0x70);
#else
    // The catalogue's code page 932 text reaches the host as UTF-8: "パ" is 0xE3 0x83 0x91.
    EXPECT_EQ(static_cast<unsigned char>(engine::EngineText(3023)[0]), 0xE3);
    EXPECT_EQ(static_cast<unsigned char>(engine::EngineText(3023)[1]), 0x83);
    EXPECT_EQ(static_cast<unsigned char>(engine::EngineText(3023)[2]), 0x91);
#endif
#endif
  }
  LanguageGuard guard(engine::kEnglish);
  EXPECT_STREQ(engine::EngineText(3023), "Please input password.");
  EXPECT_STREQ(engine::EngineText(2026), "Memory is scarce. Needs %s bytes to extract.\nProcess can not continue. Thus stopped.");
  // A code with no text gives nullptr, not an empty string.
  EXPECT_EQ(engine::EngineText(9999), nullptr);
  // The block decoder's results 1 and 2, which are also ReferenceBlockDecoder's return values, map
  // to the messages for a code over the area and a reference to nothing.
  EXPECT_EQ(engine::DecodeFailureCode(1), 2031);
  EXPECT_EQ(engine::DecodeFailureCode(2), 2032);
}

}  // namespace

// Written in UTF-8; compiled to CP932 so that the program holds the bytes it prints.
#include "qhdec/texts.h"

#include <cstddef>
#include <iterator>

#include "engine/language.h"
#include "platform/text.h"

namespace qhdec {
namespace {

// One row of the message table: the Text it answers to and the same message in English and in
// Japanese. Several rows hold %s places, so both columns are format strings.
struct Bilingual {
  // This must equal the row's position in kTexts, because Localized finds a row by turning the
  // Text into an index. InOrder checks this.
  Text id;
  const char* english;
  const char* japanese;
};

// Kept in the order of Text; the static_asserts below check it at compile time.
constexpr Bilingual kTexts[] = {
    {Text::kFolderPrompt, "Please choose a folder you want to put extracted file(s)  into.",
     "解凍ファイルの出力フォルダを選んでください。"},
    {Text::kExamples,
     "       : A> qhdec file.qh1           (Extract an archive 'file.qh1')\n"
     "       : A> qhdec -d file.qh1        (Extract an archive 'file.qh1' and put it into a folder you like.)\n"
     "       : A> qhdec -dC:\\TMP\\ file.qh1 (Extract and put extracted file(s) into a folder'C:\\TMP\\')\n"
     "       : A> qhdec -pPASS file.qh1    (Extract by using password 'PASS')\n"
     "       : A> qhdec -y file.qh1        (Program automatically chooses [Yes] at all inquires in a process.)\n"
     "       : A> qhdec -t file.qh1        (Test an archive 'file.qh1' without extracting.)\n"
     "       : A> qhdec -l file.qh1        (Print list an archive 'file.qh1' without extracting.)\n"
     "       : A> qhdec -j file.qh1        (Japanese message.)",
     "       : A> qhdec file.qh1           (ファイル'file.qh1'を解凍)\n"
     "       : A> qhdec -d file.qh1        (解凍して選択したディレクトリに出力)\n"
     "       : A> qhdec -dC:\\TMP\\ file.qh1 (解凍してディレクトリ'C:\\TMP\\'に出力)\n"
     "       : A> qhdec -pPASS file.qh1    (パスワードに'PASS'を指定して解凍)\n"
     "       : A> qhdec -y file.qh1        (Yes/No Question にて ALL YES を選択)\n"
     "       : A> qhdec -t file.qh1        (ファイルを出力せずに解凍テスト)\n"
     "       : A> qhdec -l file.qh1        (ファイルを出力せずに一覧リストのみ)\n"
     "       : A> qhdec -j file.qh1        (メッセージを日本語で)"},
    {Text::kAlreadyExists, "A file(%s file) has already existed.\nDo you want to write over it?",
     "ファイル(%s file)が既に存在します。\n上書きしますか？"},
    {Text::kCompareInstead, "Do you compare previous file with compressed file?",
     "ファイルの内容と圧縮ファイルの内容を比較しますか？"},
    {Text::kNothingWritten, "Process can not continue. Thus stopped. No file(s) made.",
     "ファイルを出力せずに終了します。"},
    {Text::kExtractDone, "Extraction Process is done successfully.\n(Processed in : %s seconds, %s byte/sec.)",
     "伸長処理を終了しました。(処理時間：%s 秒, %s byte/秒)"},
    {Text::kTestDone, "Extraction TEST has done.\n has no any errors.\n(Tested in : %s seconds, %s byte/sec.)",
     "解凍テストを終了しました。\n問題ありません。\n(処理時間：%s 秒, %s byte/秒)"},
    {Text::kCompareMatch,
     "Comparison was done.\n Two files are entirely match. \n(Processed in : %s seconds, %s byte/sec.)",
     "比較処理を終了しました。\nファイルの内容と一致します。\n(処理時間：%s 秒, %s byte/秒)"},
    // The full-width colon after "Processed in" is part of this text.
    {Text::kCompareDiffer,
     "Comparison was done.\n Two files are not match! \n(Processed in ：%s seconds, %s byte/sec.)",
     "比較処理を終了しました。\nファイルの内容と一致しませんでした。\n(処理時間：%s 秒, %s byte/秒)"},
    {Text::kFolderNotMade, "Folder(%s) cannot be made(mkdir)\nProcess can not continue. Thus stopped.",
     "ディレクトリ(%s)が作成(mkdir)できません。\n処理を中止します。"},
    {Text::kFileNotCreated, "File(%s) cannot be opened.(fopen)\nProcess can not continue. Thus stopped.",
     "ファイル(%s)が出力(fopen)できません。\n処理を中止します。"},
    {Text::kFileNotWritten, "File(%s) cannot be output(fwrite)\nProcess can not continue. Thus stopped.",
     "ファイル(%s)が出力(fwrite)できません。\n処理を中止します。"},
    {Text::kTimeNotSet, "Timestamp of a file(%s) could not be changed.(utime)\nBut continue.",
     "ファイル(%s)の更新日付が設定(utime)できません。\n処理は続行します。"},
    {Text::kUnsafeName,
     "File name(%s) points outside the output folder, at a device or through a link.\nThis file is skipped.",
     "ファイル名(%s)は出力フォルダの外、デバイスまたはリンクの先を指しています。\nこのファイルは飛ばします。"},
    {Text::kCompareMissing,
     "Data of previous file and compressed file is not match.\na file(%s) does not exist.\nDo you continue?",
     "比較ファイルの内容と圧縮ファイルの内容が不一致です。\n比較ファイル(%s)は存在しません。\n比較処理を続けますか？"},
    {Text::kCompareSize,
     "Contents of previous file and compressed file is not match.\na filesize is not match.\na file : (%s)\n"
     "Size : (%s bytes, %s bytes)\nDo you  continue?",
     "比較ファイルの内容と圧縮ファイルの内容が不一致です。\n比較ファイル(%s)のサイズと圧縮ファイル内のファイルサイズ\n"
     "(%s byte, %s byte)が異なります。\n比較処理を続けますか？"},
    {Text::kCompareTime,
     "Contents of previous file and compressed file is not match.\na timestamp is not match.\n"
     " Compared file   : (%s)\n Formar file     : %s Compressed file : %sDo you continue?",
     "比較ファイルの内容と圧縮ファイルの内容が不一致です。\n比較ファイル(%s)の更新日付が異なります。\n"
     "比較ファイル：%s圧縮ファイル：%s比較処理を続けますか？"},
    {Text::kCompareBytes,
     "Contents of previous file and compressed file is not match.\na data of a address %s bytes of a file(%s) is "
     "not match.\n%s\nDo you continue？",
     "比較ファイルの内容と圧縮ファイルの内容が不一致です。\n比較ファイル(%s)の %s byte 目のデータが一致しない。\n%s\n"
     "比較処理を続けますか？"},
    {Text::kNoMemoryToCompare, "Memory is scarce. Needs %s bytes.\nProcess can not continue. Thus stopped.",
     "比較用のメモリ(%s byte)が確保できません。\n処理を中止します。"},
};

// Walks every row and fails on the first one whose id, taken as a number, differs from its
// position. For example, the third row must hold the Text whose value is 2. Being constexpr, it
// runs inside the static_assert below, so a misordered table stops the build rather than printing
// the wrong message.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < std::size(kTexts); ++i)
    if (static_cast<std::size_t>(kTexts[i].id) != i) return false;
  return true;
}
static_assert(InOrder(), "kTexts must list every Text in declaration order");
// InOrder alone cannot see a table that stops short. This check requires the row count to be one
// more than kNoMemoryToCompare's value, so together with InOrder every value from 0 to
// kNoMemoryToCompare has exactly one row, in order.
static_assert(std::size(kTexts) == static_cast<std::size_t>(Text::kNoMemoryToCompare) + 1, "a Text has no entry");

}  // namespace

// Printed as it stands. It has no Japanese form and, unlike the table texts, is not passed through
// platform::HostMessage here.
const char kBanner[] =
    "\n qhdec : QUILLAN-Zip Decode for Windows95/98/NT/2000 Console\n"
    "       : Version 1.06.1 (Dec  3 2000)\n"
    "       : Copyright (C) 2000 QUILLAN-Zip project. All rights reserved.\n"
    "       : Reports and questions: see the documentation that came with this program.\n";

// The same in both languages. It ends with a line feed, while no table text does.
const char kUsageLine[] = " usage : A> qhdec [-d|-dOutDirName] [-pPASS] [-y] [-t|-l] [-j] <file.qh1>\n";

// Help for the options outside the usage line, in English only. The ~ line is spliced into the
// literal only when _WIN32 is not defined, so Windows builds show one line fewer.
const char kHelpMore[] =
    "\n"
    " more  : -q                 print nothing when all goes well; errors and questions still show\n"
    "       : -l --json          list as one JSON document (UTF-8) on standard output\n"
    "       : --include=PATTERN  take only the entries whose stored name matches PATTERN; repeatable;\n"
    "       :                    * and ? are wildcards, / and \\ both separate folders\n"
#if !defined(_WIN32)
    "       : -d~/DIR            ~ at the start of the folder is your home folder\n"
#endif
    "       : --help, --version  this text; the program's version\n"
    " exit  : 0 done, 1 usage error, 2 an archive failed or entries were skipped,\n"
    "       : 3 a comparison found differences\n";

// Reads engine::Language on every call rather than once, so a change to it applies to the next
// text looked up.
bool JapaneseChosen() { return engine::Language == engine::kJapanese; }

// Precondition: id is a value from 0 to kNoMemoryToCompare. There is no range check, so any other
// value reads outside kTexts.
const char* Localized(Text id) {
  // The cast gives the right row only because InOrder made each row's position equal to its Text
  // value.
  const Bilingual& text = kTexts[static_cast<std::size_t>(id)];
  // JapaneseChosen picks the column, and the chosen text goes through platform::HostMessage before
  // it is returned.
  return platform::HostMessage(JapaneseChosen() ? text.japanese : text.english);
}

// Kept out of kTexts, so it has no Text value and the checks above do not count it. Unlike the
// table texts, both of its forms end with a line feed.
const char* PasswordNotConvertedText() {
  return platform::HostMessage(JapaneseChosen()
                                   ? "パスワードにアーカイブの文字コード(CP932)で表せない文字があります。\n処理を中止します。\n"
                                   : "The password has characters that an archive cannot hold (code page 932).\n"
                                     "Process can not continue. Thus stopped.\n");
}

}  // namespace qhdec

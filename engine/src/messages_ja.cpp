// Japanese texts: this file is UTF-8 and compiled to code page 932.
#include "engine/messages.h"
#include "messages_ja.h"

namespace engine {

// Covers the same codes as `EnglishText`, with a %s in the same messages, so the caller fills in
// either catalogue's text the same way.
const char* JapaneseText(std::int32_t code) {
  switch (code) {
    case code::kPasswordEmpty:
      return "パスワードが入力されませんでした。\n処理を中止します。";
    case code::kPasswordMismatch:
      return "パスワードが一致しません。\n処理を中止します。";
    case code::kCannotOpen:
      return "ファイル(%s)が入力(fopen)できません。\n処理を中止します。";
    case code::kCannotRead:
      return "ファイル(%s)が入力(fread)できません。\n処理を中止します。";
    case code::kNotArchive:
      return "ファイル(%s)はＱＨ圧縮されているファイルではありません。\n解凍処理を中止します。";
    case code::kNoMemory:
      // As in English, %s takes the byte count as text.
      return "解凍先のメモリ(%s byte)が確保できません。\n処理を中止します。";
    case code::kPastEnd:
      return "入力データが異常である。\n入力データ内にエリアを超えて解凍しようとするコードがある。\n"
             "ファイルを比較せずに終了します。";
    case code::kBadReference:
      return "入力データが異常である。\n入力データ内に存在しないデータを示すコードがある。\n"
             "ファイルを比較せずに終了します。";
    case code::kInconsistent:
      return "入力データ(%s)が異常である。\nヘッダーまたはディレクトリ情報に矛盾がある。\n"
             "処理を中止します。";
    case code::kPasswordPrompt:
      return "パスワードを入力して下さい。";
    default:
      return nullptr;
  }
}

}  // namespace engine

// Japanese texts: this file is compiled to code page 932.
#include "messages.h"

namespace qhpack {

// The Japanese catalogue uses the same member order as PackTexts and EnglishTexts. Its strings are
// CP932 bytes, which InHostText converts for the console on the first call.
const PackTexts& JapaneseTexts() {
  // The illegal-option line is English here too. The usage lines keep the same option letters and
  // file names as the English block.
  static const PackTexts texts = {
      " usage : A> qhpack [-pPASS|-p] [-sSTUB] [-j] <archive.qh1> <file|folder>...\n"
      "\n"
      "       : A> qhpack file.qh1 a.txt docs     ('a.txt' とフォルダ 'docs' を 'file.qh1' に格納)\n"
      "       : A> qhpack -pPASS file.qh1 a.txt   (パスワード 'PASS' でデータを変換して格納)\n"
      "       : A> qhpack -p file.qh1 a.txt       (パスワードを表示せずに入力)\n"
      "       : A> qhpack -sqhdec.exe x.exe a.txt (自己解凍プログラム: 'qhdec.exe' の後に書庫を付加)\n"
      "       : A> qhpack -j file.qh1 a.txt       (メッセージを日本語で)\n"
      "\n"
      "       : 名前は相対パスで、フォルダの区切りは '\\' で格納します。時刻は各ファイルの更新時刻です。\n"
      "       : パスワードはデータを変換するだけで、暗号化ではありません。\n"
      "       : 終了コード 0: 作成; 1: 使い方を表示; 2: エラーのため作成せず。\n",
      "Illegal Option!! : %s\n\n",
      "ファイルまたはフォルダ(%s)がありません。\n書庫は作成しませんでした。\n",
      "ファイル(%s)が読めません。\n書庫は作成しませんでした。\n",
      "ファイル(%s)は大きすぎて格納できません(合計 2 GB 以上)。\n書庫は作成しませんでした。\n",
      "(%s)はフォルダへのリンクなので飛ばしました。\n",
      "(%s)は名前に '\\' を含むので飛ばしました。\n",
      "(%s)は同じ名前で格納済みなので飛ばしました。\n",
      "(%s)は作成中の書庫なので飛ばしました。\n",
      "格納するファイルがありません。\n書庫は作成しませんでした。\n",
      "プログラムファイル(%s)が読めません。\n書庫は作成しませんでした。\n",
      "パスワード",
      "パスワード(確認)",
      "パスワードが入力されませんでした。\n書庫は作成しませんでした。\n",
      "二つのパスワードが一致しません。\n書庫は作成しませんでした。\n",
      "書庫(%s)が作成できません: %s\n",
      "  %s (%s bytes)\n",
      "%s ファイル, %s bytes -> %s bytes: %s\n",
      "スキップ(%s): 名前に書庫の文字コード(CP932)で表せない文字があります。\n",
      "パスワードに書庫の文字コード(CP932)で表せない文字があります。\n書庫は作成しませんでした。\n",
  };
  // Converted once and shared by every later call, as in EnglishTexts.
  static const PackTexts host = InHostText(texts);
  return host;
}

}  // namespace qhpack

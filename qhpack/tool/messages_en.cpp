/*
 * Builds the English catalogue and converts it once to host text. EnglishTexts fills a PackTexts
 * by position, so each literal's place must match the struct's member order. The first call builds
 * both statics, and later calls return the converted copy. InHostText maps each member through
 * HostMessage, naming the members one by one, so a new PackTexts field must be added to its list
 * or it is never converted.
 */
#include "messages.h"

#include "platform/text.h"

namespace qhpack {

const PackTexts& EnglishTexts() {
  // Each %s count must match the arguments that RunPack and Collector pass for that member.
  static const PackTexts texts = {
      " usage : A> qhpack [-pPASS|-p] [-sSTUB] [-j] <archive.qh1> <file|folder>...\n"
      "\n"
      "       : A> qhpack file.qh1 a.txt docs     (Store 'a.txt' and the folder 'docs' in 'file.qh1')\n"
      "       : A> qhpack -pPASS file.qh1 a.txt   (Scramble the stored data with the password 'PASS')\n"
      "       : A> qhpack -p file.qh1 a.txt       (Ask for the password without showing it)\n"
      "       : A> qhpack -sqhdec.exe x.exe a.txt (Self-extracting program: 'qhdec.exe' followed by the archive)\n"
      "       : A> qhpack -j file.qh1 a.txt       (Japanese message.)\n"
      "\n"
      "       : Names are stored relative, folders separated by '\\'; the time of each file is its\n"
      "       : modification time. A password only scrambles the data; it is not encryption.\n"
      "       : Exit code 0: written; 1: usage shown; 2: nothing written because of an error.\n",
      "Illegal Option!! : %s\n\n",
      "File or folder(%s) does not exist.\nNo archive was written.\n",
      "File(%s) cannot be read.\nNo archive was written.\n",
      "File(%s) is too large to be stored (2 GB or more in all).\nNo archive was written.\n",
      "Skipped(%s): a link to a folder.\n",
      "Skipped(%s): the name holds a backslash.\n",
      "Skipped(%s): the same name is stored already.\n",
      "Skipped(%s): it is the archive being written.\n",
      "There is no file to store.\nNo archive was written.\n",
      "Program file(%s) cannot be read.\nNo archive was written.\n",
      "Password",
      "Password again",
      "Password was not be input.\nNo archive was written.\n",
      "The two passwords differ.\nNo archive was written.\n",
      "Archive(%s) cannot be written: %s\n",
      "  %s (%s bytes)\n",
      "%s file(s), %s bytes -> %s bytes: %s\n",
      "Skipped(%s): the name has characters that an archive cannot hold (code page 932).\n",
      "The password has characters that an archive cannot hold (code page 932).\nNo archive was written.\n",
  };
  // Function-local statics are initialised once, on the first call, and that initialisation is
  // thread-safe.
  static const PackTexts host = InHostText(texts);
  return host;
}

PackTexts InHostText(const PackTexts& texts) {
  PackTexts host = texts;
  // This list names all twenty members of PackTexts.
  for (const char** text : {&host.usage, &host.illegalOption, &host.notFound, &host.cannotRead, &host.tooLarge,
                            &host.linkSkipped, &host.nameSkipped, &host.duplicateSkipped, &host.archiveSkipped,
                            &host.nothingToStore, &host.stubUnreadable, &host.passwordPrompt, &host.passwordAgain,
                            &host.passwordEmpty, &host.passwordMismatch, &host.writeFailed, &host.entryLine,
                            &host.summary, &host.nameNotStorable, &host.passwordNotCp932})
    *text = platform::HostMessage(*text);
  return host;
}

}  // namespace qhpack

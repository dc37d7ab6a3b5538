/*
 * Holds the English texts of the packer: the usage, every message and the pieces filled into them.
 * EnglishTexts builds the table once and converts it once to host text through InHostText. Every
 * later call gets that converted copy.
 */
#include "qhpack/tool/messages.h"

#include "platform/text.h"

namespace qhpack {

// The returned reference stays valid for the whole run, since both tables have static storage.
const PackTexts& EnglishTexts() {
  // The strings fill the PackTexts fields in their declared order, so adding or moving a field
  // means putting its string at the same place. Every placeholder is %s because counts are passed
  // in as strings made by std::to_string. '%%' in the progress line prints a percent sign. The
  // exit codes named at the end of the usage are the ones RunPack returns.
  static const PackTexts texts = {
      " usage : A> qhpack [-1..-9] [-pPASS|-p] [-sSTUB] [-f] [-q] [-j] [--threads=N] <archive.qh1> <file|folder>...\n"
      "         A> qhpack --help | --version\n"
      "\n"
      "       : A> qhpack file.qh1 a.txt docs     (Store 'a.txt' and the folder 'docs' in 'file.qh1')\n"
      "       : A> qhpack -9 file.qh1 docs        (Smallest archive; -1 is fastest, -6 the default)\n"
      "       : A> qhpack -pPASS file.qh1 a.txt   (Scramble the stored data with the password 'PASS')\n"
      "       : A> qhpack -p file.qh1 a.txt       (Ask for the password without showing it)\n"
      "       : A> qhpack -sqhdec.exe x.exe a.txt (Self-extracting program: 'qhdec.exe' followed by the archive)\n"
      "       : A> qhpack -j file.qh1 a.txt       (Japanese message.)\n"
      "\n"
      "       : -f  replace the output even when it is not a qh1 archive (it is refused otherwise).\n"
      "       : -q  print nothing but problems.   --threads=N  blocks packed on N threads (default 2).\n"
      "       : Only regular files are stored; anything else, and files that cannot be read, are\n"
      "       : named and left out. The stub of -s may be at most 64 MB. Names are stored relative,\n"
      "       : folders separated by '\\'; the time of each file is its modification time. A password\n"
      "       : only scrambles the data; it is not encryption.\n"
      "       : Exit code 0: written; 1: usage error; 2: nothing written; 3: written, some inputs left out.\n",
      "Illegal Option!! : %s\n\n",
      "Skipped(%s): it does not exist.\n",
      "Skipped(%s): it cannot be read.\n",
      "Skipped(%s): it changed while it was read.\n",
      "Skipped(%s): a link that leads nowhere.\n",
      "Skipped(%s): not a regular file (%s).\n",
      "a FIFO",
      "a socket",
      "a device",
      "not a file",
      "Skipped(%s): the name has characters with no CP932 form.\n",
      "Skipped(%s): the folder cannot be read.\n",
      "Skipped(%s): a link to a folder.\n",
      "Skipped(%s): the name holds a backslash.\n",
      "Skipped(%s): the same name is stored already.\n",
      "Skipped(%s): it is the archive being written.\n",
      "Not kept: %s empty folder(s): %s\n",
      "Not kept: %s time(s) outside 1901-2038, stored as the nearest: %s\n",
      "Not kept: %s link(s), stored as copies of what they lead to: %s\n",
      "Not kept: the mode of %s file(s), which extraction does not restore: %s\n",
      "File(%s) is too large to be stored (2 GB or more in all).\nNo archive was written.\n",
      "There is no file to store.\nNo archive was written.\n",
      "Program file(%s) cannot be read.\nNo archive was written.\n",
      "Program file(%s) is larger than %s MB.\nNo archive was written.\n",
      "File(%s) exists and is not a qh1 archive: it is kept (-f replaces it).\nNo archive was written.\n",
      "Archive(%s) is not a file.\nNo archive was written.\n",
      "Archive(%s) may not be written: it is kept.\nNo archive was written.\n",
      "Password",
      "Password again",
      "Password was not be input.\nNo archive was written.\n",
      "The two passwords differ.\nNo archive was written.\n",
      "Archive(%s) cannot be written: %s\nNo archive was written.\n",
      "%s%% %s\n",
      "%s file(s), %s bytes -> %s bytes: %s\n",
      "%s input(s) were left out (named above).\n",
      "The password has characters with no CP932 form, which an archive cannot hold.\nNo archive was written.\n",
  };
  // A second function-local static, so the conversion runs only on the first call, after texts is
  // built.
  static const PackTexts host = InHostText(texts);
  return host;
}

// Copies the table and replaces each text pointer with platform::HostMessage of it, leaving the
// given table untouched.
PackTexts InHostText(const PackTexts& texts) {
  PackTexts host = texts;
  // The fields are named here by hand, so a field missing from this list would stay unconverted
  // while all the others are converted.
  for (const char** text : {&host.usage, &host.illegalOption, &host.notFound, &host.cannotRead, &host.changedWhileRead, &host.danglingLink, &host.notRegular, &host.kindFifo, &host.kindSocket, &host.kindDevice, &host.kindOther, &host.noCp932Form, &host.folderUnreadable, &host.linkSkipped, &host.nameSkipped, &host.duplicateSkipped, &host.archiveSkipped, &host.lossEmptyFolders, &host.lossClampedTimes, &host.lossFollowedLinks, &host.lossModeBits, &host.tooLarge, &host.nothingToStore, &host.stubUnreadable, &host.stubTooLarge, &host.notAnArchive, &host.targetNotAFile, &host.targetReadOnly, &host.passwordPrompt, &host.passwordAgain, &host.passwordEmpty, &host.passwordMismatch, &host.writeFailed, &host.progressLine, &host.summary, &host.skippedSummary, &host.passwordNotCp932})
    *text = platform::HostMessage(*text);
  return host;
}

}  // namespace qhpack

/*
 * Turns an UnZip-style command line into one back-end command. Each split piece starting with '-'
 * changes the verb or adds a switch through ApplySwitch, and every other piece goes through
 * ApplyOperand; both fill one UnZipState. The first unsupported switch ends translation with
 * kUnsupported and no command. The command is verb, then switches, then files, each piece ending
 * in a space that TrimRight takes off the last, so "-o -j a.zip" becomes "e -aoa a.zip".
 */
#include "pakko/command_line.h"
#include "pakko/response_file.h"
#include "pakko/text_ops.h"
#include "pakko/translation.h"

namespace pakko {

namespace {

struct UnZipState {
  std::string verb = "x ";
  std::string switches;
  std::string files;  // the archive is simply the first of them
};

// False for an unsupported switch.
bool ApplySwitch(const std::string& op, UnZipState& s) {
  const bool doubleDash = op.size() > 1 && op[1] == '-';
  const std::size_t at = doubleDash ? 2 : 1;
  const char letter = op.size() > at ? op[at] : '\0';
  const std::string rest = op.size() > at + 1 ? op.substr(at + 1) : std::string();
  switch (letter) {
    case 'x': case 'u':
      s.verb = "x ";
      break;
    case 'j':
      // The single-dash form selects e; the double-dash form keeps x.
      s.verb = doubleDash ? "x " : "e ";
      break;
    case 't':
      s.verb = "t ";
      break;
    case 'l': case 'v':
      s.verb = "l ";
      break;
    case 'o':
      s.switches += "-aoa ";
      break;
    case 'n':
      s.switches += "-aos ";
      break;
    case 'P':
      // Everything after the letter is the password, so "-Psecret" adds "-psecret " and a bare -P
      // adds "-p ".
      s.switches += "-p" + rest + " ";
      break;
    case 'i':
      if (doubleDash) s.switches += "-hide ";
      break;
    case 'C': case 'U': case 'V': case 'X': case 'a': case 'q': case 's':
      break;
    default:
      return false;  // every other byte, and a switch with no letter at all
  }
  return true;
}

void ApplyOperand(const std::string& original, UnZipState& s) {
  if (original == "*.*") {
    s.files += "* ";
    return;
  }
  std::string op = original;
  ReplaceChar(op, '/', '\\');
  const std::string unquoted = StripQuotes(op);
  // A piece ending in a backslash names the output folder; op keeps its quotes, so a quoted folder
  // stays quoted inside -o.
  if (!unquoted.empty() && unquoted.back() == '\\') {
    s.switches += "-o" + op + " ";
  } else if (!unquoted.empty() && unquoted.front() == '@') {
    std::string unusedBase;
    // The response file's first line could name a base directory, but UnZip has no place for one,
    // so it is dropped; the operand itself stays in the file list.
    RewriteResponseFile(op, Flavour::kUnZip, unusedBase);
    s.files += op + " ";
  } else {
    op = ReplaceAll(op, "[[]", "[");
    ReplaceChar(op, '/', '\\');
    s.files += op + " ";
  }
}

}  // namespace

Translation TranslateUnZip(std::string_view commandLine) {
  UnZipState s;
  Translation t;
  for (const std::string& op : SplitCommandLine(commandLine)) {
    if (op[0] == '-') {
      if (!ApplySwitch(op, s)) {
        t.outcome = Outcome::kUnsupported;
        return t;
      }
    } else {
      ApplyOperand(op, s);
    }
  }
  t.command = TrimRight(s.verb + s.switches + s.files);
  return t;
}

}  // namespace pakko

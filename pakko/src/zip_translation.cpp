#include "pakko/command_line.h"
#include "pakko/response_file.h"
#include "pakko/text_ops.h"
#include "pakko/translation.h"

namespace pakko {

namespace {

struct ZipState {
  std::string verb = "a ";
  std::string switches = "-tzip ";
  std::string archive;
  std::string baseDirectory;
  std::string files;
  bool selfExtractor = false;
  std::string stubPath = kDefaultStub;
};

// Drops any earlier -r0 or -r1 before adding value, so only the last recursion switch counts: "-r
// -R" leaves "-r1 ".
void SetRecursion(std::string& switches, const char* value) {
  switches = ReplaceAll(ReplaceAll(switches, "-r0 ", ""), "-r1 ", "");
  switches += value;
}

// False for an unsupported switch.
bool ApplySwitch(const std::string& op, ZipState& s) {
  const char letter = op.size() > 1 ? op[1] : '\0';
  const std::string rest = op.size() > 2 ? op.substr(2) : std::string();
  switch (letter) {
    case '0':
      s.switches += "-mx0 ";
      break;
    case '1': case '2': case '3': case '4': case '5':
      s.switches += "-mx5 ";
      break;
    case '6': case '7': case '8': case '9':
      s.switches += "-mx9 ";
      break;
    case 'r': case 'j':
      SetRecursion(s.switches, "-r0 ");
      break;
    case 'R':
      SetRecursion(s.switches, "-r1 ");
      break;
    case 'P': case 'e':
      s.switches += "-p" + rest + " ";
      break;
    case 'b':
      s.switches += "-w" + rest + " ";
      break;
    case 'd':
      s.verb = "d ";
      break;
    case 'u':
      s.verb = "u ";
      break;
    case 'f':
      s.verb = "a ";
      s.switches += "-up2r0x2y2z2w2 ";
      break;
    case 'q':
      s.switches += "-hide ";
      break;
    case '-': {
      // Only a double-dash piece beginning with --sfx is accepted; every other double-dash switch
      // is unsupported.
      if (op.compare(0, 5, "--sfx") != 0) return false;
      s.selfExtractor = true;
      const std::size_t eq = op.find('=');
      // Without '=' the default stub stays, and the next operand becomes the archive.
      if (eq != std::string::npos) s.stubPath = op.substr(eq + 1);
      break;
    }
    case '!': case 'A': case 'F': case 'J': case 'g': case 'k': case 'm': case 'z':
      return false;
    default:
      break;  // every other byte, and a lone dash, is accepted and ignored
  }
  return true;
}

void ApplyOperand(const std::string& original, ZipState& s) {
  if (original == "*.*") {
    s.files += "* ";
    return;
  }
  std::string op = original;
  ReplaceChar(op, '/', '\\');
  const std::string unquoted = StripQuotes(op);
  if (s.archive.empty()) {
    s.archive = op + " ";
  } else if (!unquoted.empty() && unquoted.back() == '\\' && s.baseDirectory.empty()) {
    s.baseDirectory = op + " ";
  } else if (!unquoted.empty() && unquoted.front() == '@') {
    // The response file's first line can set or replace the base directory, even one already taken
    // from the command line.
    RewriteResponseFile(op, Flavour::kZip, s.baseDirectory);
    s.files += op + " ";
  } else {
    op = ReplaceAll(ReplaceAll(op, "[[]", "["), "[-]", "-");
    ReplaceChar(op, '/', '\\');
    s.files += op + " ";
  }
}

}  // namespace

Translation TranslateZip(std::string_view commandLine) {
  ZipState s;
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
  // A self-extractor request carries no command: only the archive, still with its trailing space,
  // and the stub path.
  if (s.selfExtractor) {
    t.outcome = Outcome::kSelfExtractor;
    t.archive = s.archive;
    t.stubPath = s.stubPath;
    return t;
  }
  t.command = TrimRight(s.verb + s.switches + "-- " + s.archive + s.baseDirectory + s.files);
  t.archive = s.archive;
  return t;
}

}  // namespace pakko

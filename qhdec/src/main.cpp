#include <new>

#include "platform/system.h"
#include "qhdec/console.h"
#include "qhdec/program.h"

int main(int argc, char** argv) {
  // Every allocation an archive decides is checked where it is made; this is the last
  // line of defence, so that running out of memory is a message and never an abort.
  try {
    return qhdec::ProgramMain(platform::CommandLineArguments(argc, argv), platform::OwnProgramPath(),
                              qhdec::SystemConsole());
  } catch (const std::bad_alloc&) {
    return qhdec::ReportOutOfMemory(qhdec::SystemConsole());
  }
}

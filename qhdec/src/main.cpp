#include "platform/system.h"
#include "qhdec/console.h"
#include "qhdec/program.h"

int main(int argc, char** argv) {
  return qhdec::ProgramMain(platform::CommandLineArguments(argc, argv), platform::OwnProgramPath(),
                            qhdec::SystemConsole());
}

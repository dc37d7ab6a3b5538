/*
 * Runs the packer on the command line, flushes the console and returns the exit code.
 */
#include "qhpack/tool/pack_run.h"
#include "platform/console.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  const int code = qhpack::RunPack(platform::CommandLineArguments(argc, argv));
  platform::ConsoleFlush();
  return code;
}

/*
 * Builds the real-system host and hands it the raw command line to run the Qh1 uninstall.
 */
#include "../common/platform_host.h"
#include "platform/process.h"
#include "qh1_uninstaller.h"

int main(int argc, char** argv) {
  uninstall::PlatformHost host;
  return uninstall::RunQh1Uninstall(host, platform::RawCommandLine(argc, argv));
}

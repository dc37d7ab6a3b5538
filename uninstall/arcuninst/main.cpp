/*
 * Runs the archiver uninstaller on the real system with the raw command line.
 */
#include "../common/platform_host.h"
#include "arc_uninstaller.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  uninstall::PlatformHost host;
  return uninstall::RunArcUninstall(host, platform::RawCommandLine(argc, argv));
}

#include "uninstall/platform_host.h"
#include "uninstall/arc_uninstaller.h"
#include "platform/process.h"
#include "platform/text.h"

int main(int argc, char** argv) {
  uninstall::PlatformHost host;
  // The command line is the interface's CP932 text; on POSIX it arrives as host text.
  std::string commandLine = platform::RawCommandLine(argc, argv);
  std::string cp932;
  if (platform::HostToCp932(commandLine, cp932)) commandLine = cp932;
  return uninstall::RunArcUninstall(host, commandLine);
}

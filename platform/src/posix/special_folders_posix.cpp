/*
 * Reads the Windows, system and programs-menu folder locations from environment variables; an
 * unset or empty variable gives an empty string.
 */
#include <cstdlib>

#include "platform/special_folders.h"

namespace platform {
namespace {

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::string();
}

}  // namespace

std::string WindowsFolder() { return FromEnvironment("QH_WINDOWS_DIR"); }
std::string SystemFolder() { return FromEnvironment("QH_SYSTEM_DIR"); }
std::string ProgramsMenuFolder() { return FromEnvironment("QH_PROGRAMS_DIR"); }

}  // namespace platform

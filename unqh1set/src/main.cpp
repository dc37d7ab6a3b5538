#include "unqh1set/launcher.h"

int main() {
  // The library stays loaded until the process ends (the launcher's destructor leaves it
  // loaded); the command line is not read.
  unqh1set::PlatformLauncher system;
  return unqh1set::RunLauncher(system);
}

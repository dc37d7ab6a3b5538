// The running program and its clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace platform {

// The command-line arguments as host text, byte for byte.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Full host path of the program's own file, found through the system, not argument 0.
// Empty when it cannot be had.
std::string OwnProgramPath();

// A millisecond counter that wraps at 2^32, as the multimedia timer does.
std::uint32_t MilliCounter();

// Local-time conversion of a 64-bit time value and its inverse; false when out of range.
bool ToLocalTime(std::int64_t time, std::tm& out);
bool FromLocalTime(std::tm& in, std::int64_t& time);

}  // namespace platform

// A count written with commas between groups of three digits, as every message shows it.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

std::string Grouped(std::int32_t value);

}  // namespace engine

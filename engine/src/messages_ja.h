// The Japanese texts of the engine's messages (CP932), or null for an unknown code.
#pragma once

#include <cstdint>

namespace engine {

const char* JapaneseText(std::int32_t code);

}  // namespace engine

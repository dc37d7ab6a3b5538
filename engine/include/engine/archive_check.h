// Whole-archive checks that need no console: the self-extracting test of a program file
// and a test decode of every block without writing anything.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// True when the file ends with a 4-byte trailer that points at a "qh01" header lying
// wholly inside the file, in front of the trailer.
bool HasSelfExtractTrailer(const std::string& path);

// Opens the archive and decodes the directory and every data block, writing nothing and
// printing nothing. `password` answers the password question (null: none given).
// Returns 0 when everything decodes, else the message code of the first failure
// (2020, 2022, 2031, 2032, 1024, 1025, ...).
std::int32_t TestDecodeFile(const std::string& path, const char* password);
std::int32_t TestDecodeMemory(const std::uint8_t* data, std::size_t size, const char* password);

}  // namespace engine

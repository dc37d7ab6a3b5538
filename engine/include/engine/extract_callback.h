// The console dialogue of qhdec as seen from the engine and the extraction run.
//
// Nothing below the program's entry prints by itself: every error, notice, question,
// password prompt, output line and progress value goes through this interface with a
// message code whose thousands digit tells the kind (1 notice, 2 error, 3 password,
// 4 question). Texts are zero-terminated CP932; numbers are passed by address.
#pragma once

#include <cstdint>

namespace engine {

class Directory;

// What BeginEntry receives about one entry.
struct EntryRecord {
  const char* name;    // stored path, '\' separated
  std::int32_t size;   // decoded bytes
  std::int32_t time;   // seconds since 1970-01-01 00:00 UTC
};

class ExtractCallback {
 public:
  virtual ~ExtractCallback() = default;

  // An error that ends the caller's operation.
  virtual void Message(const char* text, const std::int32_t* code) = 0;
  // A notice.
  virtual void Information(const char* text, const std::int32_t* code) = 0;
  // 0 = yes, 1 = no.
  virtual std::int32_t Question(const char* text, const std::int32_t* code) = 0;
  // Never null; "" when nothing was given. Valid until the next call.
  virtual const char* InputPassword(const char* text, const std::int32_t* code) = 0;
  virtual std::int32_t Reserved(const void* a, const void* b, const void* c, const void* d) = 0;
  // 0 = go on, anything else ends the run.
  virtual std::int32_t BeginArchive(const char* archivePath, Directory* const* directory) = 0;
  // 0 = go on, anything else ends the run or listing.
  virtual std::int32_t ShowLine(const char* text) = 0;
  // permille: tenths of a percent done; remainingCs: hundredths of a second left, 0 = unknown.
  virtual std::int32_t Progress(const std::int32_t* permille, const std::int32_t* remainingCs) = 0;
  // 0 = write the entry, 1 = skip it, anything else ends the run.
  virtual std::int32_t BeginEntry(const EntryRecord* entry, const std::int32_t* index,
                                  const std::int32_t* count) = 0;
};

}  // namespace engine

/*
 * Writes a listing as one JSON document built across several calls. Begin opens the archives
 * array, Archive adds one object per archive and End closes the document, so they must be called
 * in that order. first_ decides whether an archive object needs a leading comma. Paths and stored
 * names are converted to UTF-8; when a conversion is not clean, a hex field with the raw bytes
 * follows.
 */
#include "qhdec/json_listing.h"

#include "platform/text.h"
#include "qhdec/json.h"

namespace qhdec {
namespace {

// The archive path as the command line gave it: host bytes, which on Windows are CP932.
bool PathAsUtf8(const std::string& path, std::string& utf8) {
#if defined(_WIN32)
  return Cp932AsUtf8(path, utf8);
#else
  return Utf8OrEscaped(path, utf8);
#endif
}

}  // namespace

void JsonListing::Begin() { console_.Out("{\"archives\":["); }

void JsonListing::Archive(const std::string& archivePath, const engine::Directory& directory, std::int64_t totalSize,
                          const NameFilter& filter) {
  std::string utf8;
  const bool pathClean = PathAsUtf8(archivePath, utf8);
  std::string head = first_ ? "{" : ",{";
  first_ = false;
  head += "\"path\":" + JsonString(utf8);
  if (!pathClean) head += ",\"path_hex\":" + JsonString(HexBytes(archivePath));
  // "entries" is the whole directory count; the "files" array below holds only the entries that
  // the filter takes.
  head += platform::Format(",\"entries\":%d,\"size\":%lld,\"files\":[", directory.count,
                           static_cast<long long>(totalSize));
  console_.Out(head);
  bool firstFile = true;
  for (std::int32_t i = 0; i < directory.count; ++i) {
    const std::string_view name = directory.name(i);
    if (!filter.Takes(name)) continue;
    const bool nameClean = StoredNameAsUtf8(name, utf8);
    std::string entry = firstFile ? "{" : ",{";
    firstFile = false;
    entry += "\"name\":" + JsonString(utf8);
    if (!nameClean) entry += ",\"name_hex\":" + JsonString(HexBytes(name));
    // The raw time stamp is written next to its ISO UTC form.
    entry += platform::Format(",\"size\":%d,\"time\":%d,\"time_utc\":", directory.sizes[i], directory.times[i]);
    entry += JsonString(IsoUtcTime(directory.times[i])) + "}";
    console_.Out(entry);
  }
  // This closes this archive's files array and its object.
  console_.Out("]}");
}

void JsonListing::End() { console_.Out("]}\n"); }

}  // namespace qhdec

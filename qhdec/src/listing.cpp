/*
 * Prints one line per entry that the filter takes, each sent through the directory's callback.
 */
#include "qhdec/listing.h"

#include "platform/text.h"
#include "qhdec/formatting.h"
#include "qhdec/paths.h"

namespace qhdec {

// The numbers show position in the whole directory, so a filtered listing can show "3/10" after
// "1/10". The result is -2 as soon as ShowLine asks to stop.
std::int32_t ListDirectory(const engine::Directory& directory, const NameFilter& filter) {
  for (std::int32_t i = 0; i < directory.count; ++i) {
    if (!filter.Takes(directory.name(i))) continue;
    const std::string head =
        platform::Format("%d/%d %s", i + 1, directory.count, StampText(directory.times[i]).c_str());
    const std::string line = platform::Format("%s %8d ", head.c_str(), directory.sizes[i]) +
                             platform::ShownStoredName(directory.name(i));
    if (directory.callback->ShowLine(line.c_str()) != 0) return -2;
  }
  return 0;
}

}  // namespace qhdec

#include "qhpack/tool/progress.h"

#include "platform/console.h"
#include "platform/system.h"
#include "platform/text.h"

namespace qhpack {
namespace {

// The terminal line is cut to this many bytes, so that it never wraps on a common width.
constexpr std::size_t kLineWidth = 78;
// A terminal line is written at most this often: thousands of small files would otherwise
// cost a write each.
constexpr std::uint32_t kUpdateMs = 100;

}  // namespace

void ProgressDisplay::File(const std::string& shownPath, std::uint64_t done, std::uint64_t total) {
  if (quiet_) return;
  const unsigned percent = total ? static_cast<unsigned>(done * 100 / total) : 100u;
  std::string line = platform::Format(texts_.progressLine, platform::Format("%3u", percent).c_str(), shownPath.c_str());
  if (!terminal_) {
    platform::ConsoleOut(line);
    platform::ConsoleFlush();
    return;
  }
  const std::uint32_t now = platform::MilliCounter();
  if (updated_ && now - lastUpdate_ < kUpdateMs) return;
  updated_ = true;
  lastUpdate_ = now;
  line.pop_back();  // the line feed
  if (line.size() > kLineWidth) line = line.substr(0, kLineWidth - 3) + "...";
  std::string shown = "\r" + line;
  if (line.size() < shownWidth_) shown += std::string(shownWidth_ - line.size(), ' ');
  shownWidth_ = line.size();
  platform::ConsoleOut(shown);
  platform::ConsoleFlush();
}

void ProgressDisplay::Say(const std::string& text, bool error) {
  Clear();
  if (error) platform::ConsoleErr(text);
  else platform::ConsoleOut(text);
}

void ProgressDisplay::Clear() {
  if (shownWidth_ == 0) return;
  platform::ConsoleOut("\r" + std::string(shownWidth_, ' ') + "\r");
  platform::ConsoleFlush();
  shownWidth_ = 0;
}

}  // namespace qhpack

#include "qhdec/formatting.h"

#include <cstdint>
#include <ctime>

#include "platform/format.h"
#include "platform/system.h"
#include "platform/text.h"

namespace qhdec {
namespace {

// Local time of a time stamp. Stamps before 1970 are refused on every system: the
// Windows runtime cannot convert them, and the two builds must show the same text.
bool LocalTime(std::int64_t timeStamp, std::tm& out) {
  if (timeStamp < 0) return false;
  return platform::ToLocalTime(timeStamp, out);
}

}  // namespace

std::string FormatGrouped(std::int32_t v) { return platform::GroupedNumber(v); }

std::string FormatGroupedWide(std::int64_t v) { return platform::GroupedNumber(v); }

TimeOfDay::TimeOfDay(std::int32_t secondsSinceMidnight)
    : seconds_(secondsSinceMidnight >= 0 && secondsSinceMidnight < 86400 ? secondsSinceMidnight : 0) {}

TimeOfDay TimeOfDay::FromTimeStamp(std::int64_t timeStamp) {
  std::tm local{};
  if (!LocalTime(timeStamp, local)) return TimeOfDay(0);
  return TimeOfDay((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
}

std::string TimeOfDay::Text() const {
  return platform::Format("%2d:%02d:%02d", seconds_ / 3600, (seconds_ / 60) % 60, seconds_ % 60);
}

CalendarDate CalendarDate::FromTimeStamp(std::int64_t timeStamp) {
  std::tm local{};
  if (!LocalTime(timeStamp, local)) return CalendarDate(0);
  return FromNumber((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

CalendarDate CalendarDate::FromNumber(std::int32_t n) {
  // The clock at noon, minutes and seconds of the zone's own offset, keeps the round
  // trip away from the edges of the day.
  std::tm epoch{};
  if (!LocalTime(0, epoch)) return CalendarDate(0);
  std::tm probe{};
  probe.tm_year = n / 10000 - 1900;
  probe.tm_mon = (n / 100) % 100 - 1;
  probe.tm_mday = n % 100;
  probe.tm_hour = 12;
  probe.tm_min = epoch.tm_min;
  probe.tm_sec = epoch.tm_sec;
  probe.tm_isdst = -1;
  std::int64_t back = 0;
  if (!platform::FromLocalTime(probe, back) || back < 0) return CalendarDate(0);
  return CalendarDate(n);
}

std::string CalendarDate::Text() const {
  return platform::Format("%04d/%02d/%02d", value_ / 10000, (value_ / 100) % 100, value_ % 100);
}

std::string StampText(std::int64_t timeStamp) {
  return CalendarDate::FromTimeStamp(timeStamp).Text() + " " + TimeOfDay::FromTimeStamp(timeStamp).Text();
}

}  // namespace qhdec

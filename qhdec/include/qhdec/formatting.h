// Numbers, dates and clock times as the console shows them.
#pragma once

#include <cstdint>
#include <string>

namespace qhdec {

// A 32-bit count with commas between groups of three digits ("1,234,567"), the same
// grouping as every other message (platform::GroupedNumber). Negative values are written
// without grouping.
std::string FormatGrouped(std::int32_t value);
// The same for values beyond 32 bits (file sizes, byte rates): groups of three all the way.
std::string FormatGroupedWide(std::int64_t value);

// Seconds since local midnight of a time stamp, 0 to 86399.
class TimeOfDay {
 public:
  // 0 when the time stamp cannot be converted to local time.
  static TimeOfDay FromTimeStamp(std::int64_t timeStamp);
  explicit TimeOfDay(std::int32_t secondsSinceMidnight);

  std::int32_t Value() const { return seconds_; }
  // " 9:05:07": the hour padded with a blank to two places.
  std::string Text() const;

 private:
  std::int32_t seconds_;
};

// A local date held as year * 10000 + month * 100 + day; 0 when no valid date is held.
class CalendarDate {
 public:
  static CalendarDate FromTimeStamp(std::int64_t timeStamp);
  // Keeps the number only when the local-time conversion accepts it as a date.
  static CalendarDate FromNumber(std::int32_t yyyymmdd);

  std::int32_t Value() const { return value_; }
  // "2000/12/03".
  std::string Text() const;

 private:
  explicit CalendarDate(std::int32_t value) : value_(value) {}
  std::int32_t value_;
};

// "2000/12/03 11:45:25": the date and the clock time of a time stamp.
std::string StampText(std::int64_t timeStamp);

}  // namespace qhdec

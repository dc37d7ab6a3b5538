/*
 * Checks the text helpers: thousands grouping for 32- and 64-bit numbers, and local date and time
 * texts built from time stamps. The time tests expect the zone to be UTC. The last test switches
 * TZ to a zone nine hours ahead and then sets it back to UTC, so later tests still see UTC.
 */
#include "qhdec/formatting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace qhdec {
namespace {

// Only non-negative values get commas. A negative value is printed plainly, so -1234567 stays as
// is, and INT32_MIN, which has no positive counterpart, comes out in full.
TEST(FormatGroupedTest, GroupsByThousandsAndLeavesNegativesPlain) {
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {1005, "1,005"},
      {999999, "999,999"},
      {1000000, "1,000,000"},
      {1002003, "1,002,003"},
      {999999999, "999,999,999"},
      {1000000000, "1,000,000,000"},
      {2147483647, "2,147,483,647"},
      {-5, "-5"},
      {-1234567, "-1234567"},
      {INT32_MIN, "-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatGrouped(c.value), c.text) << c.value;
}

TEST(FormatGroupedTest, WideValuesKeepGrouping) {
  EXPECT_EQ(FormatGroupedWide(1234), "1,234");
  // 2147483648 is one past INT32_MAX, so the grouping must work on the 64-bit value.
  EXPECT_EQ(FormatGroupedWide(2147483648LL), "2,147,483,648");
  EXPECT_EQ(FormatGroupedWide(12345678901234LL), "12,345,678,901,234");
  EXPECT_EQ(FormatGroupedWide(-3000000000LL), "-3000000000");
}

// The tests run with TZ=UTC, so local time is UTC.
class LocalTimeTest : public ::testing::Test {
 protected:
  // tzset makes the C library read TZ again before any local-time conversion.
  void SetUp() override { tzset(); }
};

// Value is seconds since local midnight. 975844800 is noon, so subtracting 43200 gives midnight,
// and 9:05:07 is 9*3600 + 5*60 + 7 = 32707. The hour is padded to two places with a space.
TEST_F(LocalTimeTest, TimeOfDayTexts) {
  const struct {
    std::int64_t stamp;
    std::int32_t value;
    const char* text;
  } cases[] = {
      {0, 0, " 0:00:00"},                                  // midnight
      {975844800 + 9 * 3600 + 5 * 60 + 7 - 43200, 32707, " 9:05:07"},  // 2000-12-03 09:05:07
      {975844800 + 11 * 3600 + 45 * 60 + 25 - 43200, 42325, "11:45:25"},
      {86399, 86399, "23:59:59"},
  };
  for (const auto& c : cases) {
    const TimeOfDay t = TimeOfDay::FromTimeStamp(c.stamp);
    EXPECT_EQ(t.Value(), c.value) << c.stamp;
    EXPECT_EQ(t.Text(), c.text) << c.stamp;
  }
  // Out of range values hold 0.
  EXPECT_EQ(TimeOfDay(86400).Value(), 0);
  EXPECT_EQ(TimeOfDay(-1).Text(), " 0:00:00");
}

TEST_F(LocalTimeTest, CalendarDates) {
  // 2000-12-03 12:00:00 UTC
  EXPECT_EQ(CalendarDate::FromTimeStamp(975844800).Value(), 20001203);
  EXPECT_EQ(CalendarDate::FromTimeStamp(975844800).Text(), "2000/12/03");
  EXPECT_EQ(CalendarDate::FromTimeStamp(0).Text(), "1970/01/01");
  // The last second a 32-bit stamp holds.
  EXPECT_EQ(CalendarDate::FromTimeStamp(INT32_MAX).Text(), "2038/01/19");
  EXPECT_EQ(CalendarDate::FromNumber(20240229).Value(), 20240229);
  // Stamps before 1970 hold no date on any system.
  EXPECT_EQ(CalendarDate::FromTimeStamp(-86400).Value(), 0);
  EXPECT_EQ(CalendarDate::FromTimeStamp(-86400).Text(), "0000/00/00");
  // FromNumber rejects a date before 1970 the same way FromTimeStamp does.
  EXPECT_EQ(CalendarDate::FromNumber(19691231).Value(), 0);
}

TEST_F(LocalTimeTest, StampTextJoinsDateAndTime) {
  EXPECT_EQ(StampText(975844800 + 11 * 3600 + 45 * 60 + 25 - 43200), "2000/12/03 11:45:25");
  // Both parts fall back to their zero texts. The padded time " 0:00:00" after the joining space
  // leaves two spaces in the result.
  EXPECT_EQ(StampText(-1), "0000/00/00  0:00:00");
}

TEST(LocalTimeZoneTest, FollowsTheLocalZone) {
#if defined(_WIN32)
  // In a POSIX TZ string the offset sign is reversed, so "JST-9" is nine hours ahead of UTC.
  _putenv("TZ=JST-9");
  _tzset();
#else
  setenv("TZ", "JST-9", 1);
  tzset();
#endif
  // 2000-12-03 02:45:25 UTC is 11:45:25 in a zone nine hours ahead.
  const std::int64_t stamp = 975844800 - 43200 + 2 * 3600 + 45 * 60 + 25;
  EXPECT_EQ(StampText(stamp), "2000/12/03 11:45:25");
  // 20:00 UTC plus nine hours is 05:00 on the next day, 2000/12/04.
  EXPECT_EQ(StampText(975844800 - 43200 + 20 * 3600), "2000/12/04  5:00:00");
#if defined(_WIN32)
  _putenv("TZ=UTC");
  _tzset();
#else
  setenv("TZ", "UTC", 1);
  tzset();
#endif
  // After TZ is set back to UTC, the same stamp reads nine hours earlier.
  EXPECT_EQ(StampText(stamp), "2000/12/03  2:45:25");
}

}  // namespace
}  // namespace qhdec

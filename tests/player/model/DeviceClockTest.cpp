/*
 * Checks the conversion between civil dates, DateTime and integer day keys, and the replaceable
 * clock that other tests fix in place. The calendar cases need no fixture because they pass their
 * times in. The clock is shared static state, so the test that sets it also resets it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "player/DeviceClock.h"

namespace arc {
namespace {

struct CalendarCase {
    LocalDate date;
    int dayKey;
};
void PrintTo(const CalendarCase& c, std::ostream* os) { *os << "day key " << c.dayKey; }

class DeviceClockCalendar : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(DeviceClockCalendar, ReadsBackTheCalendarFieldsAndTheDayKey) {
    const LocalDate& d = GetParam().date;
    const DateTime t = DateTime::FromCivil(d.year, d.month, d.day, d.hour, d.minute, d.second);
    EXPECT_EQ(DeviceClock::ToLocalDate(t), d);
    EXPECT_EQ(DeviceClock::DayKey(t), GetParam().dayKey);
}

// A key is (year - 2000) * 10000 + month * 100 + day. 1 January 2000 gives 101 without leading
// zeros, 2100 gives seven digits, and 31 December 1999 gives -10000 + 1231 = -8769.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceClockCalendar,
                         ::testing::Values(CalendarCase{{2026, 12, 23, 14, 5, 9}, 261223},
                                           CalendarCase{{2024, 2, 29, 23, 59, 59}, 240229},
                                           CalendarCase{{2000, 1, 1, 0, 0, 0}, 101},
                                           CalendarCase{{2100, 3, 1, 0, 10, 0}, 1000301},
                                           CalendarCase{{1999, 12, 31, 12, 0, 0}, -8769}));

TEST(DeviceClockTest, AFixedClockMovesOnlyWhenToldAndResetReturnsToTheSystemClock) {
    const DateTime start = DateTime::FromCivil(2026, 12, 31, 23, 59, 0);
    DeviceClock::Set(start);
    EXPECT_EQ(DeviceClock::Now(), start);
    // The step is in seconds: 120 from 23:59:00 crosses midnight and the year's end to 00:01:00.
    DeviceClock::Advance(120);
    EXPECT_EQ(DeviceClock::ToText(DeviceClock::Now()), "2027-01-01 00:01:00");
    EXPECT_EQ(DeviceClock::ToText(DeviceClock::AtTimeOfDay(DeviceClock::Now(), 0, 10, 0)), "2027-01-01 00:10:00");

    DeviceClock::Reset();
    EXPECT_EQ(DeviceClock::Now().kind, DateTimeKind::Local);
    EXPECT_GT(DeviceClock::ToLocalDate(DeviceClock::Now()).year, 2020);
}

}  // namespace
}  // namespace arc

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "presentation/UtilHelper.h"

namespace arc {
namespace {

struct RaceTimeCase {
    float seconds;
    const char* expected;
    const char* why;
};

TEST(UtilHelperTest, FloatToRaceTimeWritesMinutesSecondsAndRoundedHundredths) {
    // Minutes are cut from the total before the seconds are rounded: 59.999 gives 0 minutes and
    // 59.999 seconds, written as 60.00. The largest case is 2147483647 s = 35791394 * 60 + 7.
    const RaceTimeCase cases[] = {
        {0.0f, "00.00.00", "zero"},
        {9.123f, "00.09.12", "rounded down to hundredths"},
        {75.5f, "01.15.50", "minutes and seconds"},
        {600.0f, "10.00.00", "ten minutes"},
        {3600.0f, "60.00.00", "minutes are not wrapped into hours"},
        {6000.5f, "100.00.50", "more than two minute digits"},
        {59.994f, "00.59.99", "just below a minute"},
        {59.999f, "00.60.00", "minutes come from the truncated time, the seconds round up after"},
        {0.125f, "00.00.13", "an exact half rounds away from zero"},
        {0.005f, "00.00.00", "the stored float lies below the half"},
        {-1.0f, "00.-01.00", "an unraced heat"},
        {-75.5f, "-01.-15.50", "a negative time signs both parts"},
        {-0.001f, "00.00.00", "rounds to zero without a sign"},
        {std::numeric_limits<float>::quiet_NaN(), "00.00.00", "NaN counts as zero"},
        {1e20f, "35791394.07.00", "clamped to 2^31 - 1 seconds"},
    };
    for (const RaceTimeCase& c : cases) EXPECT_EQ(UtilHelper::FloatToRaceTime(c.seconds), c.expected) << c.why;
}

TEST(UtilHelperTest, LeaderboardValueToRaceTimeReadsWholeMilliseconds) {
    // 83.456 s is 1 minute and 23.456 s, rounded to 23.46.
    EXPECT_EQ(UtilHelper::LeaderboardValueToRaceTime(83456), "01.23.46");
    EXPECT_EQ(UtilHelper::LeaderboardValueToRaceTime(0), "00.00.00");
    EXPECT_EQ(UtilHelper::LeaderboardValueToRaceTime(59999), "00.60.00");
    EXPECT_EQ(UtilHelper::LeaderboardValueToRaceTime(125), "00.00.13");
}

TEST(UtilHelperTest, EveryLapTimeUpTo600SecondsPostsItsExactMilliseconds) {
    // Lap times are hundredths kept in single precision: the float nearest to h / 100.
    int wrong = 0;
    for (int hundredths = 0; hundredths <= 60000; ++hundredths) {
        const float time = static_cast<float>(hundredths / 100.0);
        const int64_t score = UtilHelper::RaceTimeToLeaderboardValue(time);
        if (score != hundredths * 10 || UtilHelper::LeaderboardValueToRaceTime(static_cast<int>(score)) != UtilHelper::FloatToRaceTime(time)) {
            if (++wrong <= 5) ADD_FAILURE() << time << " s posts " << score << " ms";
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(UtilHelper::RaceTimeToLeaderboardValue(16.05f), 16050);
    EXPECT_EQ(UtilHelper::RaceTimeToLeaderboardValue(-1.0f), 0) << "an unraced heat";
    EXPECT_EQ(UtilHelper::RaceTimeToLeaderboardValue(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(UtilHelperTest, ADayKeyIsYearsSince2000MonthAndDay) {
    // 26 * 10000 + 12 * 100 + 23 = 261223; the year 2000 adds nothing, which leaves 101 for its
    // first day.
    EXPECT_EQ(UtilHelper::DateTimeToInt({2026, 12, 23, 14, 5, 0}), 261223);
    EXPECT_EQ(UtilHelper::DateTimeToInt({2000, 1, 1, 0, 0, 0}), 101);
    EXPECT_EQ(UtilHelper::IntToDateTime(190704), (LocalDate{2019, 7, 4, 0, 0, 0}));
}

TEST(UtilHelperTest, ADayKeyGivesBackTheDayAtMidnight) {
    const LocalDate dates[] = {
        {2000, 1, 1, 0, 0, 0}, {2024, 2, 29, 23, 59, 59}, {2026, 12, 23, 14, 5, 30}, {2099, 12, 31, 12, 0, 0}};
    for (const LocalDate& d : dates) {
        const LocalDate back = UtilHelper::IntToDateTime(UtilHelper::DateTimeToInt(d));
        EXPECT_EQ(back, (LocalDate{d.year, d.month, d.day, 0, 0, 0})) << d.year << "-" << d.month << "-" << d.day;
    }
}

}  // namespace
}  // namespace arc

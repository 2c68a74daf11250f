#pragma once
// The time and date conversions that many screens share.
#include <cstdint>
#include <string>

#include "presentation/LocalDate.h"

namespace arc {

class UtilHelper {
public:
    // The day key (year - 2000) * 10000 + month * 100 + day, e.g. 2026-12-23 -> 261223. The time
    // of day is ignored.
    static int DateTimeToInt(const LocalDate& date);
    // The date of a day key, at midnight. IntToDateTime(DateTimeToInt(d)) is the day of d for
    // every date from the year 2000 on; the fields are not checked.
    static LocalDate IntToDateTime(int datetimeAsInt);

    // A race time as "MM.SS.hh": whole minutes with at least two digits (never wrapped into
    // hours), ".", then the seconds left over with at least two digits, ".", and exactly two
    // decimals, rounded half away from zero: 75.5 -> "01.15.50", 3600 -> "60.00.00".
    // The game writes "." as the decimal separator in every language.
    // The minutes come from the truncated seconds and the rounding happens after, so 59.999 shows
    // as "00.60.00". A negative time keeps its sign on each part that is not zero: -1 (a heat
    // not raced yet) gives "00.-01.00"; callers show their own mark for it. NaN counts as 0 and
    // times beyond 2^31 seconds are clamped.
    static std::string FloatToRaceTime(float seconds);
    // A leaderboard score (whole milliseconds) as a race time: the seconds are milliSeconds / 1000
    // in single precision, then as FloatToRaceTime: 83456 -> "01.23.46".
    static std::string LeaderboardValueToRaceTime(int milliSeconds);
    // A race time as a leaderboard score: whole milliseconds, rounded to the nearest. Times are
    // single-precision hundredths (16.05 is kept as 16.0499992...), so cutting the fraction
    // would post some of them 1 ms low. NaN and negative times give 0. Every place where a time
    // becomes a score goes through here.
    static int64_t RaceTimeToLeaderboardValue(float seconds);
};

}  // namespace arc

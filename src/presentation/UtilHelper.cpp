#include "presentation/UtilHelper.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace arc {

namespace {
constexpr double LARGEST_WHOLE_SECONDS = 2147483647.0;

// At least two digits, the sign in front of the padding: -1 -> "-01".
std::string TwoDigits(int64_t value) {
    // Built by appending: g++ 12 warns falsely (-Wrestrict) on "0" + std::string when optimizing.
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text;
    if (value < 0) text += '-';
    if (digits.size() < 2) text += '0';
    text += digits;
    return text;
}

// "00.00": at least two integer digits, exactly two decimals. A value that rounds to zero has no
// sign.
std::string SecondsWithHundredths(double seconds) {
    const long long hundredths = std::llround(seconds * 100.0);
    const long long magnitude = std::llabs(hundredths);
    const std::string decimals = TwoDigits(magnitude % 100);
    std::string text = hundredths < 0 ? "-" : "";
    text += TwoDigits(magnitude / 100);
    text += '.';
    text += decimals;
    return text;
}
}  // namespace

int UtilHelper::DateTimeToInt(const LocalDate& date) { return (date.year - 2000) * 10000 + date.month * 100 + date.day; }

LocalDate UtilHelper::IntToDateTime(int datetimeAsInt) {
    LocalDate date;
    date.year = datetimeAsInt / 10000 + 2000;
    date.month = datetimeAsInt % 10000 / 100;
    date.day = datetimeAsInt % 100;
    return date;
}

std::string UtilHelper::FloatToRaceTime(float seconds) {
    // Widening to double keeps the float's exact value, and the remainder below is exact in double,
    // so the rounding sees the time as it was stored.
    double time = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds);
    if (std::fabs(time) > LARGEST_WHOLE_SECONDS) time = std::copysign(LARGEST_WHOLE_SECONDS, time);
    const int64_t minutes = static_cast<int64_t>(std::trunc(time)) / 60;
    std::string text = TwoDigits(minutes);
    text += '.';
    text += SecondsWithHundredths(time - 60.0 * static_cast<double>(minutes));
    return text;
}

std::string UtilHelper::LeaderboardValueToRaceTime(int milliSeconds) {
    return FloatToRaceTime(static_cast<float>(milliSeconds) / 1000.0f);
}

int64_t UtilHelper::RaceTimeToLeaderboardValue(float seconds) {
    if (!(seconds > 0.0f)) return 0;
    return std::llround(static_cast<double>(seconds) * 1000.0);
}

}  // namespace arc

/*
 * Converts between tick counts, calendar fields, the packed 64-bit form and ISO text. Both
 * calendar directions use years that start on March 1, which puts the leap day at the very end of
 * a year. Integer division truncates toward zero, so the arithmetic counts on dates from year 1 on
 * and on ticks that are not negative.
 */
#include "platform/nrbf/DateTime.h"

#include <cstdio>

namespace arc {

namespace {

// Days from 0001-01-01 to the given date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February belong to the previous year when years start in March.
    y -= m <= 2;
    int64_t era = y / 400;
    int64_t yoe = y - era * 400;
    // Months count from March as 0, and (153 * month + 2) / 5 gives the days before each: 31 for
    // April, 61 for May.
    int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 0000-03-01 is day -306 from 0001-01-01
}

struct CivilDay {
    int64_t year, month, day;
};

// Day 0 gives z = 306, year 0 and month index 10, which is January, so the year goes up by one:
// 0001-01-01.
CivilDay CivilFromDays(int64_t days) {
    int64_t z = days + 306;
    int64_t era = z / 146097;
    int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365, so the last day of a leap year does not
    // spill into the next year.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    return CivilDay{yoe + era * 400 + (m <= 2), m, d};
}

}  // namespace

DateTime::Civil DateTime::ToCivil() const {
    const CivilDay c = CivilFromDays(ticks / TICKS_PER_DAY);
    const int64_t secondOfDay = ticks % TICKS_PER_DAY / TICKS_PER_SECOND;
    return {static_cast<int>(c.year), static_cast<int>(c.month), static_cast<int>(c.day),
            static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60)};
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    int64_t days = DaysFromCivil(year, month, day);
    int64_t seconds = ((days * 24 + hour) * 60 + minute) * 60 + second;
    return DateTime{seconds * TICKS_PER_SECOND, kind};
}

std::optional<DateTime> DateTime::FromBinaryRaw(uint64_t raw) {
    auto ticks = static_cast<int64_t>(raw & 0x3FFF'FFFF'FFFF'FFFFull);
    if (ticks > MAX_TICKS) return std::nullopt;
    auto kindBits = static_cast<unsigned>(raw >> 62);
    // Both 2 and 3 become Local, so a value stored with 3 is written back with 2.
    DateTimeKind kind = kindBits == 0 ? DateTimeKind::Unspecified : kindBits == 1 ? DateTimeKind::Utc : DateTimeKind::Local;
    return DateTime{ticks, kind};
}

uint64_t DateTime::ToBinaryRaw() const {
    // Needs ticks from 0 to MAX_TICKS, which is below 2^62 and so leaves the two kind bits free.
    return static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind) << 62);
}

std::string DateTime::ToIsoText() const {
    CivilDay c = CivilFromDays(ticks / TICKS_PER_DAY);
    int64_t inDay = ticks % TICKS_PER_DAY;
    int64_t seconds = inDay / TICKS_PER_SECOND;
    char text[96];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lld.%07lld", static_cast<long long>(c.year),
                  static_cast<long long>(c.month), static_cast<long long>(c.day), static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                  static_cast<long long>(inDay % TICKS_PER_SECOND));
    return text;
}

const char* DateTime::KindName() const {
    switch (kind) {
        case DateTimeKind::Utc: return "Utc";
        case DateTimeKind::Local: return "Local";
        default: return "Unspecified";
    }
}

}  // namespace arc

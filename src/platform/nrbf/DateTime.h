#pragma once
// The platform's date-time value: a count of 100-nanosecond ticks since 0001-01-01 00:00 on the
// proleptic Gregorian calendar, plus a kind. Local values hold wall-clock ticks, so the stored
// form does not depend on the machine's time zone.
#include <cstdint>
#include <optional>
#include <string>

namespace arc {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;
    // 9999-12-31 23:59:59.9999999, the last representable instant.
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // A calendar date and time of day; the fields must form a valid date in years 1 to 9999.
    static DateTime FromCivil(int year, int month, int day, int hour, int minute, int second,
                              DateTimeKind kind = DateTimeKind::Local);
    // The 64-bit stored form: ticks in bits 0-61, kind in bits 62-63. Kind 3 (a local time in a
    // repeated daylight-saving hour, written by some runtimes) reads as Local. Ticks beyond
    // MAX_TICKS give no value.
    static std::optional<DateTime> FromBinaryRaw(uint64_t raw);
    uint64_t ToBinaryRaw() const;

    struct Civil {
        int year, month, day, hour, minute, second;
    };
    // The calendar date and time of day this value reads as (whole seconds).
    Civil ToCivil() const;

    // "yyyy-MM-ddTHH:mm:ss.fffffff", e.g. "2026-12-23T14:05:00.0000000".
    std::string ToIsoText() const;
    // "Unspecified", "Utc" or "Local".
    const char* KindName() const;

    bool operator==(const DateTime&) const = default;
};

}  // namespace arc

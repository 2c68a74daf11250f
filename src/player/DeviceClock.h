#pragma once
// The device's local date and time: the clock of ticket returns, daily limits and the daily
// reward. Unlike the game clock it keeps running while the game is paused or suspended, and the
// player may set it; the game trusts it either way.
//
// Tests fix it with Set and move it with Advance; Reset goes back to the system clock.
#include <cstdint>
#include <string>

#include "platform/nrbf/DateTime.h"
#include "presentation/LocalDate.h"

namespace arc {

class DeviceClock {
public:
    // The local date and time now (kind Local): the fixed time while one is set, else the system's.
    static DateTime Now();
    // Fixes the clock at a local time until Reset.
    static void Set(DateTime localNow);
    // Moves a fixed clock on (or back, for negative seconds); fixes it at the system time first
    // when none is set.
    static void Advance(int64_t seconds);
    static void Reset();

    // The calendar fields of a local date-time (fractions of a second dropped).
    static LocalDate ToLocalDate(const DateTime& time);
    // The day key of a local date-time: (year - 2000) * 10000 + month * 100 + day.
    static int DayKey(const DateTime& time);
    // The day key of Now().
    static int Today();
    static DateTime AddSeconds(const DateTime& time, int64_t seconds);
    // The same date at hour:minute:second.
    static DateTime AtTimeOfDay(const DateTime& time, int hour, int minute, int second);
    // The game's text form of a date-time in logs and save descriptions: "2026-12-23 14:05:00".
    static std::string ToText(const DateTime& time);
};

}  // namespace arc

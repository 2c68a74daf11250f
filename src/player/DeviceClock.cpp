/*
 * Supplies the local time, either from one fixed value shared by the whole process or from the
 * system clock. Now chooses between them on each call; Set, Advance and Reset touch only the fixed
 * value. The other functions are plain arithmetic on the DateTime they are given and do not read
 * the clock, except Today.
 */
#include "player/DeviceClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

#include "presentation/UtilHelper.h"

namespace arc {

namespace {
std::optional<DateTime>& FixedTime() {
    static std::optional<DateTime> fixed;
    return fixed;
}

DateTime SystemNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    DateTime t = DateTime::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                     // A leap second (60) folds onto the next minute's first.
                                     local.tm_sec > 59 ? 59 : local.tm_sec, DateTimeKind::Local);
    // The calendar fields hold whole seconds, so the rest is added back in ticks of 100 ns: 0.25 s
    // is 250,000,000 ns, or 2,500,000 ticks.
    const auto fraction = now - std::chrono::system_clock::from_time_t(seconds);
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(fraction).count() / 100;
    // to_time_t may round up instead of truncating, which makes the fraction negative; it is then
    // left out.
    if (ticks > 0 && ticks < DateTime::TICKS_PER_SECOND) t.ticks += ticks;
    return t;
}

}  // namespace

DateTime DeviceClock::Now() { return FixedTime() ? *FixedTime() : SystemNow(); }

void DeviceClock::Set(DateTime localNow) {
    // Overrides the caller's kind, so that Now returns Local from either source.
    localNow.kind = DateTimeKind::Local;
    FixedTime() = localNow;
}

void DeviceClock::Advance(int64_t seconds) { Set(AddSeconds(Now(), seconds)); }

void DeviceClock::Reset() { FixedTime().reset(); }

LocalDate DeviceClock::ToLocalDate(const DateTime& time) {
    const DateTime::Civil c = time.ToCivil();
    LocalDate date;
    date.year = c.year;
    date.month = c.month;
    date.day = c.day;
    date.hour = c.hour;
    date.minute = c.minute;
    date.second = c.second;
    return date;
}

// For example, 2026-12-23 gives 261223, at whatever time of day.
int DeviceClock::DayKey(const DateTime& time) { return UtilHelper::DateTimeToInt(ToLocalDate(time)); }

int DeviceClock::Today() { return DayKey(Now()); }

DateTime DeviceClock::AddSeconds(const DateTime& time, int64_t seconds) {
    return DateTime{time.ticks + seconds * DateTime::TICKS_PER_SECOND, time.kind};
}

DateTime DeviceClock::AtTimeOfDay(const DateTime& time, int hour, int minute, int second) {
    // The remainder is the time since midnight, so taking it away leaves the date alone. 01:30:00
    // then adds (1 * 60 + 30) * 60 = 5400 seconds; hour 24 would give the next day's midnight, as
    // nothing is range-checked.
    const int64_t midnight = time.ticks - time.ticks % DateTime::TICKS_PER_DAY;
    return DateTime{midnight + ((hour * 60LL + minute) * 60 + second) * DateTime::TICKS_PER_SECOND, time.kind};
}

std::string DeviceClock::ToText(const DateTime& time) {
    const LocalDate d = ToLocalDate(time);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    return text;
}

}  // namespace arc

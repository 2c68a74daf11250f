#pragma once
// A calendar date and time of day on the device's local clock, as the day stamps use it.
// A plain value: nothing checks that the fields form a real date.
namespace arc {

struct LocalDate {
    int year = 2000;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const LocalDate&) const = default;
};

}  // namespace arc

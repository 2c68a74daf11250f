#pragma once
// One finished lap of a challenge race: handed from the race director to the result screen and
// kept as a course record. Entries in the records are replaced, never edited, so one lap may be
// both the fastest and the fewest-turns record of its course.
#include <cstdint>

namespace arc {

class CourseLapStatistics {
public:
    CourseLapStatistics() = default;
    CourseLapStatistics(float time, int32_t turnCount, int32_t flagCount)
        : lapTime(time), turnsUsed(turnCount), flagsCollected(flagCount) {}

    float lapTime = 0;  // seconds, already rounded to hundredths
    int32_t turnsUsed = 0;
    int32_t flagsCollected = 0;
};

}  // namespace arc

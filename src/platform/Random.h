#pragma once
// The game's random numbers: uniform integers and floats in a range. Seeded from the clock at
// start-up; tests set a seed to make draws repeatable.
#include <cstdint>

namespace arc {

class Random {
public:
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    static float Value();
    static void SetSeed(uint32_t seed);
};

}  // namespace arc

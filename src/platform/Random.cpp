/*
 * Draws come from one shared Mersenne Twister, created and clock-seeded on first use. Both ranges
 * and Value advance it, so a repeatable run needs the same seed and the same order of calls.
 */
#include "platform/Random.h"

#include <chrono>
#include <random>

namespace arc {

namespace {
std::mt19937& Engine() {
    static std::mt19937 engine(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return engine;
}
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 6) draws 0 to 5. The
    // check above also keeps the subtraction from overflowing.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    return minInclusive + (maxInclusive - minInclusive) * d(Engine());
}

float Random::Value() { return Range(0.0f, 1.0f); }

void Random::SetSeed(uint32_t seed) { Engine().seed(seed); }

}  // namespace arc

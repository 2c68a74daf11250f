#include "championship/ChampionshipRandom.h"

#include "platform/Random.h"

namespace arc {

float PlatformChampionshipRandom::Range(float minInclusive, float maxInclusive) {
    return Random::Range(minInclusive, maxInclusive);
}

float SeededChampionshipRandom::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Whole steps of 2^-24 of the range, so that both ends can come up.
    constexpr uint32_t STEPS = 1u << 24;
    const uint32_t step = std::uniform_int_distribution<uint32_t>(0, STEPS)(engine);
    return minInclusive + (maxInclusive - minInclusive) * (static_cast<float>(step) / static_cast<float>(STEPS));
}

}  // namespace arc

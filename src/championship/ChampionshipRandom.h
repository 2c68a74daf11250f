#pragma once
// Where the computer drivers' heat times get their chance from. The game draws from the
// platform's unseeded generator; tests install a seeded one to repeat the draws exactly.
#include <cstdint>
#include <random>

namespace arc {

class ChampionshipRandom {
public:
    virtual ~ChampionshipRandom() = default;
    // Uniform in [minInclusive, maxInclusive], both ends possible; minInclusive for an empty range.
    virtual float Range(float minInclusive, float maxInclusive) = 0;
};

// The platform's generator (arc::Random), seeded from the clock at start-up.
class PlatformChampionshipRandom : public ChampionshipRandom {
public:
    float Range(float minInclusive, float maxInclusive) override;
};

// A generator of its own from a seed: the same seed gives the same draws.
class SeededChampionshipRandom : public ChampionshipRandom {
public:
    explicit SeededChampionshipRandom(uint32_t seed) : engine(seed) {}
    float Range(float minInclusive, float maxInclusive) override;

private:
    std::mt19937 engine;
};

}  // namespace arc

#pragma once
// One sound source of a voice: a band-limited classic wave, noise, two-operator FM or a plucked
// string. Produces one sample per call; the pitch may be bent while it runs.

#include "Score.h"

#include <cstdint>
#include <vector>

namespace arc::assetgen {

class Oscillator {
public:
    // `seed` makes noise and unison phases repeatable, so a render is the same every time.
    Oscillator(const OscillatorSpec& spec, double frequency, double sampleRate, std::uint32_t seed);

    // The next sample, with the pitch multiplied by `pitchFactor`; `seconds` is the time since the
    // note started (for the FM depth decay).
    double Next(double pitchFactor, double seconds);

private:
    struct Unison {
        double phase = 0.0;
        double modPhase = 0.0;
        double ratio = 1.0;
    };

    double NextUnison(Unison& unison, double increment, double seconds);
    double NextPluck();
    double NextNoise();
    void StartPluck(double frequency);

    OscillatorSpec spec;
    double baseIncrement;  // cycles per sample at the written pitch
    double sampleRate;
    std::uint32_t noiseState;
    std::vector<Unison> unisons;
    double unisonScale;

    // Plucked string: a delay line one period long, tuned by an all-pass.
    std::vector<double> string;
    std::size_t stringIndex = 0;
    double lastSample = 0.0;
    double allpassCoefficient = 0.0;
    double allpassIn = 0.0;
    double allpassOut = 0.0;
};

}  // namespace arc::assetgen

/*
 * Runs a two-state filter one sample at a time and picks the low-, band- or high-pass result from
 * the same step. SetCutoff replaces only the coefficients and keeps both states, so it can be
 * called between samples without restarting the filter.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>

namespace arc::assetgen {

Filter::Filter(FilterMode mode, double resonance, double sampleRate)
    : mode(mode), damping(2.0 - 2.0 * std::clamp(resonance, 0.0, 0.97)), sampleRate(sampleRate) {
    SetCutoff(1000.0);
}

void Filter::SetCutoff(double hertz) {
    // The tangent below grows without bound towards half the sample rate; at 44100 Hz the cap is
    // 19845 Hz.
    const double limited = std::clamp(hertz, 20.0, 0.45 * sampleRate);
    const double g = std::tan(3.141592653589793 * limited / sampleRate);
    a1 = 1.0 / (1.0 + g * (g + damping));
    a2 = g * a1;
    a3 = g * a2;
}

double Filter::Process(double input) {
    const double v3 = input - state2;
    const double v1 = a1 * state1 + a2 * v3;
    const double v2 = state2 + a2 * state1 + a3 * v3;
    state1 = 2.0 * v1 - state1;
    state2 = 2.0 * v2 - state2;
    switch (mode) {
        case FilterMode::LowPass: return v2;
        case FilterMode::BandPass: return v1;
        case FilterMode::HighPass: return input - damping * v1 - v2;
        case FilterMode::None: break;
    }
    return input;
}

}  // namespace arc::assetgen
